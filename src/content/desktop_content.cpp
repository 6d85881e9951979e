// The desktop notice: a line of text on a dark band at the top of the screen, over every page.
#include "content/main_scene_sections.h"
#include "content/ui_builders.h"
#include "flow/desktop_notice.h"

namespace lily::content {

using namespace ui;

void buildDesktopNotice(eng::Scene& s, SceneHubs& h) {
    eng::GameObject& band = s.create("DesktopNotice", h.ui);
    rect(band, {0.0f, 1.0f}, {1.0f, 1.0f}, {0, -60}, {0, 72});
    band.add<eng::Image>().color = {0.05f, 0.08f, 0.12f, 0.8f};
    auto& notice = band.add<DesktopNotice>();
    notice.group = &band.add<eng::CanvasGroup>();
    notice.group->alpha = 0.0f;
    // Only a message to read: it takes no press from what lies under it.
    notice.group->blocksRaycasts = false;
    notice.group->interactable = false;
    notice.label = &label(s, &band, "Text", "", {0.5f, 0.5f}, {0, 0}, {1200, 60}, 30);
}

}  // namespace lily::content
