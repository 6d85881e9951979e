#include "run/renderers.h"

namespace lily {

void setRenderersVisible(eng::GameObject& root, bool visible) {
    // Until the window's mesh renderers land there is nothing drawn to switch.
    (void)root;
    (void)visible;
}

}  // namespace lily
