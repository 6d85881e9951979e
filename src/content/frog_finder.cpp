/*
 * Works out both aids afresh on each update from the run controller's state, so neither needs a
 * reset after a death or a dive. One camera distance drives the arrow's fade and its scale.
 */
#include "content/frog_finder.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "run/main_control.h"

namespace lily::content {

void FrogFinder::update() {
    const eng::GameObject* frog = mC != nullptr ? mC->player : nullptr;
    // A frog that fell in or was eaten is no longer looked for: the prompt is up.
    const bool alive =
        frog != nullptr && frog->activeInHierarchy() && mC->mainCam != nullptr && !mC->died;
    // Either flag hides the arrow, but the lamp waits for underwaterSet; with setUnderwater alone,
    // neither shows.
    const bool swimming = mC != nullptr && (mC->setUnderwater || mC->underwaterSet);

    markerAlpha = 0.0f;
    float distance = 0.0f;
    if (alive && !swimming) {
        distance = glm::distance(frog->position(), mC->mainCam->position());
        // With the defaults, 10 units gives 0, 11 gives 0.5 and 12 or more gives 1; the floor
        // keeps a zero fadeDistance from dividing by zero.
        markerAlpha =
            std::clamp((distance - showDistance) / std::max(fadeDistance, 1e-3f), 0.0f, 1.0f);
    }
    if (marker != nullptr) {
        marker->visible = markerAlpha > 0.0f;
        marker->tint.w = markerAlpha;
        marker->outline.w = markerAlpha;
        if (marker->visible) {
            // Grown with the distance, so it keeps its size on screen as the frog runs ahead.
            const float scale = distance / referenceDistance;
            // The factor 2π turns bobs into radians: at 2.5 per second, one bob lasts 0.4 s.
            const float bob = bobHeight * std::sin(engine().time.time * bobRate * 6.2831853f);
            eng::GameObject& arrow = *marker->gameObject();
            // The offset scales with the arrow: at 14 units the scale is 2, so it hangs about 0.7
            // up.
            arrow.setPosition(frog->position() + eng::Vec3(0.0f, (height + bob) * scale, 0.0f));
            arrow.setLocalScale(eng::Vec3(scale));
        }
    }
    if (lamp != nullptr) {
        // Testing alive first guarantees that mC and frog are non-null here and below.
        lamp->enabled = alive && mC->underwaterSet;
        if (lamp->enabled)
            lamp->gameObject()->setPosition(frog->position() + lampOffset);
    }
}

void FrogFinder::describe(eng::FieldTable& t) {
    t.addRef("mC", mC);
    t.addRef("marker", marker);
    t.addRef("lamp", lamp);
    t.add("showDistance", showDistance);
    t.add("fadeDistance", fadeDistance);
    t.add("referenceDistance", referenceDistance);
    t.add("height", height);
    t.add("bobHeight", bobHeight);
    t.add("bobRate", bobRate);
    t.add("lampOffset", lampOffset);
    t.add("markerAlpha", markerAlpha);
}

}  // namespace lily::content
