// How a panel's animator states look: "UI_bounceIn" fades the panel in with an overshoot,
// "UI_bounceIn_SV" drops a scroll view open, "UI_bounceOut" (and the death prompt's
// "UI_bounceOut_Gems_Flies") swells a little and shrinks away, "Hidden" keeps it invisible. The
// panel's canvas group alpha is what the logic reads to tell whether the panel shows.
#pragma once

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily::content {

class PanelAnimation : public eng::Behaviour {
  public:
    const char* typeName() const override { return "PanelAnimation"; }
    void update() override;
    eng::Animator* animator = nullptr;
    eng::CanvasGroup* group = nullptr;
    // What bounces: the panel itself unless set (a page whose dimmed backdrop stays put
    // bounces its card only).
    eng::GameObject* target = nullptr;
    // A modal panel's backdrop, drawn just before it: it dims what lies behind and takes the
    // presses that miss the panel, while the panel shows (optional).
    eng::CanvasGroup* backdrop = nullptr;
};

}  // namespace lily::content
