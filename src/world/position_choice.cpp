#include "world/position_choice.h"

#include <string>

#include "run/main_control.h"
#include "world/player_death.h"

namespace lily {

void Position_choice::describe(eng::FieldTable& t) {
    t.addRef("mainCon", mainCon);
    t.addRef("pDeath", pDeath);
}

void Position_choice::onTriggerEnter(eng::Collider& other) {
    eng::GameObject* o = other.gameObject();
    bool ring = o->compareTag("Ring");
    bool lily = o->compareTag("Lilly");
    if (!ring && !lily)
        return;
    const std::string& n = gameObject()->name();
    // The probe's name starts with its lane digit; any other name is a scene error.
    if (n.empty() || n[0] < '0' || n[0] > '9')
        return;
    int d = n[0] - '0';
    if (ring) {
        mainCon->hasRing = d;
    } else {
        mainCon->currentLily = o;
        mainCon->posVal = d;
    }
}

}  // namespace lily
