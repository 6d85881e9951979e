#include "content/ui_builders.h"

namespace lily::content::ui {

eng::RectTransform& rect(eng::GameObject& o, eng::Vec2 anchorMin, eng::Vec2 anchorMax, eng::Vec2 pos, eng::Vec2 size) {
    auto& r = o.add<eng::RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return r;
}

eng::GameObject& panel(eng::Scene& s, eng::GameObject* parent, const char* name, bool active) {
    eng::GameObject& o = s.create(name, parent);
    rect(o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    o.setActive(active);
    return o;
}

eng::Text& label(eng::Scene& s, eng::GameObject* parent, const char* name, const std::string& text, eng::Vec2 anchor,
                 eng::Vec2 pos, eng::Vec2 size, float fontSize) {
    eng::GameObject& o = s.create(name, parent);
    rect(o, anchor, anchor, pos, size);
    auto& t = o.add<eng::Text>();
    t.setText(text);
    t.fontSize = fontSize;
    return t;
}

eng::Button& button(eng::Scene& s, eng::GameObject* parent, const char* name, eng::Vec2 anchor, eng::Vec2 pos,
                    eng::Vec2 size, const char* sprite) {
    eng::GameObject& o = s.create(name, parent);
    rect(o, anchor, anchor, pos, size);
    o.add<eng::Image>().sprite = sprite;
    return o.add<eng::Button>();
}

eng::Toggle& toggle(eng::Scene& s, eng::GameObject* parent, const char* name, eng::Vec2 pos) {
    eng::GameObject& o = s.create(name, parent);
    rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {160, 90});
    o.add<eng::Image>().sprite = "toggle";
    return o.add<eng::Toggle>();
}

}  // namespace lily::content::ui
