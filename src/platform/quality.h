// The render quality the game chooses: a level (low, medium, high) and the skinning quality
// (bones per vertex). The windowed renderer reads the level each frame; headless runs keep it as
// plain state, so tests and the driver can see what a setting chose.
#pragma once

namespace eng {

struct QualitySettings {
    static constexpr int kLow = 0;
    static constexpr int kMedium = 1;
    static constexpr int kHigh = 2;

    int level = kHigh;
    int skinWeights = 4;  // bones that may move one vertex: 1, 2 or 4
    // Vertical blanks to wait for at each swap: 0 swaps at once (the window then paces frames
    // to the target frame rate itself).
    int vSyncCount = 0;

    // What each level costs the renderer (docs/engine.md lists them).
    // Low is the fast path for weak hardware: the world ends sooner in the fog, the water is
    // flat without the sun's glint, and only every other particle is drawn. Medium keeps the
    // water's ripple but not its glint.
    float drawDistanceScale() const {
        return level <= kLow ? 0.6f : level == kMedium ? 0.8f : 1.0f;
    }
    bool waterDetail() const { return level >= kMedium; }
    bool highlights() const { return level >= kHigh; }
    int particleStride() const { return level <= kLow ? 2 : 1; }
    // The share of the window's width and height the 3D scene is drawn at (the interface is
    // always drawn at full size). Below 1 the scene is stretched onto the window.
    float renderScale() const { return level <= kLow ? kLowRenderScale : 1.0f; }
    static constexpr float kLowRenderScale = 0.75f;
    // Triangles of a mesh smaller on screen than this (in square pixels) may be left out of its
    // draw: at high less than a pixel, so nothing shows; lower levels let small details fade
    // out in the distance sooner.
    float detailPixels() const { return level <= kLow ? 6.0f : level == kMedium ? 2.0f : 0.25f; }
};

}  // namespace eng
