// The scroll reset: a scroll view's content goes back to its top when its page opens.
#pragma once

#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class UI_Position : public eng::Behaviour {
  public:
    const char* typeName() const override { return "UI_Position"; }
    void describe(eng::FieldTable& t) override;

    eng::RectTransform* content = nullptr;

    void SetContentTop();
};

}  // namespace lily
