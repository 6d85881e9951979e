// Small builders for the interface objects every screen of the scene is made of.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace lily::content::ui {

eng::RectTransform& rect(eng::GameObject& o, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                         eng::Vec2 pos, eng::Vec2 size);
// A stretched, full-size holder.
eng::GameObject& panel(eng::Scene& s, eng::GameObject* parent, const char* name, bool active);
eng::Text& label(eng::Scene& s, eng::GameObject* parent, const char* name, const std::string& text,
                 eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, float fontSize);
eng::Button& button(eng::Scene& s, eng::GameObject* parent, const char* name, eng::Vec2 anchor,
                    eng::Vec2 pos, eng::Vec2 size, const char* sprite);
eng::Toggle& toggle(eng::Scene& s, eng::GameObject* parent, const char* name, eng::Vec2 pos);

// What keeps a label readable over the sky, the water and the murk below it alike: a dark
// see-through backing behind it and a drop shadow under its glyphs.
inline const eng::Color kBacking{0.03f, 0.08f, 0.12f, 0.55f};
inline const eng::Color kTextShadow{0.0f, 0.0f, 0.0f, 0.7f};
// A label on its own backing (the backing is drawn first, then the text, on one object).
eng::Text& backedLabel(eng::Scene& s, eng::GameObject* parent, const char* name,
                       const std::string& text, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                       float fontSize);
// A label with a drop shadow and no backing, for a caption beside a backed value.
eng::Text& shadowedLabel(eng::Scene& s, eng::GameObject* parent, const char* name,
                         const std::string& text, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                         float fontSize);
// A code-drawn icon (`icon_gem`, `icon_fly`, ...), in its own colours.
eng::Image& icon(eng::Scene& s, eng::GameObject* parent, const char* name, const char* sprite,
                 eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size);

// Gives every image still at the default white the colour of its role: panels a dark
// see-through blue, buttons green, videos black; icons and see-through controls keep theirs.
void styleInterface(eng::Scene& scene);

}  // namespace lily::content::ui
