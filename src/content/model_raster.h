// A small CPU rasterizer that draws a posed model flat-shaded, the way the game's renderer does
// (one sun, per-face normals, back faces culled), with no window or GPU: tests check what a
// player would see with it, and the build draws the game's icons with it.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "content/models.h"

namespace lily::content::raster {

struct View {
    float yawDeg = 0.0f;     // 0 looks at the model's front (camera on +z looking back along -z)
    float pitchDeg = 25.0f;  // camera above the model
};

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;       // row 0 is the top
    std::vector<std::uint8_t> coverage;  // 255 where a triangle reached the pixel, else 0
    std::size_t covered = 0;             // pixels any triangle reached
};

// World transform of every part from local transforms (parents come before children).
std::vector<glm::mat4> worldTransforms(const Model& m, std::span<const glm::mat4> local);

// A triangle of the model as the camera sees it: x and y in pixels (row 0 the top), z the
// distance from the camera; its signed area in pixels, and its flat-shaded colour (0 to 255).
struct ScreenTriangle {
    glm::vec3 s[3];
    float area = 0.0f;
    glm::vec3 colour{0.0f};
    std::size_t part = 0;  // the model part it belongs to
};

// The model's triangles in an orthographic view `size` pixels square that fits its rest bounds,
// shaded by the sun; `cull` drops those facing away from the camera.
std::vector<ScreenTriangle> project(const Model& m, std::span<const glm::mat4> local, View view,
                                    int size, bool cull);

// Draws the model in an orthographic view that fits its rest bounds. `cull` drops triangles
// facing away from the camera, as the game's renderer does.
Image render(const Model& m, std::span<const glm::mat4> local, View view, int size, bool cull);

// Several images side by side, written as a PNG. Returns false if the file cannot be written.
bool writePng(const std::string& path, std::span<const Image> tiles);

// The game's icon, `size` pixels square: Daz on a lily pad, on a rounded tile of river water,
// transparent outside the tile. RGBA, row 0 the top.
std::vector<std::uint8_t> drawIcon(int size);
// The icon as a PNG file. Returns false if the file cannot be written.
bool writeIconPng(const std::string& path, int size);
// The same icon as a scalable SVG, `size` pixels square at its natural size: the tile, the pad
// and the frog's triangles as shapes, so a desktop draws it sharp at any size.
std::string drawIconSvg(int size);
bool writeIconSvg(const std::string& path, int size);

}  // namespace lily::content::raster
