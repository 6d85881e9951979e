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

// Gives every image still at the default white the colour of its role: panels a dark
// see-through blue, buttons green, videos black; icons and see-through controls keep theirs.
void styleInterface(eng::Scene& scene);

}  // namespace lily::content::ui
