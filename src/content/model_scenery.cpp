// The banks and what grows on them, the start area, and the scenery of the river bed.
#include <algorithm>
#include <cmath>

#include "content/model_builder.h"

namespace lily::content::detail {

namespace {

constexpr float kTau = 6.2831853f;

// A lumpy block: a box whose corners are pushed about by a fixed noise, for rocks and foliage.
void lump(MeshBuilder& b, glm::vec3 c, glm::vec3 h, float jitter, std::uint32_t seed, int slot) {
    std::array<glm::vec3, 8> k{};
    for (int i = 0; i < 8; ++i) {
        const float sx = (i == 1 || i == 2 || i == 5 || i == 6) ? 1.0f : -1.0f;
        const float sy = i >= 4 ? 1.0f : -1.0f;
        const float sz = (i == 2 || i == 3 || i == 6 || i == 7) ? 1.0f : -1.0f;
        const auto s = seed * 31u + static_cast<std::uint32_t>(i) * 7u;
        const glm::vec3 j(noise01(s) - 0.5f, noise01(s + 1) - 0.5f, noise01(s + 2) - 0.5f);
        k[static_cast<std::size_t>(i)] = c +
                                         glm::vec3(sx * h.x, sy * h.y, sz * h.z) *
                                             (1.0f + jitter * 0.3f * (i >= 4 ? -1.0f : 0.0f)) +
                                         j * (2.0f * jitter) * h;
    }
    b.hexa(k, slot);
}

enum TreeSlot : int { kBark, kLeaf, kLeafDark, kLeafLight, kBerry };
const std::vector<std::string_view> kTreeSlots{"bark", "leaf", "leaf_dark", "leaf_light", "berry"};
const std::vector<std::vector<glm::vec3>> kTreeSkin{
    {rgb(0x8a5a2e), rgb(0x4fb83a), rgb(0x2f8a30), rgb(0x8ae05a), rgb(0xff4a5a)}};

// A round leafy tree about 3 units tall: a trunk and three stacked clumps of leaves.
BuiltModel treeRound() {
    MeshBuilder b;
    b.part("tree", -1, glm::vec3(0.0f));
    b.prism(glm::vec3(0.0f), 0.16f, 1.4f, 6, kBark, 0.11f);
    b.box(glm::vec3(0.2f, 1.0f, 0.0f), glm::vec3(0.18f, 0.04f, 0.04f), kBark);
    lump(b, glm::vec3(0.0f, 1.7f, 0.0f), glm::vec3(0.85f, 0.5f, 0.8f), 0.15f, 11u, kLeaf);
    lump(b, glm::vec3(0.25f, 2.3f, 0.1f), glm::vec3(0.6f, 0.42f, 0.58f), 0.15f, 12u, kLeafLight);
    lump(b, glm::vec3(-0.35f, 2.05f, -0.2f), glm::vec3(0.5f, 0.38f, 0.5f), 0.15f, 13u, kLeafDark);
    return b.finish("TreeRound", kTreeSlots, kTreeSkin);
}

// A pine: three stacked eight-sided cones, darker so it sits behind the round trees.
BuiltModel treePine() {
    MeshBuilder b;
    b.part("tree", -1, glm::vec3(0.0f));
    b.prism(glm::vec3(0.0f), 0.13f, 0.8f, 6, kBark, 0.1f);
    b.cone(glm::vec3(0.0f, 0.6f, 0.0f), 0.95f, 1.3f, 8, kLeafDark);
    b.cone(glm::vec3(0.0f, 1.3f, 0.0f), 0.75f, 1.1f, 8, kLeaf);
    b.cone(glm::vec3(0.0f, 1.95f, 0.0f), 0.5f, 1.0f, 8, kLeafDark);
    return b.finish("TreePine", kTreeSlots, kTreeSkin);
}

BuiltModel bush(bool large) {
    MeshBuilder b;
    b.part("bush", -1, glm::vec3(0.0f));
    const float s = large ? 1.0f : 0.55f;
    lump(b, glm::vec3(0.0f, 0.35f * s, 0.0f), glm::vec3(0.6f, 0.35f, 0.5f) * s, 0.2f,
         large ? 21u : 31u, kLeaf);
    lump(b, glm::vec3(0.35f * s, 0.55f * s, 0.1f * s), glm::vec3(0.4f, 0.3f, 0.4f) * s, 0.2f,
         large ? 22u : 32u, kLeafLight);
    if (large) {
        lump(b, glm::vec3(-0.4f, 0.45f, -0.15f), glm::vec3(0.42f, 0.32f, 0.4f), 0.2f, 23u,
             kLeafDark);
        lump(b, glm::vec3(0.1f, 0.8f, -0.1f), glm::vec3(0.35f, 0.25f, 0.35f), 0.2f, 24u, kLeaf);
    }
    // A few berries to break up the green.
    for (int i = 0; i < (large ? 4 : 2); ++i) {
        const auto seed = static_cast<std::uint32_t>(i * 5 + (large ? 40 : 60));
        const float a = kTau * noise01(seed);
        b.box(glm::vec3(std::cos(a) * 0.5f * s, (0.4f + 0.3f * noise01(seed + 1)) * s,
                        std::sin(a) * 0.45f * s),
              glm::vec3(0.05f * s + 0.01f), kBerry);
    }
    return b.finish(large ? "BushLarge" : "BushSmall", kTreeSlots, kTreeSkin);
}

// Bank chunk: the left bank, from the water's edge at x = 0 out to x = -6, from z = 0 to one
// chunk length; the right bank is its mirror image. Five terraces of grass, a dirt face down to
// the river bed, and stones at the water line.
BuiltModel bank(bool right) {
    enum { kGrass, kGrassDark, kDirt, kDirtDark, kStone };
    MeshBuilder b;
    b.part("bank", -1, glm::vec3(0.0f));
    if (right)
        b.push(scale(glm::vec3(-1.0f, 1.0f, 1.0f)));
    const float L = units::kBankChunkLength;
    const float bed = -units::kRiverBedDepth;
    constexpr int kSegments = 5;
    const float seg = L / kSegments;
    for (int i = 0; i < kSegments; ++i) {
        const auto seed = static_cast<std::uint32_t>(i * 3 + 100);
        const float z0 = seg * static_cast<float>(i), z1 = z0 + seg;
        const float top = 0.3f + 0.18f * noise01(seed);
        const float edge = -0.35f - 0.3f * noise01(seed + 1);  // where the grass starts, x
        // Grass top, out to the back of the bank.
        b.box(glm::vec3(-3.3f + edge * 0.5f, top - 0.15f, (z0 + z1) * 0.5f),
              glm::vec3(3.0f - edge * 0.25f, 0.15f, seg * 0.5f), i % 2 == 0 ? kGrass : kGrassDark);
        // Dirt face, sloping from the grass edge down into the river to the bed.
        b.hexa({glm::vec3(edge - 0.2f, bed, z0), glm::vec3(0.35f, bed, z0),
                glm::vec3(0.35f, bed, z1), glm::vec3(edge - 0.2f, bed, z1),
                glm::vec3(edge - 0.3f, top - 0.02f, z0), glm::vec3(edge, top - 0.02f, z0),
                glm::vec3(edge, top - 0.02f, z1), glm::vec3(edge - 0.3f, top - 0.02f, z1)},
               i % 2 == 0 ? kDirt : kDirtDark);
    }
    for (int i = 0; i < 8; ++i) {
        const auto seed = static_cast<std::uint32_t>(i * 11 + 700);
        const float z = L * (static_cast<float>(i) + noise01(seed)) / 8.0f;
        const float sz = 0.12f + 0.12f * noise01(seed + 1);
        lump(b, glm::vec3(0.05f + 0.15f * noise01(seed + 2), -0.05f, z),
             glm::vec3(sz, sz * 0.7f, sz * 1.2f), 0.2f, seed, kStone);
    }
    if (right)
        b.pop();
    return b.finish(right ? "BankRight" : "BankLeft",
                    {"grass", "grass_dark", "dirt", "dirt_dark", "stone"},
                    {{rgb(0x6acb3e), rgb(0x58b234), rgb(0x9a6a3a), rgb(0x86582e), rgb(0x9aa0a6)}});
}

// Start area: the wooden jetty the run starts from, across the middle lane just behind the
// first pad row. Its origin is the middle of its front edge on the water line; it reaches back
// along -z.
BuiltModel startArea() {
    enum { kPlank, kPlankDark, kPost, kSign, kSignText, kRope };
    MeshBuilder b;
    b.part("jetty", -1, glm::vec3(0.0f));
    const float halfW = 1.2f, len = 3.0f, deck = 0.18f;
    constexpr int kPlanks = 8;
    for (int i = 0; i < kPlanks; ++i) {
        const float z = -len * (static_cast<float>(i) + 0.5f) / kPlanks;
        b.box(glm::vec3(0.0f, deck, z),
              glm::vec3(halfW + 0.05f * static_cast<float>(i % 2), 0.03f, len / kPlanks * 0.45f),
              i % 2 == 0 ? kPlank : kPlankDark);
    }
    for (float side : {-1.0f, 1.0f}) {
        for (float z : {-0.1f, -len + 0.1f}) {
            const float h = units::kRiverBedDepth + deck + 0.25f;
            b.box(glm::vec3(side * halfW, h * 0.5f - units::kRiverBedDepth, z),
                  glm::vec3(0.08f, h * 0.5f, 0.08f), kPost);
        }
        b.box(glm::vec3(side * halfW, deck + 0.2f, -len * 0.5f),
              glm::vec3(0.03f, 0.025f, len * 0.5f), kRope);
    }
    // Sign on the left side: a post and a board with a green mark of a frog's footprint.
    b.box(glm::vec3(-halfW + 0.2f, deck + 0.45f, -len + 0.3f), glm::vec3(0.04f, 0.45f, 0.04f),
          kPost);
    b.box(glm::vec3(-halfW + 0.2f, deck + 0.85f, -len + 0.3f), glm::vec3(0.35f, 0.2f, 0.03f),
          kSign);
    b.box(glm::vec3(-halfW + 0.2f, deck + 0.85f, -len + 0.34f), glm::vec3(0.12f, 0.1f, 0.01f),
          kSignText);
    // A barrel at the back.
    b.prism(glm::vec3(halfW - 0.35f, deck + 0.03f, -len + 0.35f), 0.2f, 0.45f, 8, kPlankDark);
    b.prism(glm::vec3(halfW - 0.35f, deck + 0.2f, -len + 0.35f), 0.215f, 0.05f, 8, kRope);
    return b.finish("StartArea", {"plank", "plank_dark", "post", "sign", "sign_mark", "rope"},
                    {{rgb(0xc8904e), rgb(0xa8743c), rgb(0x6a4424), rgb(0xe8c88a), rgb(0x4fc24a),
                      rgb(0xd8c08a)}});
}

enum BedSlot : int { kRock, kRockDark, kMoss, kWood, kWoodCut, kWeed, kWeedLight };
const std::vector<std::string_view> kBedSlots{"rock",     "rock_dark", "moss",      "wood",
                                              "wood_cut", "weed",      "weed_light"};
const std::vector<std::vector<glm::vec3>> kBedSkin{{rgb(0x7a8a96), rgb(0x56646e), rgb(0x4f9a5a),
                                                    rgb(0x6a4a2e), rgb(0xc8a070), rgb(0x3aa05a),
                                                    rgb(0x7ad07a)}};

BuiltModel rock(bool large) {
    MeshBuilder b;
    b.part("rock", -1, glm::vec3(0.0f));
    if (large) {
        lump(b, glm::vec3(0.0f, 0.45f, 0.0f), glm::vec3(0.8f, 0.5f, 0.7f), 0.2f, 201u, kRock);
        lump(b, glm::vec3(0.7f, 0.3f, 0.3f), glm::vec3(0.45f, 0.32f, 0.4f), 0.2f, 202u, kRockDark);
        lump(b, glm::vec3(-0.6f, 0.25f, -0.3f), glm::vec3(0.4f, 0.26f, 0.4f), 0.2f, 203u,
             kRockDark);
        lump(b, glm::vec3(0.0f, 0.93f, 0.0f), glm::vec3(0.5f, 0.05f, 0.45f), 0.1f, 204u, kMoss);
    } else {
        lump(b, glm::vec3(0.0f, 0.2f, 0.0f), glm::vec3(0.3f, 0.2f, 0.26f), 0.25f, 211u, kRock);
        lump(b, glm::vec3(0.25f, 0.12f, 0.15f), glm::vec3(0.16f, 0.12f, 0.14f), 0.25f, 212u,
             kRockDark);
    }
    return b.finish(large ? "RockLarge" : "RockSmall", kBedSlots, kBedSkin);
}

// Weed: five strands in three height bands; each band is a part bending on the one below, so
// the sway travels up the strands.
constexpr float kWeedBand = 0.45f;
BuiltModel weed() {
    MeshBuilder b;
    for (int band = 0; band < 3; ++band) {
        b.part(band == 0 ? "weed" : (band == 1 ? "weed_mid" : "weed_top"), band - 1,
               glm::vec3(0.0f, kWeedBand * static_cast<float>(band), 0.0f));
        for (int s = 0; s < 5; ++s) {
            const auto seed = static_cast<std::uint32_t>(s * 9 + 300);
            const float x = (noise01(seed) - 0.5f) * 0.5f, z = (noise01(seed + 1) - 0.5f) * 0.4f;
            const float y0 = kWeedBand * static_cast<float>(band);
            const float w = 0.05f * (1.0f - 0.25f * static_cast<float>(band));
            const float lean = 0.06f * (noise01(seed + 2) - 0.5f);
            b.taper(glm::vec3(x + lean * static_cast<float>(band), y0 + kWeedBand * 0.5f, z),
                    glm::vec3(w, kWeedBand * 0.5f, 0.012f),
                    glm::vec2(band == 2 ? 0.2f : 0.75f, 1.0f), glm::vec3(lean, 0.0f, 0.0f),
                    s % 2 == 0 ? kWeed : kWeedLight);
        }
    }
    return b.finish("Weed", kBedSlots, kBedSkin);
}

// A sunken log lying across the current, with a broken branch and moss on top.
BuiltModel sunkenLog() {
    MeshBuilder b;
    b.part("log", -1, glm::vec3(0.0f));
    b.push(translate(glm::vec3(-1.0f, 0.22f, 0.0f)) * rotateZ(-90.0f));
    b.prism(glm::vec3(0.0f), 0.22f, 2.0f, 7, kWood);
    b.prism(glm::vec3(0.0f, -0.005f, 0.0f), 0.17f, 0.01f, 7, kWoodCut);
    b.prism(glm::vec3(0.0f, 1.995f, 0.0f), 0.17f, 0.01f, 7, kWoodCut);
    b.pop();
    b.push(translate(glm::vec3(0.3f, 0.3f, 0.1f)) * rotateX(50.0f) * rotateZ(-20.0f));
    b.prism(glm::vec3(0.0f), 0.07f, 0.5f, 5, kWood, 0.05f);
    b.pop();
    b.box(glm::vec3(-0.3f, 0.44f, 0.0f), glm::vec3(0.45f, 0.02f, 0.12f), kMoss);
    return b.finish("SunkenLog", kBedSlots, kBedSkin);
}

}  // namespace

BuiltModel buildScenery(ModelId id) {
    switch (id) {
        case ModelId::TreeRound:
            return treeRound();
        case ModelId::TreePine:
            return treePine();
        case ModelId::BushLarge:
            return bush(true);
        case ModelId::BushSmall:
            return bush(false);
        case ModelId::BankLeft:
            return bank(false);
        case ModelId::BankRight:
            return bank(true);
        case ModelId::StartArea:
            return startArea();
        case ModelId::RockSmall:
            return rock(false);
        case ModelId::RockLarge:
            return rock(true);
        case ModelId::Weed:
            return weed();
        default:
            return sunkenLog();
    }
}

void poseScenery(ModelId id, std::string_view state, float t, std::span<glm::mat4> out) {
    if (id == ModelId::Weed && state == states::kWeedSway && out.size() >= 3) {
        const float c = std::sin(wrap01(t) * kTau);
        out[0] = rotateZ(4.0f * c);
        out[1] = about(glm::vec3(0.0f, kWeedBand, 0.0f),
                       rotateZ(8.0f * std::sin(wrap01(t) * kTau - 0.8f)));
        out[2] = about(glm::vec3(0.0f, 2.0f * kWeedBand, 0.0f),
                       rotateZ(12.0f * std::sin(wrap01(t) * kTau - 1.6f)));
    }
}

}  // namespace lily::content::detail
