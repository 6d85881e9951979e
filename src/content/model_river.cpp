// The river's own pieces: the lily pad the frog lands on, the whirlpool that takes it under, the
// bubble wall that brings it back up, and the water plants along the banks.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/model_builder.h"

namespace lily::content::detail {

namespace {

constexpr float kPi = 3.14159265f;

// Lily pad: a 14-sided disc with the notch cut out towards -z (the stem side), a darker rim, a
// raised pale centre and veins so it reads as a leaf even from above.
BuiltModel lilyPad() {
    enum { kTop, kRim, kVein, kUnder };
    MeshBuilder b;
    b.part("pad", -1, glm::vec3(0.0f));
    const float r = units::kLilyPadDiameter * 0.5f;
    const float h = units::kPadTopHeight;
    constexpr int kSides = 14;
    const float notch = glm::radians(22.0f);  // half-angle of the notch
    const float start = -kPi * 0.5f + notch;  // the notch is centred on -z
    const float span = 2.0f * kPi - 2.0f * notch;
    const glm::vec3 c(0.0f, h, 0.0f);
    const glm::vec3 cb(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < kSides; ++i) {
        const float a0 = start + span * static_cast<float>(i) / kSides;
        const float a1 = start + span * static_cast<float>(i + 1) / kSides;
        const glm::vec3 d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
        const glm::vec3 t0 = c + d0 * r, t1 = c + d1 * r;
        const glm::vec3 b0 = cb + d0 * (r * 0.96f), b1 = cb + d1 * (r * 0.96f);
        b.tri(c, t1, t0, kTop);
        b.tri(cb, b0, b1, kUnder);
        b.quad(b0, t0, t1, b1, kRim);
    }
    // Notch walls.
    const glm::vec3 dS(std::cos(start), 0.0f, std::sin(start));
    const glm::vec3 dE(std::cos(start + span), 0.0f, std::sin(start + span));
    b.quad(cb, c, c + dS * r, cb + dS * (r * 0.96f), kRim);
    b.quad(cb + dE * (r * 0.96f), c + dE * r, c, cb, kRim);
    // Veins from the centre out, and a pale raised heart.
    for (int i = 0; i < 5; ++i) {
        const float a = start + span * (static_cast<float>(i) + 0.5f) / 5.0f;
        b.push(translate(glm::vec3(0.0f, h + 0.004f, 0.0f)) * rotateY(-glm::degrees(a)));
        b.box(glm::vec3(r * 0.45f, 0.0f, 0.0f), glm::vec3(r * 0.4f, 0.004f, 0.008f), kVein);
        b.pop();
    }
    b.prism(glm::vec3(0.0f, h, 0.0f), 0.05f, 0.01f, 6, kVein);
    return b.finish("LilyPad", {"top", "rim", "vein", "under"},
                    {{rgb(0x4fc24a), rgb(0x2e8a34), rgb(0x9ae870), rgb(0x23702a)}});
}

// Whirlpool: a shallow funnel of rings whose colour follows three spiral arms, so the spin reads
// even on a still frame. Radius a little over a pad's so it is never mistaken for one.
BuiltModel whirlpool() {
    enum { kDeep, kMid, kFoam, kEye };
    MeshBuilder b;
    b.part("swirl", -1, glm::vec3(0.0f));
    constexpr int kRings = 6, kSectors = 18, kArms = 3;
    const float R = 0.6f, depth = 0.18f;
    auto at = [&](int ring, int sector) {
        const float rr = R * static_cast<float>(ring) / kRings;
        const float a = 2.0f * kPi * static_cast<float>(sector) / kSectors;
        const float fr = static_cast<float>(ring) / kRings;
        return glm::vec3(std::cos(a) * rr, 0.02f - depth * (1.0f - fr) * (1.0f - fr),
                         std::sin(a) * rr);
    };
    for (int ring = 0; ring < kRings; ++ring) {
        for (int s = 0; s < kSectors; ++s) {
            // Arm index: angle plus a twist that grows with the radius makes the spiral.
            const float arm =
                static_cast<float>(s) * kArms / kSectors + static_cast<float>(ring) * 0.17f;
            const int stripe = static_cast<int>(std::floor(arm * 2.0f)) % 2;
            const int slot =
                ring == 0 ? kEye : (stripe == 0 ? (ring == kRings - 1 ? kFoam : kMid) : kDeep);
            const glm::vec3 a0 = at(ring, s), a1 = at(ring, s + 1), c0 = at(ring + 1, s),
                            c1 = at(ring + 1, s + 1);
            if (ring == 0) {
                b.tri(a0, c1, c0, slot);
            } else {
                b.quad(a0, a1, c1, c0, slot);
            }
        }
    }
    // Foam flecks riding the arms.
    for (int i = 0; i < kArms; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kArms;
        const glm::vec3 p(std::cos(a) * R * 0.8f, 0.03f, std::sin(a) * R * 0.8f);
        b.push(translate(p) * rotateY(-glm::degrees(a) - 60.0f));
        b.box(glm::vec3(0.0f), glm::vec3(0.08f, 0.01f, 0.025f), kFoam);
        b.pop();
    }
    return b.finish("Whirlpool", {"deep", "mid", "foam", "eye"},
                    {{rgb(0x1f5fa8), rgb(0x5ab8e8), rgb(0xeaf8ff), rgb(0x0c2a55)}});
}

// Bubble wall: a curtain of bubbles across the whole river, in three layers that rise at
// different speeds. Round, bright and in the way: the frog swims into it to surface.
BuiltModel bubbleWall() {
    enum { kBubble, kShine, kBase };
    MeshBuilder b;
    const float halfW = units::kRiverHalfWidth - 0.2f;
    const float height = 2.4f;
    b.part("curtain", -1, glm::vec3(0.0f));
    // A faint seam of foam along the river bed where the bubbles come from.
    b.box(glm::vec3(0.0f, 0.03f, 0.0f), glm::vec3(halfW, 0.03f, 0.06f), kBase);
    for (int layer = 0; layer < 3; ++layer) {
        b.part("layer" + std::to_string(layer), 0, glm::vec3(0.0f));
        // Bubbles stand in staggered columns across the river, one per column in each layer at
        // its own height band, so the curtain reads as a wall from the frog's side.
        constexpr int kPerLayer = 9;
        for (int i = 0; i < kPerLayer; ++i) {
            const auto seed = static_cast<std::uint32_t>(layer * 101 + i * 7 + 3);
            const float x = -halfW + 2.0f * halfW *
                                         (static_cast<float>(i) + 0.3f + 0.4f * noise01(seed)) /
                                         kPerLayer;
            const float band = static_cast<float>((layer + i) % 3);
            const float y =
                0.3f + (height - 0.5f) * (band + 0.2f + 0.6f * noise01(seed + 1)) / 3.0f;
            const float z =
                (noise01(seed + 2) - 0.5f) * 0.2f + (static_cast<float>(layer) - 1.0f) * 0.08f;
            const float r = 0.14f + 0.12f * noise01(seed + 3);
            b.ball(glm::vec3(x, y, z), glm::vec3(r), kBubble);
            // A glint on the side the camera sees (it follows the frog from behind, from -z).
            const glm::vec3 g(x - r * 0.3f, y + r * 0.3f, z - r * 0.62f);
            b.quad(g + glm::vec3(r * 0.12f, -r * 0.12f, 0.0f),
                   g + glm::vec3(-r * 0.12f, -r * 0.12f, 0.0f),
                   g + glm::vec3(-r * 0.12f, r * 0.12f, 0.0f),
                   g + glm::vec3(r * 0.12f, r * 0.12f, 0.0f), kShine);
        }
    }
    return b.finish("BubbleWall", {"bubble", "shine", "base"},
                    {{rgb(0x9ee6ff), rgb(0xffffff), rgb(0xd8f4ff)}});
}

enum PlantSlot : int { kLeaf, kLeafDark, kStem, kPetal, kHeart };
const std::vector<std::string_view> kPlantSlots{"leaf", "leaf_dark", "stem", "petal", "heart"};
const std::vector<std::vector<glm::vec3>> kPlantSkin{
    {rgb(0x58c23e), rgb(0x2f8a2e), rgb(0x8a6a2a), rgb(0xff8ac8), rgb(0xffd23a)}};

// Reeds: a clump of tall blades, some with a brown cattail head.
BuiltModel reeds() {
    MeshBuilder b;
    b.part("clump", -1, glm::vec3(0.0f));
    for (int i = 0; i < 7; ++i) {
        const auto seed = static_cast<std::uint32_t>(i * 17 + 5);
        const float x = (noise01(seed) - 0.5f) * 0.35f, z = (noise01(seed + 1) - 0.5f) * 0.35f;
        const float h = 0.6f + 0.5f * noise01(seed + 2);
        b.push(translate(glm::vec3(x, 0.0f, z)) * rotateZ((noise01(seed + 3) - 0.5f) * 16.0f) *
               rotateY(noise01(seed + 4) * 180.0f));
        b.taper(glm::vec3(0.0f, h * 0.5f, 0.0f), glm::vec3(0.02f, h * 0.5f, 0.012f),
                glm::vec2(0.3f, 0.5f), glm::vec3(0.0f), i % 2 == 0 ? kLeaf : kLeafDark);
        if (i % 3 == 0)
            b.box(glm::vec3(0.0f, h * 0.85f, 0.0f), glm::vec3(0.025f, 0.07f, 0.025f), kStem);
        b.pop();
    }
    return b.finish("PlantReeds", kPlantSlots, kPlantSkin);
}

// Frond: big floating leaves close to the bank, larger than a pad and unnotched.
BuiltModel frond() {
    MeshBuilder b;
    b.part("leaves", -1, glm::vec3(0.0f));
    for (int i = 0; i < 3; ++i) {
        const auto seed = static_cast<std::uint32_t>(i * 31 + 9);
        const float a = static_cast<float>(i) * 120.0f + noise01(seed) * 30.0f;
        b.push(rotateY(a) * translate(glm::vec3(0.35f, 0.0f, 0.0f)) * rotateZ(-8.0f));
        b.taper(glm::vec3(0.0f, 0.015f, 0.0f), glm::vec3(0.38f, 0.015f, 0.16f),
                glm::vec2(0.92f, 0.85f), glm::vec3(0.0f), i == 1 ? kLeafDark : kLeaf);
        b.box(glm::vec3(0.0f, 0.032f, 0.0f), glm::vec3(0.34f, 0.004f, 0.01f), kStem);
        b.pop();
    }
    return b.finish("PlantFrond", kPlantSlots, kPlantSkin);
}

// Grass: low tufts of small blades, the cover along the water's edge.
BuiltModel grass() {
    MeshBuilder b;
    b.part("tuft", -1, glm::vec3(0.0f));
    for (int i = 0; i < 9; ++i) {
        const auto seed = static_cast<std::uint32_t>(i * 13 + 77);
        const float a = static_cast<float>(i) * 40.0f;
        const float h = 0.15f + 0.15f * noise01(seed);
        b.push(rotateY(a) * translate(glm::vec3(0.06f + 0.06f * noise01(seed + 1), 0.0f, 0.0f)) *
               rotateZ(-20.0f));
        b.spike(glm::vec3(0.0f), glm::vec2(0.02f, 0.012f), glm::vec3(0.0f, h, 0.0f),
                i % 2 == 0 ? kLeaf : kLeafDark);
        b.pop();
    }
    return b.finish("PlantGrass", kPlantSlots, kPlantSkin);
}

// Flower: a pink water lily on a small pad.
BuiltModel flower() {
    MeshBuilder b;
    b.part("flower", -1, glm::vec3(0.0f));
    b.prism(glm::vec3(0.0f), 0.22f, 0.02f, 8, kLeaf);
    for (int i = 0; i < 6; ++i) {
        b.push(translate(glm::vec3(0.0f, 0.02f, 0.0f)) * rotateY(60.0f * static_cast<float>(i)) *
               rotateZ(-35.0f));
        b.spike(glm::vec3(0.05f, 0.0f, 0.0f), glm::vec2(0.03f, 0.03f),
                glm::vec3(0.06f, 0.14f, 0.0f), kPetal);
        b.pop();
    }
    b.prism(glm::vec3(0.0f, 0.02f, 0.0f), 0.035f, 0.05f, 6, kHeart);
    return b.finish("PlantFlower", kPlantSlots, kPlantSkin);
}

// Bulb: a round water plant with a few leaves and a bud on a stalk.
BuiltModel bulb() {
    MeshBuilder b;
    b.part("bulb", -1, glm::vec3(0.0f));
    b.ball(glm::vec3(0.0f, 0.08f, 0.0f), glm::vec3(0.12f, 0.1f, 0.12f), kLeafDark);
    for (int i = 0; i < 4; ++i) {
        b.push(rotateY(90.0f * static_cast<float>(i) + 45.0f) * rotateZ(-50.0f));
        b.taper(glm::vec3(0.0f, 0.18f, 0.0f), glm::vec3(0.04f, 0.12f, 0.015f),
                glm::vec2(0.2f, 0.6f), glm::vec3(0.0f), kLeaf);
        b.pop();
    }
    b.box(glm::vec3(0.0f, 0.3f, 0.0f), glm::vec3(0.012f, 0.12f, 0.012f), kStem);
    b.ball(glm::vec3(0.0f, 0.44f, 0.0f), glm::vec3(0.045f, 0.06f, 0.045f), kPetal);
    return b.finish("PlantBulb", kPlantSlots, kPlantSkin);
}

}  // namespace

BuiltModel buildRiver(ModelId id) {
    switch (id) {
        case ModelId::LilyPad:
            return lilyPad();
        case ModelId::Whirlpool:
            return whirlpool();
        case ModelId::BubbleWall:
            return bubbleWall();
        case ModelId::PlantReeds:
            return reeds();
        case ModelId::PlantFrond:
            return frond();
        case ModelId::PlantGrass:
            return grass();
        case ModelId::PlantFlower:
            return flower();
        default:
            return bulb();
    }
}

void poseRiver(ModelId id, std::string_view state, float t, std::span<glm::mat4> out) {
    if (out.empty())
        return;
    if (id == ModelId::LilyPad && state == states::kPadBounce) {
        // The pad dips under the frog's landing and springs back with a damped wobble.
        const float u = clamp01(t);
        const float wob = std::exp(-4.0f * u) * std::sin(u * 3.0f * 2.0f * kPi + kPi);
        out[0] = translate(glm::vec3(0.0f, 0.06f * wob, 0.0f)) *
                 scale(glm::vec3(1.0f + 0.05f * wob, 1.0f, 1.0f + 0.05f * wob));
    } else if (id == ModelId::Whirlpool && state == states::kWhirlpoolSpin) {
        out[0] = rotateY(-360.0f * wrap01(t));
    } else if (id == ModelId::BubbleWall && state == states::kBubblesRise && out.size() >= 4) {
        // Each layer drifts up and sways; the drift loops so the curtain never runs out.
        for (std::size_t layer = 1; layer < 4; ++layer) {
            // Whole cycles per loop (1, 2, 1) keep the loop seamless.
            const float phase =
                wrap01(t * static_cast<float>(1 + layer % 2) + 0.33f * static_cast<float>(layer));
            const float sway = 0.05f * std::sin((phase + static_cast<float>(layer)) * 2.0f * kPi);
            out[layer] = translate(glm::vec3(sway, 0.25f * std::sin(phase * 2.0f * kPi), 0.0f));
        }
    }
}

}  // namespace lily::content::detail
