// The sun light's two animator states as the window sees them: "SunMotion" carries the sun from
// a low, warm morning light up to its daytime pose; "SunDefault" is the softer light of the home
// screen. The game only plays the states; this behaviour turns the state and its time into the
// light's direction and colour each frame.
#pragma once

#include "platform/animator.h"
#include "platform/media.h"
#include "platform/object.h"

namespace lily::content {

class SunPose : public eng::Behaviour {
  public:
    const char* typeName() const override { return "SunPose"; }
    void describe(eng::FieldTable& t) override;
    void update() override;

    // Seconds the sun takes through "SunMotion".
    static constexpr float kMotionLength = 40.0f;

    eng::Animator* anim = nullptr;  // on the sun's object
    eng::Light* light = nullptr;

  private:
    eng::Vec3 lastEuler_{-1.0f};  // the pose last given, so a resting sun is not written again
};

// The sun's animator states, with "SunDefault" first (the pose the scene opens with).
std::shared_ptr<eng::AnimatorController> sunController();

}  // namespace lily::content
