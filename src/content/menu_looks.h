// How the menus' controls look: a settings switch with its sliding knob, a choice (a tab or a
// quality level) lit while chosen, the main menu's slides, and a label in the player's language.
// These are the scene's drawing of states the logic sets; the logic never reads them.
#pragma once

#include <string>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily {
class ScreenResolutions;
}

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

// The main menu's states: "mainMenuIn" rises from below with an overshoot, "mainMenuOut" sinks
// away and then switches the menu off (the intro takes the screen), "mm_StoreOut" slides off to
// the left for the store. While it moves the menu takes no presses.
class MenuSlide : public eng::Behaviour {
  public:
    static constexpr float kTravel = 1500.0f;  // canvas units: off the screen's reach

    const char* typeName() const override { return "MenuSlide"; }
    void start() override { update(); }
    void update() override;

    eng::Animator* animator = nullptr;
    eng::RectTransform* rect = nullptr;
    eng::CanvasGroup* group = nullptr;
};

// A label whose text follows the language code of the scene (1 English, 2 Chinese).
class LocalisedText : public eng::Behaviour {
  public:
    const char* typeName() const override { return "LocalisedText"; }
    void start() override { update(); }
    void update() override;

    eng::Text* label = nullptr;
    const ScreenResolutions* screenRes = nullptr;
    std::string english;
    std::string chinese;

  private:
    int shown_ = 0;
};

// The "back" easing: overshoots its end a little and settles (1.70158 the usual overshoot).
float backEaseOut(float u);
float backEaseIn(float u);

}  // namespace lily::content
