/*
 * Turns a model's loose triangles into a shared vertex list plus indices, then orders the
 * triangles by area so that a coarser level is simply a shorter run of the same index list.
 * indexFlat walks the triangles part by part and looks corners up in two maps, one by place and
 * one by place plus normal and colours, adding a vertex when the lookup it needs misses. The
 * finished lists then go to sortLargestFirst, which reorders the indices and fills the level
 * tables. levelFor reads those tables afterwards to pick a level.
 */
#include "platform/flat_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace eng {
namespace {

std::uint8_t unorm8(float v) {
    return static_cast<std::uint8_t>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The bytes a vertex is told apart by. Colours count as the renderer stores them (8 bits a
// channel), in every skin, so one index list serves them all.
struct Keys {
    const ModelInfo& model;
    // The part number leads the key, so corners of different parts never share a vertex even at
    // the same position. Positions match by their bytes, with no tolerance.
    std::string where(std::uint32_t part, const MeshVertex& v) const {
        std::string k(sizeof part + sizeof v.position, '\0');
        std::memcpy(k.data(), &part, sizeof part);
        std::memcpy(k.data() + sizeof part, &v.position, sizeof v.position);
        return k;
    }
    // Extends the place key, so two equal face keys also mean the same part and position. `source`
    // must be the model-wide vertex index, because the skins' colours are looked up by it.
    std::string face(std::uint32_t part, const MeshVertex& v, std::uint32_t source) const {
        std::string k = where(part, v);
        k.append(reinterpret_cast<const char*>(&v.normal), sizeof v.normal);
        for (const auto& skin : model.skins) {
            const glm::vec4& c = skin[source];
            for (int i = 0; i < 4; ++i) k.push_back(static_cast<char>(unorm8(c[i])));
        }
        return k;
    }
    // Compares colours after rounding to 8 bits, as the face key does, so a difference too small
    // to be stored does not make a triangle uneven.
    bool sameFace(const MeshVertex& a, std::uint32_t sa, const MeshVertex& b,
                  std::uint32_t sb) const {
        if (a.normal != b.normal)
            return false;
        for (const auto& skin : model.skins) {
            for (int i = 0; i < 4; ++i) {
                if (unorm8(skin[sa][i]) != unorm8(skin[sb][i]))
                    return false;
            }
        }
        return true;
    }
};

// Puts the largest triangles first and finds the levels of detail: level k keeps the
// triangles of at least the largest's area / 16^(kLevels - k).
void sortLargestFirst(const ModelInfo& model, FlatMesh& mesh) {
    // Positions laid out in the same part-by-part order that `sources` counts in, so a source
    // index finds its position directly.
    std::vector<Vec3> place;
    place.reserve(model.vertexCount);
    for (const MeshPart& p : model.parts) {
        for (const MeshVertex& v : p.vertices) place.push_back(v.position);
    }
    const std::size_t triangles = mesh.indices.size() / 3;
    std::vector<std::pair<float, std::size_t>> byArea(triangles);
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vec3 a = place[mesh.sources[mesh.indices[3 * t]]];
        const Vec3 b = place[mesh.sources[mesh.indices[3 * t + 1]]];
        const Vec3 c = place[mesh.sources[mesh.indices[3 * t + 2]]];
        byArea[t] = {0.5f * glm::length(glm::cross(b - a, c - a)), t};
    }
    // Stable, so triangles of equal area stay in model order and the result is the same on each
    // run.
    std::stable_sort(byArea.begin(), byArea.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<std::uint32_t> sorted;
    sorted.reserve(mesh.indices.size());
    for (const auto& [area, t] : byArea) {
        for (std::size_t k = 0; k < 3; ++k) sorted.push_back(mesh.indices[3 * t + k]);
    }
    mesh.indices.swap(sorted);
    mesh.levelIndices[0] = static_cast<std::uint32_t>(triangles * 3);
    mesh.levelArea[0] = 0.0f;
    const float largest = byArea.empty() ? 0.0f : byArea.front().first;
    for (int k = 1; k < FlatMesh::kLevels; ++k) {
        // With a largest area of 4096, levels 1, 2 and 3 keep triangles of at least 1, 16 and 256.
        // Since the areas descend, the kept ones form a prefix and counting them is enough.
        const float least = largest / std::pow(16.0f, static_cast<float>(FlatMesh::kLevels - k));
        std::size_t kept = 0;
        while (kept < byArea.size() && byArea[kept].first >= least) ++kept;
        mesh.levelIndices[k] = static_cast<std::uint32_t>(kept * 3);
        mesh.levelArea[k] = least;
    }
}

}  // namespace

// Shares vertices under one rule: the last index of a triangle must point at a vertex with that
// face's normal and colours, while the first two need only the right position.
FlatMesh indexFlat(const ModelInfo& model) {
    FlatMesh out;
    const Keys keys{model};
    std::unordered_map<std::string, std::uint32_t> byFace;   // exact: carries a face
    std::unordered_map<std::string, std::uint32_t> byPlace;  // any vertex at that place
    out.indices.reserve(model.vertexCount);
    auto make = [&](std::uint32_t part, const MeshVertex& v, std::uint32_t source,
                    const std::string& faceKey) {
        const auto index = static_cast<std::uint32_t>(out.sources.size());
        out.sources.push_back(source);
        // emplace leaves an existing entry alone, so the first vertex made at a place remains the
        // one found by place.
        byFace.emplace(faceKey, index);
        byPlace.emplace(keys.where(part, v), index);
        return index;
    };
    std::uint32_t source = 0;
    for (std::size_t p = 0; p < model.parts.size(); ++p) {
        const auto part = static_cast<std::uint32_t>(p);
        const std::vector<MeshVertex>& vs = model.parts[p].vertices;
        // `source` steps along with `t` and runs on across parts, which keeps it equal to the
        // model-wide index while each part holds whole triangles.
        for (std::size_t t = 0; t + 2 < vs.size(); t += 3, source += 3) {
            const MeshVertex* corner[3] = {&vs[t], &vs[t + 1], &vs[t + 2]};
            const std::uint32_t src[3] = {source, source + 1, source + 2};
            const bool even = keys.sameFace(*corner[0], src[0], *corner[1], src[1]) &&
                              keys.sameFace(*corner[0], src[0], *corner[2], src[2]);
            if (!even) {
                // Each corner keeps its own attributes; the last one's colour the face.
                ++out.unevenTriangles;
                for (int c = 0; c < 3; ++c) {
                    const std::string fk = keys.face(part, *corner[c], src[c]);
                    auto it = byFace.find(fk);
                    out.indices.push_back(it != byFace.end() ? it->second
                                                             : make(part, *corner[c], src[c], fk));
                }
                continue;
            }
            // The corner that carries the face: one that already does for another face; else
            // one whose place has no vertex yet, so the new vertex serves both; else the last.
            // Turning the triangle to put it last keeps the winding.
            int carrier = -1;
            std::uint32_t carrierIndex = 0;
            for (int c = 0; c < 3 && carrier < 0; ++c) {
                auto it = byFace.find(keys.face(part, *corner[c], src[c]));
                if (it != byFace.end()) {
                    carrier = c;
                    carrierIndex = it->second;
                }
            }
            // No vertex carries this face yet, so one must be made. If all three places are
            // already taken, the last corner gets a second vertex at its place.
            if (carrier < 0) {
                carrier = 2;
                for (int c = 0; c < 3; ++c) {
                    if (byPlace.find(keys.where(part, *corner[c])) == byPlace.end()) {
                        carrier = c;
                        break;
                    }
                }
                carrierIndex = make(part, *corner[carrier], src[carrier],
                                    keys.face(part, *corner[carrier], src[carrier]));
            }
            // Emits the two corners after the carrier in cyclic order. A one-coloured flat quad
            // ABC, ACD in an empty mesh gives 1 2 0 and then 2 3 0: A carries both faces, and four
            // vertices serve six corners.
            for (int step = 1; step <= 2; ++step) {
                const int c = (carrier + step) % 3;
                auto it = byPlace.find(keys.where(part, *corner[c]));
                out.indices.push_back(
                    it != byPlace.end()
                        ? it->second
                        : make(part, *corner[c], src[c], keys.face(part, *corner[c], src[c])));
            }
            out.indices.push_back(carrierIndex);
        }
    }
    // Has to come last: it measures the finished triangles through `sources` and sets the level
    // tables from their total.
    sortLargestFirst(model, out);
    return out;
}

int FlatMesh::levelFor(float leastArea) const {
    int level = 0;
    // levelArea never falls as k rises, so the last match is the coarsest: with areas 0, 1, 16 and
    // 256, a leastArea of 20 gives level 2. An empty mesh has no indices at any level and stays at
    // 0.
    for (int k = 1; k < kLevels; ++k) {
        if (levelArea[k] <= leastArea && levelIndices[k] > 0)
            level = k;
    }
    return level;
}

}  // namespace eng
