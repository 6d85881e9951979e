// Flat-shaded models as indexed meshes: every triangle takes its normal and colour from its
// last corner (the provoking vertex, drawn through flat attributes), so a corner shared by
// several faces is one vertex, shaded once, wherever the faces' own attributes need not ride on
// it. A software rasteriser shades every vertex it is given; most of its frame is that.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render_components.h"

namespace eng {

struct FlatMesh {
    // Each vertex of the indexed mesh copies one vertex of the model: its index counting
    // through the parts in order (the index into every skin's colours).
    std::vector<std::uint32_t> sources;
    // Three per triangle, in the model's winding, the corner that carries the face last; the
    // largest triangles (by their area at rest) first.
    std::vector<std::uint32_t> indices;
    // Levels of detail: level k draws the first `levelIndices[k]` indices, which leaves out
    // only triangles smaller than `levelArea[k]` (square model units). Level 0 draws all; each
    // further one leaves out more, down to a sixteenth of the largest triangle.
    static constexpr int kLevels = 4;
    std::uint32_t levelIndices[kLevels] = {};
    float levelArea[kLevels] = {};
    // The coarsest level that leaves out only triangles smaller than `leastArea`.
    int levelFor(float leastArea) const;
    // Triangles whose corners differ in normal or colour: drawn with their last corner's.
    std::size_t unevenTriangles = 0;
};

FlatMesh indexFlat(const ModelInfo& model);

}  // namespace eng
