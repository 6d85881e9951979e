// What keeps the frog easy to find in the picture. Above the water, once the frog has run far
// enough ahead of the camera to be small, an arrow hangs over it, bobbing, and keeps the same
// size on screen however far ahead the frog gets; it fades in and out rather than pops. Under
// the water a lamp rides just above and behind the frog, so it is lit in the murk. The camera's
// rules are left alone: this only reads where the frog and the camera are.
#pragma once

#include "platform/media.h"
#include "platform/object.h"
#include "platform/render_components.h"

namespace lily {
class MainControl;
}

namespace lily::content {

class FrogFinder : public eng::Behaviour {
  public:
    const char* typeName() const override { return "FrogFinder"; }
    void describe(eng::FieldTable& t) override;
    void update() override;

    MainControl* mC = nullptr;            // gives the frog in play, the run camera, the dive
    eng::MeshRenderer* marker = nullptr;  // the arrow; its object is moved and scaled
    eng::PointLight* lamp = nullptr;      // the light under the water; its object is moved
    float showDistance = 10.0f;           // units from the camera where the arrow starts to show
    float fadeDistance = 2.0f;            // units over which it fades in beyond that
    float referenceDistance = 7.0f;       // units at which the arrow has its model's size
    float height = 0.35f;                 // units over the frog's feet, at the reference distance
    float bobHeight = 0.08f;              // units up and down, at the reference distance
    float bobRate = 2.5f;                 // bobs per second
    eng::Vec3 lampOffset{0.0f, 0.6f,
                         -0.5f};  // from the frog's feet, units: above, towards the camera

    float markerAlpha = 0.0f;  // run-time: 0 hidden, 1 fully shown
};

}  // namespace lily::content
