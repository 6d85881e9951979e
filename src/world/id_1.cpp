/*
 * Moves its object to local height 0 through floatPad, which ends the movement itself.
 */
#include "world/id_1.h"

#include "platform/engine.h"
#include "world/float_pad.h"

namespace lily {

void ID_1::describe(eng::FieldTable& t) {
    t.add("active", active);
    t.add("speed", speed);
}

void ID_1::update() {
    floatPad(*gameObject(), active, speed, engine().time.deltaTime);
}

}  // namespace lily
