// A group of fireflies over a river block: each firefly glows at a pace of its own.
#pragma once

#include <vector>

#include "platform/animator.h"
#include "platform/object.h"

namespace lily {

class FireflyGroup : public eng::Behaviour {
  public:
    const char* typeName() const override { return "FireflyGroup"; }
    void describe(eng::FieldTable& t) override;
    void onEnable() override;
    void onDisable() override;

    // Playback speeds of the single fireflies, so the group never blinks in step.
    static constexpr float kMinSpeed = 0.9f;
    static constexpr float kMaxSpeed = 1.5f;

    eng::Animator* mainAnim = nullptr;
    std::vector<eng::Animator*> anims;
};

}  // namespace lily
