// The fly that buzzes about over a river block: a two-frame wing flipbook and a flight from
// point to point inside the block's fly zone, for as long as its object is active.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"

namespace lily {

class MainControl;

class Fly_control : public eng::Behaviour {
  public:
    Fly_control();
    const char* typeName() const override { return "Fly_control"; }
    void describe(eng::FieldTable& t) override;
    void onEnable() override;
    void onDisable() override;

    // One flight step per 0.01 s of scaled time: in practice one step a frame.
    static constexpr float kStepWait = 0.01f;
    // The flipbook holds two wing frames side by side: the offset steps by half the texture.
    static constexpr float kFrameStep = 0.5f;
    // Squared distance (units^2) under which the fly picks its next point: closer than 0.5.
    static constexpr float kArrivedSq = 0.25f;

    MainControl* mC = nullptr;           // gives slowmoSpeed
    eng::GameObject* flyRend = nullptr;  // the fly's quad
    eng::BoxCollider* blockZone = nullptr;
    float speed = 1.0f;
    // The main-texture offset of the quad's own material instance; the renderer reads it to
    // pick the wing frame.
    eng::Vec2 flyMatShared{0.0f};
    eng::Vec3 newPos{0.0f};  // current target in the fly's local frame; kept across activations
    float flyVal = 0.0f;     // current flipbook offset, 0 or 0.5

  private:
    eng::Routine MoveFly();
    eng::Vec3 pickPoint() const;
};

}  // namespace lily
