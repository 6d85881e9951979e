#include "flow/ui_position.h"

#include "platform/fields.h"

namespace lily {

void UI_Position::describe(eng::FieldTable& t) {
    t.addRef("content", content);
}

void UI_Position::SetContentTop() {
    if (content == nullptr)
        return;
    // The anchored position is the content's offset in its view; its depth is always 0 here.
    content->anchoredPosition = eng::Vec2(0.0f);
}

}  // namespace lily
