// How a panel's animator states look: "UI_bounceIn" fades the panel in with a small overshoot,
// "UI_bounceOut" fades it out, "Hidden" keeps it invisible. The panel's canvas group alpha is
// what the logic reads to tell whether the panel shows.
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
};

}  // namespace lily::content
