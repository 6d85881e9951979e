// The small behaviours of the river: the block-spawn trigger behind the camera, the three lane
// probes, and the pad markers that float the pads up to the surface.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"

namespace lily {

class Procedural_Manager;
class MainControl;
class PlayerDeath;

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

// A lane probe. Its object's name begins with its lane digit: "0" left, "1" middle, "2" right.
class Position_choice : public eng::Behaviour {
  public:
    const char* typeName() const override { return "Position_choice"; }
    void describe(eng::FieldTable& t) override;
    void onTriggerEnter(eng::Collider& other) override;

    MainControl* mainCon = nullptr;
    PlayerDeath* pDeath = nullptr;
};

// Marks the pad at block-local z 0; rises the pad while active.
class ID_0 : public eng::Behaviour {
  public:
    const char* typeName() const override { return "ID_0"; }
    void describe(eng::FieldTable& t) override;
    void update() override;
    bool active = false;
    bool hasCroc = false;
    float speed = 2.0f;  // rise speed, units per second
};

// Marks the pad at block-local z -0.5, the one the frog reaches first.
class ID_1 : public eng::Behaviour {
  public:
    const char* typeName() const override { return "ID_1"; }
    void describe(eng::FieldTable& t) override;
    void update() override;
    bool active = false;
    float speed = 2.0f;
};

// Marks the frog's body object, whose position the run controller reads.
class ID_2 : public eng::Behaviour {
  public:
    const char* typeName() const override { return "ID_2"; }
};

// Both pad markers float the same way.
void floatPad(eng::GameObject& marker, bool& active, float speed, float dt);

}  // namespace lily
