// The menus around a run: the settings page (sound switches and quality, with the privacy
// page's button), the pause screen, the main menu's slides and the play button's pulse.
#pragma once

#include "content/main_scene.h"

namespace lily::content {

// Built once the intro, the menu, the death prompt and the save hub's wiring are in place:
// the settings switches become the save hub's settings toggles.
void buildMenus(eng::Scene& scene, const SceneHubs& hubs);

}  // namespace lily::content
