/*
 * Sets the visible flag on each mesh renderer found, leaving the objects' own active state alone.
 */
#include "shared/renderers.h"

#include <vector>

#include "platform/render_components.h"

namespace lily {

void setRenderersVisible(eng::GameObject& root, bool visible) {
    std::vector<eng::MeshRenderer*> renderers;
    root.getComponentsInChildren(renderers, true);
    for (eng::MeshRenderer* r : renderers) r->visible = visible;
}

}  // namespace lily
