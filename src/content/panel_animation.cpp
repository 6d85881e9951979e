#include "content/panel_animation.h"

#include <algorithm>
#include <cmath>

#include "content/menu_looks.h"

namespace lily::content {

void PanelAnimation::update() {
    const std::string& state = animator->currentStateName(0);
    float t = std::min(1.0f, animator->normalizedTime(0));
    eng::Vec3 scale{1.0f};
    // A panel on its way out takes no more presses: a second YES while it shrinks away would
    // buy again. The way out switches this off at once (PlayUI_Out); it stays off until the
    // panel comes back in.
    const bool closing = state == "UI_bounceOut" || state == "UI_bounceOut_Gems_Flies";
    group->interactable = !closing;
    if (state == "UI_bounceIn") {
        group->alpha = std::min(1.0f, t * 2.0f);
        // Grows from 0.6 past its size and settles: a bounce that reads on a small screen.
        const float k = 0.6f + 0.4f * backEaseOut(t);
        scale = {k, k, 1.0f};
    } else if (state == "UI_bounceIn_SV") {
        // A scroll view drops open from the top: its height bounces, its width stays.
        group->alpha = std::min(1.0f, t * 2.0f);
        scale = {1.0f, 0.3f + 0.7f * backEaseOut(t), 1.0f};
    } else if (closing) {
        // A small swell before it goes, then it shrinks away as it fades.
        group->alpha = std::clamp(1.0f - (t - 0.3f) / 0.7f, 0.0f, 1.0f);
        const float k = 1.0f - 0.5f * backEaseIn(t);
        scale = {k, k, 1.0f};
    } else if (state == "Hidden") {
        group->alpha = 0.0f;
    }
    (target != nullptr ? target : gameObject())->setLocalScale(scale);
    if (backdrop != nullptr) {
        backdrop->alpha = group->alpha;
        backdrop->interactable = group->interactable;
    }
}

}  // namespace lily::content
