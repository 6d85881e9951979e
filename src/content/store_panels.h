// What the store's screens are built of: their panels that bounce in and out, the captions that
// shrink to fit, and their colours.
#pragma once

#include "content/main_scene.h"
#include "platform/animator.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily {
class Variable_Manager;
}

namespace lily::content {

// Accessory and skin slots: three of each for each of the four frogs.
inline constexpr int kStoreSlots = 12;
inline const eng::Vec2 kMid{0.5f, 0.5f};
// Captions and the colour of gold (achievement icons, prices), and the notice badges' red.
inline const eng::Color kGold{1.0f, 0.82f, 0.25f, 1.0f};
inline const eng::Color kBadge{0.9f, 0.15f, 0.15f, 1.0f};

enum class Modal { No, Yes };

// A panel that bounces in and out through its animator; hidden (alpha 0, no input) at first. A
// modal one has a backdrop just before it that dims what lies behind and takes the presses
// that miss the panel, so nothing under it is pressed while it shows.
AnimatedPanel animatedPanel(eng::Scene& s, Variable_Manager* vm, eng::GameObject* parent,
                            const char* name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                            bool card, Modal modal = Modal::No);

// Showing and hiding a store panel through the interface's animation operations, on the
// panel's own command object. A panel already hidden is not bounced out (it would flash).
void panelIn(eng::Animator* a);
void panelOut(eng::Animator* a);

eng::Text& caption(eng::Scene& s, eng::GameObject* parent, const char* name, eng::Vec2 anchor,
                   eng::Vec2 pos, eng::Vec2 size, float fontSize);

}  // namespace lily::content
