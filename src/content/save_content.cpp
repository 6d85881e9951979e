// Wiring of the save hub to the labels and objects whose state it stores. It comes with the
// save store; until then progress lives only as long as the scene.
#include "content/main_scene.h"

namespace lily::content {

void wireSaveAndLoad(eng::Scene&, const SceneHubs&) {}

}  // namespace lily::content
