#include "content/menu_slide.h"

#include <algorithm>
#include <string>

#include "content/menu_looks.h"

namespace lily::content {

void MenuSlide::update() {
    if (animator == nullptr || rect == nullptr)
        return;
    const std::string& s = animator->currentStateName(0);
    const float u = std::clamp(animator->normalizedTime(0), 0.0f, 1.0f);
    eng::Vec2 offset{0.0f};
    float alpha = 1.0f;
    bool moving = true;
    if (s == "mainMenuIn") {
        offset.y = -kTravel * (1.0f - backEaseOut(u));
        alpha = std::min(1.0f, u * 2.0f);
        moving = u < 1.0f;
    } else if (s == "mainMenuOut") {
        offset.y = -kTravel * backEaseIn(u);
        alpha = 1.0f - u;
    } else if (s == "mm_StoreOut") {
        offset.x = -kTravel * backEaseIn(u);
        alpha = 1.0f - u;
    } else {
        moving = false;
    }
    rect->anchoredPosition = offset;
    if (group != nullptr) {
        group->alpha = alpha;
        group->interactable = !moving;
    }
    // Once the menu has sunk away the intro has the screen: the menu is switched off, and the
    // way home switches it on again.
    if (s == "mainMenuOut" && animator->normalizedTime(0) >= 1.0f)
        gameObject()->setActive(false);
}

}  // namespace lily::content
