/*
 * Passes its own object and flag to floatPad each update; the crocodile fields are only stored
 * here.
 */
#include "world/id_0.h"

#include "platform/engine.h"
#include "world/float_pad.h"

namespace lily {

void ID_0::describe(eng::FieldTable& t) {
    t.add("active", active);
    t.add("hasCroc", hasCroc);
    t.add("crocRoll", crocRoll);
    t.add("speed", speed);
}

void ID_0::update() {
    floatPad(*gameObject(), active, speed, engine().time.deltaTime);
}

}  // namespace lily
