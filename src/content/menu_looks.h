// How the menus' switches and choices look: a settings switch with its sliding knob, a choice
// (a tab or a quality level) lit while chosen, and the "back" easing the menus' motions share.
// These are the scene's drawing of states the logic sets; the logic never reads them.
#pragma once

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily::content {

// A settings switch is an off switch: the toggle on means the feature is off, so the switch
// shows the feature's state (knob right and green while the feature is on), as players read it.
// Without a knob it is a choice: lit while its toggle is on.
class ToggleLook : public eng::Behaviour {
  public:
    const char* typeName() const override { return "ToggleLook"; }
    void start() override { update(); }
    void update() override;

    eng::Toggle* toggle = nullptr;
    eng::Image* track = nullptr;
    eng::RectTransform* knob = nullptr;  // null: a choice, not a switch
    float knobTravel = 0.0f;             // canvas units from the middle to either end

  private:
    int shown_ = -1;
};

// The "back" easing: overshoots its end a little and settles (1.70158 the usual overshoot).
float backEaseOut(float u);
float backEaseIn(float u);

}  // namespace lily::content
