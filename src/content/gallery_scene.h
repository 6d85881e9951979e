// "Gallery": every model of the game, and the animation states that pose it, in labelled rows,
// for looking at the art (`lilyhop --gallery --screenshot gallery.png`).
#pragma once

#include "platform/scene.h"

namespace lily::content {

void buildGalleryScene(eng::Scene& scene);

}  // namespace lily::content
