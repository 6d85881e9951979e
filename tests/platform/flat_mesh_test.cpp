// Flat models as indexed meshes: every triangle keeps its corners and winding, its last corner
// carries its own normal and colour in every skin, and corners shared between faces are shared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/flat_mesh.h"

namespace {

using eng::MeshVertex;
using eng::Vec3;

// One face of a box: two triangles of a quad, corners a b c d counter-clockwise.
void quad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, glm::vec4 color) {
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    for (Vec3 p : {a, b, c, a, c, d}) out.push_back({p, n, color});
}

std::vector<MeshVertex> cube(glm::vec4 color) {
    std::vector<MeshVertex> v;
    const Vec3 p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                       {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    quad(v, p[0], p[3], p[2], p[1], color);  // z = 0
    quad(v, p[4], p[5], p[6], p[7], color);  // z = 1
    quad(v, p[0], p[4], p[7], p[3], color);  // x = 0
    quad(v, p[1], p[2], p[6], p[5], color);  // x = 1
    quad(v, p[0], p[1], p[5], p[4], color);  // y = 0
    quad(v, p[3], p[7], p[6], p[2], color);  // y = 1
    return v;
}

eng::ModelInfo model(std::vector<std::vector<MeshVertex>> parts, int skins = 1) {
    eng::ModelInfo m;
    for (auto& vs : parts) {
        eng::MeshPart part;
        part.vertices = std::move(vs);
        m.parts.push_back(std::move(part));
    }
    std::vector<glm::vec4> base;
    for (const auto& p : m.parts) {
        for (const MeshVertex& v : p.vertices) base.push_back(v.color);
    }
    m.vertexCount = base.size();
    for (int k = 0; k < skins; ++k) {
        std::vector<glm::vec4> colors = base;
        // Each further skin tells the faces apart by colour: vertex i's triangle's number.
        for (std::size_t i = 0; k > 0 && i < colors.size(); ++i)
            colors[i] = glm::vec4(static_cast<float>(i / 3 % 7) / 7.0f, 0, 0, 1);
        m.skins.push_back(colors);
    }
    return m;
}

struct MeshCase {
    const char* name;
    eng::ModelInfo model;
    std::size_t mostVertices;  // what sharing should bring it down to at worst
    std::size_t uneven;
};

class FlatMeshes : public ::testing::TestWithParam<int> {};

std::vector<MeshCase> cases() {
    std::vector<MeshCase> out;
    out.push_back({"Cube", model({cube({0.2f, 0.6f, 0.3f, 1})}), 12, 0});
    // Two parts at the same places: a vertex never serves a part it is not in.
    out.push_back({"TwoPartsOverlap", model({cube({1, 0, 0, 1}), cube({0, 0, 1, 1})}), 24, 0});
    // A second skin that paints each triangle its own colour: no two faces share a carrier.
    out.push_back({"SkinsTellFacesApart", model({cube({1, 1, 1, 1})}, 2), 16, 0});
    std::vector<MeshVertex> smooth = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0, 1}},
                                      {{1, 0, 0}, {1, 0, 0}, {0, 1, 0, 1}},
                                      {{0, 0, 1}, {0, 0, 1}, {0, 0, 1, 1}}};
    out.push_back({"UnevenTriangle", model({smooth}), 3, 1});
    return out;
}

TEST_P(FlatMeshes, EveryFaceKeepsItsCornersAndItsLastCornerCarriesIt) {
    const MeshCase c = cases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    const eng::FlatMesh mesh = eng::indexFlat(c.model);
    ASSERT_EQ(mesh.indices.size(), c.model.vertexCount);
    EXPECT_EQ(mesh.unevenTriangles, c.uneven);
    EXPECT_LE(mesh.sources.size(), c.mostVertices);
    // The model's vertices counting through the parts, and the part of each.
    std::vector<const MeshVertex*> src;
    std::vector<std::size_t> partOf;
    for (std::size_t p = 0; p < c.model.parts.size(); ++p) {
        for (const MeshVertex& v : c.model.parts[p].vertices) {
            src.push_back(&v);
            partOf.push_back(p);
        }
    }
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t* tri = &mesh.indices[t];
        for (int k = 0; k < 3; ++k) ASSERT_LT(tri[k], mesh.sources.size());
        // The same corners in the same turn, starting anywhere.
        int shift = -1;
        for (int s = 0; s < 3; ++s) {
            bool all = true;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t got = mesh.sources[tri[(k + s) % 3]];
                all = all && src[got]->position == src[t + static_cast<std::size_t>(k)]->position &&
                      partOf[got] == partOf[t];
            }
            if (all)
                shift = s;
        }
        EXPECT_GE(shift, 0) << "triangle " << t / 3 << " lost a corner or its winding";
        if (c.uneven > 0)
            continue;
        // The carrier has the face's normal and its colour in every skin.
        const std::uint32_t carrier = mesh.sources[tri[2]];
        EXPECT_EQ(src[carrier]->normal, src[t]->normal) << "triangle " << t / 3;
        for (const auto& skin : c.model.skins)
            EXPECT_EQ(skin[carrier], skin[t]) << "triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, FlatMeshes, ::testing::Range(0, 4));

}  // namespace

namespace {

// A big quad with a small triangle on it (a detail): the levels leave out the small one first,
// and no level leaves out a triangle its area does not allow.
TEST(FlatMeshLevels, SmallTrianglesGoFirstAndOnlyBelowTheirLevelsArea) {
    std::vector<MeshVertex> v;
    quad(v, {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 1, 0, 1});
    for (Vec3 p : {Vec3(0.4f, 0.01f, 0.4f), Vec3(0.4f, 0.01f, 0.41f), Vec3(0.41f, 0.01f, 0.4f)})
        v.push_back({p, {0, 1, 0}, {1, 0, 0, 1}});
    const eng::ModelInfo m = model({v});
    const eng::FlatMesh mesh = eng::indexFlat(m);
    ASSERT_EQ(mesh.levelIndices[0], 9u);
    // The detail is last in the list, so every level but the first may stop before it.
    const std::uint32_t last = mesh.sources[mesh.indices[8]];
    EXPECT_EQ(m.skins[0][last], glm::vec4(1, 0, 0, 1));
    for (int k = 1; k < eng::FlatMesh::kLevels; ++k) {
        EXPECT_LE(mesh.levelIndices[k], mesh.levelIndices[k - 1]) << "level " << k;
        EXPECT_GE(mesh.levelIndices[k], 6u) << "level " << k << " left out half the quad";
    }
    EXPECT_EQ(mesh.levelIndices[eng::FlatMesh::kLevels - 1], 6u);
    // What a threshold allows: none (all drawn), below the detail's area, and above it.
    const float detail = 0.5f * 0.01f * 0.01f;
    EXPECT_EQ(mesh.levelFor(0.0f), 0);
    EXPECT_EQ(mesh.levelIndices[mesh.levelFor(detail * 0.5f)], 9u);
    EXPECT_EQ(mesh.levelIndices[mesh.levelFor(1.0f)], 6u);
}

}  // namespace
