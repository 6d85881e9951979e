// The block-spawn trigger behind the camera.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"

namespace lily {

class Procedural_Manager;

// The block-spawn trigger: travels with the rig behind the camera and recycles what it meets.
class Spawn_procedure : public eng::Behaviour {
  public:
    const char* typeName() const override { return "Spawn_procedure"; }
    void describe(eng::FieldTable& t) override;
    void onTriggerEnter(eng::Collider& other) override;

    // The scenery loop: chunks that fall behind move this far forward (units along z).
    static constexpr float kSceneryLoop = 514.0f;
    Procedural_Manager* prMng = nullptr;
};

}  // namespace lily
