// Where every interface object of a scene lies on a screen of a given size: the canvases in
// drawing order, each rectangle resolved through its canvas's scaler, its anchors and the object
// scales above it, with the alpha and the pressability it inherits. The window draws and picks
// by this walk, and a test that checks the layout without a window walks the same tree.
#pragma once

#include <typeinfo>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

namespace eng {

// An interface object as placed on the screen.
struct UiNode {
    GameObject* object;
    RectTransform::Rect rect;  // pixels, origin bottom left
    float alpha;               // the canvas groups' alpha above it, multiplied
    bool dimmed;               // under a control that is not interactable
    bool blocks;               // visible to a press (no group above at alpha 0 or not blocking)
    float scale;               // pixels per canvas unit, with the object scales above it
    float canvasScale;         // pixels per canvas unit of its canvas alone
    float sx, sy;              // the object scales above it (a panel bouncing in), multiplied
};

namespace ui_layout_detail {

// Where the object scales of the objects above put a rectangle: p -> offset + p * size, in
// canvas units (a panel bouncing in scales all it holds about its pivot).
struct Placement {
    float ox = 0.0f, oy = 0.0f, sx = 1.0f, sy = 1.0f;
};

template <class Visit>
void visit(GameObject* o, RectTransform::Rect parent, float scale, float alpha, bool dimmed,
           bool blocks, bool isRoot, Placement place, bool inactiveToo, Visit& v) {
    if (!o->activeSelf() && !inactiveToo)
        return;
    RectTransform::Rect rect = parent;
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    for (Component* c : o->components()) {
        const std::type_info& t = typeid(*c);
        if (t == typeid(RectTransform)) {
            if (isRoot)
                continue;
            auto* rt = static_cast<RectTransform*>(c);
            rect = rt->resolve(parent);
            // The object's own scale, about its pivot, for it and all it holds.
            const Vec3 ls = o->localScale();
            if (ls.x != 1.0f || ls.y != 1.0f) {
                const float px = rect.x + rect.w * rt->pivot.x;
                const float py = rect.y + rect.h * rt->pivot.y;
                place.ox += place.sx * px * (1.0f - ls.x);
                place.oy += place.sy * py * (1.0f - ls.y);
                place.sx *= ls.x;
                place.sy *= ls.y;
            }
        } else if (t == typeid(CanvasGroup)) {
            auto* g = static_cast<CanvasGroup*>(c);
            alpha *= glm::clamp(g->alpha, 0.0f, 1.0f);
            blocks = blocks && g->blocksRaycasts && g->alpha > 0.0f;
        } else if (t == typeid(Button)) {
            button = static_cast<Button*>(c);
        } else if (t == typeid(Toggle)) {
            toggle = static_cast<Toggle*>(c);
        }
    }
    if (button != nullptr && !button->interactable)
        dimmed = true;
    if (toggle != nullptr && !toggle->interactable)
        dimmed = true;
    RectTransform::Rect px{(place.ox + rect.x * place.sx) * scale,
                           (place.oy + rect.y * place.sy) * scale, rect.w * place.sx * scale,
                           rect.h * place.sy * scale};
    v(UiNode{o, px, alpha, dimmed, blocks, scale * place.sy, scale, place.sx, place.sy}, button,
      toggle);
    for (GameObject* ch : o->children())
        visit(ch, rect, scale, alpha, dimmed, blocks, false, place, inactiveToo, v);
}

}  // namespace ui_layout_detail

// Visits every object of every active top-level canvas of `scene` on a `w` × `h` pixel screen,
// parents before children and canvases by sorting order, as v(const UiNode&, Button*, Toggle*).
// `canvases` is scratch space the caller keeps (reserved, so a frame allocates nothing). With
// `inactiveToo`, objects switched off are visited as if they were on (a check of every screen).
template <class Visit>
void walkInterface(Scene& scene, int w, int h, std::vector<Canvas*>& canvases, Visit&& v,
                   bool inactiveToo = false) {
    canvases.clear();
    for (const auto& owned : scene.allComponents()) {
        Component* c = owned.get();
        if (typeid(*c) != typeid(Canvas) || !c->gameObject()->activeInHierarchy())
            continue;
        // A canvas inside another is drawn as part of its parent's tree.
        GameObject* up = c->gameObject()->parent();
        bool nested = up != nullptr && up->getComponentInParent<Canvas>() != nullptr;
        if (!nested)
            canvases.push_back(static_cast<Canvas*>(c));
    }
    // By sorting order, equal orders as found: an insertion sort, stable and in place, because
    // std::stable_sort takes a buffer from the heap every frame and canvases are few.
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        std::size_t j = i;
        for (; j > 0 && canvases[j - 1]->sortingOrder > c->sortingOrder; --j)
            canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
    for (Canvas* canvas : canvases) {
        const auto* scaler = canvas->gameObject()->getComponent<CanvasScaler>();
        float scale = scaler != nullptr
                          ? scaler->factorFor(static_cast<float>(w), static_cast<float>(h))
                          : 1.0f;
        if (scale <= 0.0f)
            scale = 1.0f;
        RectTransform::Rect screen{0.0f, 0.0f, static_cast<float>(w) / scale,
                                   static_cast<float>(h) / scale};
        ui_layout_detail::visit(canvas->gameObject(), screen, scale, 1.0f, false, true, true,
                                ui_layout_detail::Placement{}, inactiveToo, v);
    }
}

// What a press at a point lands on, as a finger's would: the topmost object there that takes
// presses (a button or toggle laid out in a rectangle of its own, or an image that shows: a card,
// a backdrop, a panel), and the
// control that press works: that object's own button or toggle, or the nearest one above it (an
// icon on a button presses the button). A card with no control above it takes the press and
// works nothing. Objects under a group at alpha 0, or one that lets presses through, take none.
struct UiPress {
    GameObject* taker = nullptr;  // nullptr: nothing takes presses there
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    RectTransform::Rect rect{0, 0, 0, 0};  // the taker's rectangle, pixels
};
bool pickPress(Scene& scene, int w, int h, Vec2 px, std::vector<Canvas*>& canvases, UiPress& out);

// The centre, in pixels, of `o` as laid out on a `w` × `h` screen; false when it is not on
// screen (switched off, or scaled down to nothing).
bool centreOf(Scene& scene, int w, int h, const GameObject& o, std::vector<Canvas*>& canvases,
              Vec2& out);

}  // namespace eng
