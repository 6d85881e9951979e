#include "content/panel_animation.h"

#include <algorithm>
#include <cmath>

namespace lily::content {

void PanelAnimation::update() {
    const std::string& state = animator->currentStateName(0);
    float t = std::min(1.0f, animator->normalizedTime(0));
    float scale = 1.0f;
    if (state == "UI_bounceIn") {
        group->alpha = std::min(1.0f, t * 2.0f);
        // Overshoot to 1.08 and settle: a bounce that reads on a small screen.
        scale = 0.6f + 0.4f * t + 0.08f * std::sin(t * 3.14159265f);
    } else if (state == "UI_bounceOut") {
        group->alpha = 1.0f - t;
        scale = 1.0f - 0.3f * t;
    } else if (state == "Hidden") {
        group->alpha = 0.0f;
    }
    gameObject()->setLocalScale(eng::Vec3(scale, scale, 1.0f));
}

}  // namespace lily::content
