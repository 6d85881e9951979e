#include "world/spawn_procedure.h"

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
            b->generateLilly = true;  // its pads start below the surface
            prMng->GenerateBlock(*b);
        }
    }
    if (o->compareTag("Respawn") && o->parent() != nullptr) {
        o->parent()->translate({0.0f, 0.0f, kSceneryLoop});
    }
}

}  // namespace lily
