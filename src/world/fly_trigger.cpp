#include "world/fly_trigger.h"

#include "world/player_death.h"

namespace lily {

void FlyTrigger::describe(eng::FieldTable& t) {
    t.addRef("pD", pD);
}

void FlyTrigger::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject()->compareTag("Fly") || pD == nullptr)
        return;
    // The tongue takes one fly at a time: a fly that comes into reach while another is being
    // caught is left alone.
    if (pD->thisFly == nullptr)
        pD->thisFly = other.gameObject();
}

}  // namespace lily
