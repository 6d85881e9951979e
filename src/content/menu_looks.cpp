/*
 * Keeps menu widgets in step with state held elsewhere: a toggle's value, an animator's state and
 * the chosen language. Each update polls its source and returns early while a pointer it needs is
 * null. The toggle and the text remember what they last showed and write again only on a change,
 * while the slide recomputes its offset and alpha every time.
 */
#include "content/menu_looks.h"

#include <algorithm>

#include "startup/screen_resolutions.h"

namespace lily::content {

namespace {
constexpr float kOvershoot = 1.70158f;
const eng::Color kFeatureOn{0.2f, 0.62f, 0.32f, 0.96f};
const eng::Color kFeatureOff{0.33f, 0.36f, 0.4f, 0.95f};
const eng::Color kChosen{0.95f, 0.72f, 0.2f, 0.96f};
const eng::Color kNotChosen{0.25f, 0.3f, 0.36f, 0.95f};
}  // namespace

float backEaseOut(float u) {
    const float v = u - 1.0f;
    return 1.0f + (kOvershoot + 1.0f) * v * v * v + kOvershoot * v * v;
}

// Dips below zero before reaching 1: at u = 0.5 it gives 0.338 - 0.425, about -0.088, so a menu
// leaving by it first moves slightly the opposite way.
float backEaseIn(float u) {
    return (kOvershoot + 1.0f) * u * u * u - kOvershoot * u * u;
}

void ToggleLook::update() {
    if (toggle == nullptr || track == nullptr)
        return;
    const int state = toggle->isOn() ? 1 : 0;
    if (state == shown_)
        return;
    shown_ = state;
    if (knob != nullptr) {
        // With a knob the toggle reads inverted: off means the feature is on, with the knob at
        // +knobTravel.
        const bool featureOn = !toggle->isOn();
        track->color = featureOn ? kFeatureOn : kFeatureOff;
        knob->anchoredPosition.x = featureOn ? knobTravel : -knobTravel;
    } else {
        track->color = toggle->isOn() ? kChosen : kNotChosen;
    }
}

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
        // Every other state rests at zero offset, opaque and open to input.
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

void LocalisedText::update() {
    if (label == nullptr)
        return;
    const int lang =
        screenRes != nullptr ? screenRes->languageDefault : ScreenResolutions::kEnglish;
    if (lang == shown_)
        return;
    // Any other code leaves the text as it is.
    if (lang == ScreenResolutions::kEnglish)
        label->setText(english);
    else if (lang == ScreenResolutions::kChinese)
        label->setText(chinese);
    // Stored for an unknown code too, so returning to the earlier language sets the text again.
    shown_ = lang;
}

}  // namespace lily::content
