// The attention pulse of a button a player should notice (play, a claimable gem pack, a frog
// the player can afford): its rectangle swells and shrinks for a couple of seconds, first 10 s
// after it shows, then every `pulseTime` seconds, and always comes back to its resting size.
#pragma once

#include <cstdint>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace lily {

class UI_Effects : public eng::Behaviour {
  public:
    // Seconds from showing to the first pulse.
    static constexpr float kFirstPulse = 10.0f;
    // Seconds between two steps of a pulse: one step a frame in practice.
    static constexpr float kStepWait = 0.01f;
    // The size change of a step follows the clock up to this and back down.
    static constexpr float kPingPongLength = 3.0f;
    // Steps after which a pulse ends at the latest.
    static constexpr std::int32_t kMaxSteps = 200;
    // A canvas group at or above this alpha is showing over the button: no pulse under it.
    static constexpr float kCoveredAlpha = 0.05f;

    UI_Effects();
    const char* typeName() const override { return "UI_Effects"; }
    void describe(eng::FieldTable& t) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    float pulseTime = 15.0f;
    float pulseSize = 1.5f;
    eng::RectTransform* rT = nullptr;
    eng::Vec2 rtSize{0.0f};
    eng::Button* thisBtn = nullptr;       // optional: no pulse while it is not interactable
    eng::CanvasGroup* cnGroup = nullptr;  // optional: no pulse while it shows
    std::int32_t counter = 0;

    void Pulsate();

  private:
    eng::Routine RunPulse();
    void restoreSize();
};

}  // namespace lily
