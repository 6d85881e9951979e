// The main menu's motion, drawn from its animator's state; the logic never reads it.
#pragma once

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily::content {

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

}  // namespace lily::content
