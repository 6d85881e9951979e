// The koi of a river block: on every showing it takes a new pace, skin and place, then swims
// from one random point of its range to the next.
#pragma once

#include "platform/object.h"

namespace lily {

class CreatureSpawn : public eng::Behaviour {
  public:
    CreatureSpawn();
    const char* typeName() const override { return "CreatureSpawn"; }
    void describe(eng::FieldTable& t) override;
    void onEnable() override;
    void onDisable() override;

    static constexpr float kStepWait = 0.01f;  // seconds between swim steps: one a frame
    static constexpr float kMinSpeed = 0.15f;  // units per second: a lazy koi
    static constexpr float kMaxSpeed = 0.25f;
    static constexpr float kTurnRate = 5.0f;   // slerp factor per second towards the target
    static constexpr int kSkins = 4;           // skins side by side in the fish's atlas
    static constexpr float kSkinStep = 0.25f;  // texture offset of one skin

    eng::GameObject* target = nullptr;  // a sibling: the point the fish swims to
    float swimSpeed = 2.0f;             // replaced on every activation
    eng::Vec2 rangeX{0.0f};             // (minimum, maximum) local x of new points
    eng::Vec2 rangeZ{0.0f};             // (minimum, maximum) local z of new points
    eng::GameObject* smr = nullptr;     // the fish's body
    // The main-texture offset ("_MainTex") of the body's material instance: x picks the skin.
    eng::Vec2 smrMainTex{0.0f};

  private:
    eng::Routine FollowTarget();
    eng::Vec3 pickPoint(float y) const;
};

}  // namespace lily
