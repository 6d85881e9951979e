// The intro set, the main menu, the countdown and the tutorial popups. They come with the
// intro; until then a run starts from the automation driver.
#include "content/main_scene.h"

namespace lily::content {

void buildIntroAndMenu(eng::Scene&, const SceneHubs&) {}

}  // namespace lily::content
