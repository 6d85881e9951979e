// Showing and hiding what the renderer draws of an object and everything under it (inactive
// objects included), as a death hides the frog without deactivating it.
#pragma once

#include "platform/object.h"

namespace lily {

void setRenderersVisible(eng::GameObject& root, bool visible);

}  // namespace lily
