/*
 * Turns two kinds of trigger contact into direct writes on the linked CrocUnderwater. Touching the
 * player sets Attack, which that class's update() then plays out; touching the end marker returns
 * it to Wander, switches its object off and hands over to the procedural manager.
 */
#include "world/croc_min_attack.h"

#include "persist/save_and_load.h"
#include "run/main_control.h"
#include "world/croc_underwater.h"
#include "world/procedural_manager.h"

namespace lily {

void CrocMinAttack::onTriggerEnter(eng::Collider& other) {
    eng::GameObject* o = other.gameObject();
    if (o->compareTag("Player")) {
        // A camouflaged frog can touch the jaws without starting a snap, and so can one that meets
        // a disabled crocodile.
        if (gameObject()->activeInHierarchy() && !mC->isCamoflauged && crcUnrwtr->enabled()) {
            crcUnrwtr->_currentState = CrocState::Attack;
            crcUnrwtr->_target = crcUnrwtr->saveLoad->frogMain;
        }
    }
    if (o->compareTag("Finish")) {
        // Target, state and speed are restored before the object goes inactive, so it is already
        // wandering when next shown.
        crcUnrwtr->_target = nullptr;
        crcUnrwtr->_currentState = CrocState::Wander;
        crcUnrwtr->_speed = crcUnrwtr->_speedMax;
        crcUnrwtr->gameObject()->setActive(false);
        crcUnrwtr->prMan->ResetCrocOnTrigger();
    }
}

void CrocMinAttack::describe(eng::FieldTable& t) {
    t.addRef("crcUnrwtr", crcUnrwtr);
    t.addRef("mC", mC);
}

}  // namespace lily
