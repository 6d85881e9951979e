// The picture's guides for finding things: the arrow that hangs over a frog far ahead of the
// camera, and the ring on the pad a lane's hop lands on. They glow (drawn without shading or
// fog), so they read over sky, water and murk alike.
#include <cmath>

#include "content/model_builder.h"

namespace lily::content::detail {

namespace {

// The arrow, in units at a scale of 1: its tip is the model's origin, pointing down at the frog.
constexpr float kArrowHeadHalf = 0.16f;
constexpr float kArrowHeadHeight = 0.22f;
constexpr float kArrowShaftHalf = 0.055f;
constexpr float kArrowShaftHeight = 0.26f;

BuiltModel frogMarker() {
    MeshBuilder b;
    b.part("arrow", -1, glm::vec3(0.0f));
    // The head: a pyramid turned over so its point is at the origin.
    b.push(translate(glm::vec3(0.0f, kArrowHeadHeight, 0.0f)) * rotateX(180.0f));
    b.spike(glm::vec3(0.0f), glm::vec2(kArrowHeadHalf), glm::vec3(0.0f, kArrowHeadHeight, 0.0f), 0);
    b.pop();
    // A dark collar between head and shaft: the arrow keeps an edge against a pale sky.
    b.box(glm::vec3(0.0f, kArrowHeadHeight + 0.015f, 0.0f),
          glm::vec3(kArrowHeadHalf * 0.75f, 0.015f, kArrowHeadHalf * 0.75f), 1);
    b.box(glm::vec3(0.0f, kArrowHeadHeight + 0.03f + kArrowShaftHeight * 0.5f, 0.0f),
          glm::vec3(kArrowShaftHalf, kArrowShaftHeight * 0.5f, kArrowShaftHalf), 0);
    BuiltModel m = b.finish("FrogMarker", {"arrow", "collar"}, {{rgb(0xffd21a), rgb(0x5a2a00)}});
    m.shape.glows = true;
    return m;
}

// The hop mark: a flat ring round a pad, lying on it, with a darker inner edge so it keeps its
// edge on the bright pad as well as on the water. In units at a scale of 1.
constexpr float kRingRadius = 0.46f;
constexpr float kRingWidth = 0.13f;
constexpr float kRingThickness = 0.025f;
constexpr int kRingSegments = 12;

BuiltModel hopMark() {
    MeshBuilder b;
    b.part("ring", -1, glm::vec3(0.0f));
    constexpr float kStep = 360.0f / static_cast<float>(kRingSegments);
    // Each segment a little longer than its share of the circle, so the ring shows no gaps.
    const float half = kRingRadius * std::tan(glm::radians(kStep * 0.5f)) * 1.08f;
    for (int i = 0; i < kRingSegments; ++i) {
        b.push(rotateY(kStep * static_cast<float>(i)));
        b.box(glm::vec3(0.0f, 0.0f, kRingRadius),
              glm::vec3(half, kRingThickness, kRingWidth * 0.5f), 0);
        b.box(glm::vec3(0.0f, -kRingThickness * 0.5f, kRingRadius - kRingWidth * 0.6f),
              glm::vec3(half * 0.86f, kRingThickness * 0.5f, kRingWidth * 0.2f), 1);
        b.pop();
    }
    BuiltModel m = b.finish("HopMark", {"ring", "edge"}, {{rgb(0xffffff), rgb(0x3a3a3a)}});
    m.shape.glows = true;
    return m;
}

}  // namespace

BuiltModel buildMarker(ModelId id) {
    if (id == ModelId::CrocEyes)
        return buildCrocEyes();
    if (id == ModelId::HopMark)
        return hopMark();
    return frogMarker();
}

}  // namespace lily::content::detail
