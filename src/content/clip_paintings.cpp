#include "content/clip_paintings.h"

#include <algorithm>  // Required for: std::min
#include <cmath>      // Required for: std::fmod, std::sin, std::cos

namespace lily::content {
namespace {

using Shape = eng::ClipCanvas::Shape;

const glm::vec4 kWater{0.16f, 0.42f, 0.58f, 1.0f};
const glm::vec4 kDeepWater{0.08f, 0.25f, 0.3f, 1.0f};
const glm::vec4 kPad{0.35f, 0.72f, 0.3f, 1.0f};
const glm::vec4 kFrog{0.55f, 0.9f, 0.3f, 1.0f};
const glm::vec4 kFinger{1.0f, 1.0f, 1.0f, 0.85f};
const glm::vec4 kCroc{0.12f, 0.3f, 0.16f, 1.0f};
constexpr float kPi = 3.14159f;

// The river from above: three rows of pads scroll down as the frog goes up it. Under the
// water there are no pads, only the deep.
void river(eng::ClipCanvas& c, float t, bool underwater) {
    c.box(0, 0, 1, 1, underwater ? kDeepWater : kWater, Shape::Plain);
    if (underwater)
        return;
    const float scroll = std::fmod(t * 3.0f, 1.0f) / 3.0f;
    for (int row = 0; row < 4; ++row) {
        for (int lane = 0; lane < 3; ++lane) {
            if ((row + lane) % 2 == 1)
                continue;
            float y = 0.08f + row / 3.0f - scroll;
            // Only pads wholly inside the clip's frame.
            if (y < 0.0f || y > 0.9f)
                continue;
            c.box(0.2f + 0.3f * lane - 0.06f, y, 0.12f, 0.1f, kPad, Shape::Rounded, 20.0f);
        }
    }
}

void finger(eng::ClipCanvas& c, float x, float y, float size) {
    c.box(x, y, size, size, kFinger, Shape::Rounded, 50.0f);
}

// The frog, over everything else, centred on x.
void frog(eng::ClipCanvas& c, float x, float y) {
    c.box(x - 0.05f, y, 0.1f, 0.1f, kFrog, Shape::Rounded, 8.0f);
}

}  // namespace

void paintTapLanes(eng::ClipCanvas& c, float t) {
    river(c, t, false);
    // A finger taps the left, middle and right lane in turn; the frog hops to that lane.
    const int lane = static_cast<int>(t * 3.0f) % 3;
    const float x = 0.2f + 0.3f * lane;
    const float y = 0.2f + 0.15f * std::sin(std::fmod(t * 3.0f, 1.0f) * kPi);
    finger(c, x - 0.04f, 0.02f, 0.08f);
    frog(c, x, y);
}

void paintHighJump(eng::ClipCanvas& c, float t) {
    river(c, t, false);
    c.box(0.38f, 0.45f, 0.24f, 0.08f, kCroc, Shape::Rounded, 6.0f);
    // The double tap, then the frog jumps high over the crocodile.
    if (t < 0.15f || (t > 0.2f && t < 0.3f))
        finger(c, 0.46f, 0.02f, 0.08f);
    frog(c, 0.5f, 0.15f + 0.6f * t);
}

void paintWhirlpool(eng::ClipCanvas& c, float t) {
    river(c, t, false);
    const float spin = t * 6.28f;
    c.box(0.62f + 0.01f * std::cos(spin), 0.55f, 0.16f, 0.16f, glm::vec4(0.1f, 0.2f, 0.5f, 1.0f),
          Shape::Rounded, 60.0f);
    const float x = 0.2f + 0.5f * std::min(1.0f, t * 1.5f);
    float y = 0.2f + 0.4f * std::min(1.0f, t * 1.5f);
    if (t > 0.67f)
        y -= (t - 0.67f);  // down into the whirlpool
    frog(c, x, y);
}

void paintSwim(eng::ClipCanvas& c, float t) {
    river(c, t, true);
    // Two fingers: the left drags the frog forward and sideways, the right up and down.
    finger(c, 0.15f, 0.1f + 0.2f * t, 0.07f);
    finger(c, 0.78f, 0.3f + 0.1f * std::sin(t * 6.28f), 0.07f);
    frog(c, 0.5f + 0.25f * std::sin(t * 6.28f), 0.3f + 0.3f * t);
}

void paintBubbles(eng::ClipCanvas& c, float t) {
    river(c, t, true);
    for (int i = 0; i < 9; ++i) {
        const float by = std::fmod(t + i * 0.11f, 1.0f);
        c.box(0.15f + 0.08f * i, 0.6f + 0.35f * by, 0.03f, 0.03f,
              glm::vec4(0.85f, 0.95f, 1.0f, 0.8f), Shape::Rounded, 50.0f);
    }
    frog(c, 0.5f, 0.15f + 0.6f * t);
}

void paintHouseAd(eng::ClipCanvas& c, float t) {
    river(c, t, false);
    const float hop = std::fmod(t * 5.0f, 1.0f);
    const int lane = static_cast<int>(t * 5.0f) % 3;
    for (int i = 0; i < 4; ++i) {
        const float pulse = 0.5f + 0.5f * std::sin(t * 12.0f + i * 1.7f);
        c.box(0.12f + 0.22f * i, 0.62f + 0.08f * (i % 2), 0.1f, 0.1f,
              glm::vec4(0.35f, 0.85f + 0.15f * pulse, 1.0f, 0.6f + 0.4f * pulse), Shape::Gem);
    }
    frog(c, 0.2f + 0.3f * lane, 0.2f + 0.18f * std::sin(hop * kPi));
}

}  // namespace lily::content
