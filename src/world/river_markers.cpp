/*
 * Contacts and a per-frame rise keep the river going. A block that meets the trigger is flagged
 * and handed to GenerateBlock, while scenery has its parent shifted forward. The lane probes write
 * what they touch into the run controller: a ring sets only the ring's lane, a lily sets both the
 * lily and its lane. The pad markers share one function that lifts a pad to local height 0 and
 * then clears its active flag.
 */
#include "world/river_markers.h"

#include "platform/engine.h"
#include "run/main_control.h"
#include "world/player_death.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"

namespace lily {

void Spawn_procedure::describe(eng::FieldTable& t) {
    t.addRef("prMng", prMng);
}

void Spawn_procedure::onTriggerEnter(eng::Collider& other) {
    eng::GameObject* o = other.gameObject();
    // Both tests run on every contact, one after the other.
    if (o->compareTag("Block")) {
        if (auto* b = o->getComponent<Procedural_block>()) {
            // Set before the call, so that the flag already holds while GenerateBlock runs.
            b->generateLilly = true;  // its pads start below the surface
            prMng->GenerateBlock(*b);
        }
    }
    if (o->compareTag("Respawn") && o->parent() != nullptr) {
        o->parent()->translate({0.0f, 0.0f, kSceneryLoop});
    }
}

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

void floatPad(eng::GameObject& marker, bool& active, float speed, float dt) {
    if (!active)
        return;
    eng::Vec3 p = marker.localPosition();
    // The step stops at the target, so the height lands on exactly 0 and the equality test below
    // can be relied on. At speed 2 and dt 0.02 a pad at -0.03 could rise 0.04, but ends at 0.
    marker.setLocalPosition({p.x, eng::moveTowards(p.y, 0.0f, speed * dt), p.z});
    if (marker.localPosition().y == 0.0f)
        active = false;
}

void ID_0::describe(eng::FieldTable& t) {
    t.add("active", active);
    t.add("hasCroc", hasCroc);
    t.add("speed", speed);
}

void ID_0::update() {
    floatPad(*gameObject(), active, speed, engine().time.deltaTime);
}

void ID_1::describe(eng::FieldTable& t) {
    t.add("active", active);
    t.add("speed", speed);
}

void ID_1::update() {
    floatPad(*gameObject(), active, speed, engine().time.deltaTime);
}

}  // namespace lily
