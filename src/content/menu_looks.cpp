/*
 * Redraws a switch or choice only when its toggle's state changes, and supplies the two mirrored
 * easing curves.
 */
#include "content/menu_looks.h"

namespace lily::content {

namespace {
constexpr float kOvershoot = 1.70158f;
const eng::Color kFeatureOn{0.2f, 0.62f, 0.32f, 0.96f};
const eng::Color kFeatureOff{0.33f, 0.36f, 0.4f, 0.95f};
const eng::Color kChosen{0.95f, 0.72f, 0.2f, 0.96f};
const eng::Color kNotChosen{0.25f, 0.3f, 0.36f, 0.95f};
}  // namespace

// Peaks at about 1.1 near u = 0.58, then settles to 1 at u = 1.
float backEaseOut(float u) {
    const float v = u - 1.0f;
    return 1.0f + (kOvershoot + 1.0f) * v * v * v + kOvershoot * v * v;
}

// Equals 1 - backEaseOut(1 - u), so it first dips to about -0.1 near u = 0.42.
float backEaseIn(float u) {
    return (kOvershoot + 1.0f) * u * u * u - kOvershoot * u * u;
}

void ToggleLook::update() {
    if (toggle == nullptr || track == nullptr)
        return;
    const int state = toggle->isOn() ? 1 : 0;
    // shown_ starts at -1, which matches neither state, so the first pass with toggle and track
    // set draws.
    if (state == shown_)
        return;
    shown_ = state;
    if (knob != nullptr) {
        // Inverted: a toggle that is on gives the grey track and the knob at -knobTravel.
        const bool featureOn = !toggle->isOn();
        track->color = featureOn ? kFeatureOn : kFeatureOff;
        knob->anchoredPosition.x = featureOn ? knobTravel : -knobTravel;
    } else {
        track->color = toggle->isOn() ? kChosen : kNotChosen;
    }
}

}  // namespace lily::content
