/*
 * Show stamps the time and update derives the opacity from it, so another Show during the fade
 * restarts the full display.
 */
#include "flow/desktop_notice.h"

#include <algorithm>  // Required for: std::clamp

#include "platform/engine.h"
#include "platform/fields.h"

namespace lily {

void DesktopNotice::describe(eng::FieldTable& t) {
    t.addRef("label", label);
    t.addRef("group", group);
    t.add("shownAt", shownAt);
}

void DesktopNotice::Show(std::string_view text) {
    if (label != nullptr)
        label->setText(text);
    if (group != nullptr)
        group->alpha = 1.0f;
    shownAt = engine().time.unscaledTime;
}

void DesktopNotice::update() {
    if (shownAt < 0.0 || group == nullptr)
        return;
    const double since = engine().time.unscaledTime - shownAt;
    // Negative until kShowSeconds have passed, which the clamp turns into full opacity; at 3.25
    // seconds it is 0.5, half faded.
    const double fade = (since - kShowSeconds) / kFadeSeconds;
    group->alpha = static_cast<float>(1.0 - std::clamp(fade, 0.0, 1.0));
    if (fade >= 1.0)
        shownAt = -1.0;
}

}  // namespace lily
