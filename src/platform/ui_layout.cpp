#include "platform/ui_layout.h"

namespace eng {

namespace {

// An image takes a press where it shows; a fully transparent one is not seen, so it covers
// nothing.
bool showsImage(const GameObject& o) {
    const auto* img = o.getComponent<Image>();
    return img != nullptr && img->enabled && img->color.w > 0.0f;
}

}  // namespace

bool pickPress(Scene& scene, int w, int h, Vec2 px, std::vector<Canvas*>& canvases, UiPress& out) {
    out = UiPress{};
    // Drawn last is on top: the walk is in drawing order, so the last object under the point
    // that takes presses is the one a finger meets.
    walkInterface(scene, w, h, canvases, [&](const UiNode& n, Button* b, Toggle* t) {
        if (!n.blocks || n.rect.w <= 0.0f || n.rect.h <= 0.0f || !n.rect.contains(px))
            return;
        // A control is a press area where it is laid out; one without a rectangle of its own
        // (a key's button) has nowhere on screen to be pressed, and covers nothing.
        const bool area =
            (b != nullptr || t != nullptr) && n.object->getComponent<RectTransform>() != nullptr;
        if (!area && !showsImage(*n.object))
            return;
        out.taker = n.object;
        out.rect = n.rect;
    });
    if (out.taker == nullptr)
        return false;
    for (GameObject* o = out.taker; o != nullptr; o = o->parent()) {
        out.button = o->getComponent<Button>();
        out.toggle = o->getComponent<Toggle>();
        if (out.button != nullptr || out.toggle != nullptr)
            break;
        // A canvas is the top of its own tree: nothing above it is pressed through it.
        if (o->getComponent<Canvas>() != nullptr)
            break;
    }
    return true;
}

bool centreOf(Scene& scene, int w, int h, const GameObject& o, std::vector<Canvas*>& canvases,
              Vec2& out) {
    bool found = false;
    walkInterface(scene, w, h, canvases, [&](const UiNode& n, Button*, Toggle*) {
        if (n.object != &o || n.rect.w <= 0.0f || n.rect.h <= 0.0f)
            return;
        out = {n.rect.x + n.rect.w * 0.5f, n.rect.y + n.rect.h * 0.5f};
        found = true;
    });
    return found;
}

}  // namespace eng
