// The river's small life and the pick-ups: the koi (four skins), the fly the frog catches, the
// glowing firefly, and the gem.
#include <algorithm>
#include <cmath>

#include "content/model_builder.h"

namespace lily::content::detail {

namespace {

constexpr float kTau = 6.2831853f;

// Koi: about 0.6 units long, a tapered body, a dorsal fin, pectoral fins and a wagging tail; the
// patches make the four skins read differently from above.
BuiltModel koi() {
    enum { kBase, kPatch, kFin, kEye };
    MeshBuilder b;
    b.part("body", -1, glm::vec3(0.0f));
    const float w = 0.07f, h = 0.06f;
    b.hexa({glm::vec3(-w * 0.6f, -h, -0.12f), glm::vec3(w * 0.6f, -h, -0.12f),
            glm::vec3(w, -h * 0.9f, 0.12f), glm::vec3(-w, -h * 0.9f, 0.12f),
            glm::vec3(-w * 0.5f, h, -0.12f), glm::vec3(w * 0.5f, h, -0.12f),
            glm::vec3(w * 0.9f, h, 0.12f), glm::vec3(-w * 0.9f, h, 0.12f)},
           kBase);
    b.hexa({glm::vec3(-w, -h * 0.9f, 0.12f), glm::vec3(w, -h * 0.9f, 0.12f),
            glm::vec3(w * 0.4f, -h * 0.4f, 0.27f), glm::vec3(-w * 0.4f, -h * 0.4f, 0.27f),
            glm::vec3(-w * 0.9f, h, 0.12f), glm::vec3(w * 0.9f, h, 0.12f),
            glm::vec3(w * 0.35f, h * 0.3f, 0.27f), glm::vec3(-w * 0.35f, h * 0.3f, 0.27f)},
           kBase);
    b.hexa({glm::vec3(-w * 0.6f, -h, -0.12f), glm::vec3(w * 0.6f, -h, -0.12f),
            glm::vec3(w * 0.15f, -h * 0.3f, -0.24f), glm::vec3(-w * 0.15f, -h * 0.3f, -0.24f),
            glm::vec3(-w * 0.5f, h, -0.12f), glm::vec3(w * 0.5f, h, -0.12f),
            glm::vec3(w * 0.12f, h * 0.3f, -0.24f), glm::vec3(-w * 0.12f, h * 0.3f, -0.24f)},
           kBase);
    // Patches on the back (raised a touch).
    b.box(glm::vec3(0.0f, h + 0.004f, 0.05f), glm::vec3(w * 0.6f, 0.006f, 0.06f), kPatch);
    b.box(glm::vec3(w * 0.2f, h + 0.004f, -0.08f), glm::vec3(w * 0.35f, 0.006f, 0.035f), kPatch);
    b.box(glm::vec3(0.0f, h * 0.3f + 0.004f, 0.22f), glm::vec3(w * 0.3f, 0.006f, 0.03f), kPatch);
    // Dorsal fin.
    b.hexa({glm::vec3(-0.004f, h, -0.08f), glm::vec3(0.004f, h, -0.08f),
            glm::vec3(0.004f, h, 0.08f), glm::vec3(-0.004f, h, 0.08f),
            glm::vec3(-0.004f, h + 0.05f, -0.1f), glm::vec3(0.004f, h + 0.05f, -0.1f),
            glm::vec3(0.004f, h + 0.03f, 0.04f), glm::vec3(-0.004f, h + 0.03f, 0.04f)},
           kFin);
    for (float side : {-1.0f, 1.0f}) {
        b.push(translate(glm::vec3(side * w, -h * 0.6f, 0.1f)) * rotateZ(side * -30.0f) *
               rotateY(side * 30.0f));
        b.box(glm::vec3(side * 0.04f, 0.0f, 0.0f), glm::vec3(0.04f, 0.003f, 0.025f), kFin);
        b.pop();
        b.box(glm::vec3(side * w * 0.6f, h * 0.35f, 0.22f), glm::vec3(0.012f), kEye);
    }
    b.part("tail", 0, glm::vec3(0.0f, 0.0f, -0.24f));
    b.hexa({glm::vec3(-0.004f, -0.02f, -0.23f), glm::vec3(0.004f, -0.02f, -0.23f),
            glm::vec3(0.004f, -0.09f, -0.36f), glm::vec3(-0.004f, -0.09f, -0.36f),
            glm::vec3(-0.004f, 0.02f, -0.23f), glm::vec3(0.004f, 0.02f, -0.23f),
            glm::vec3(0.004f, 0.09f, -0.36f), glm::vec3(-0.004f, 0.09f, -0.36f)},
           kFin);
    // Four skins, as the game's koi atlas has: orange and white, red and white, gold, and black
    // with orange and white.
    return b.finish("Koi", {"base", "patch", "fin", "eye"},
                    {{rgb(0xff8a1a), rgb(0xfff4e6), rgb(0xffc08a), rgb(0x141414)},
                     {rgb(0xfff4e6), rgb(0xe0202a), rgb(0xffd8d8), rgb(0x141414)},
                     {rgb(0xffc82a), rgb(0xfff08a), rgb(0xffe6a0), rgb(0x141414)},
                     {rgb(0x222226), rgb(0xff7a1a), rgb(0xf2f2f2), rgb(0xe8e8e8)}});
}

// Fly: a dark body with red eyes and two pale wings on their own parts so they can beat. Larger
// than life (0.16 units) so it can be seen and tapped at on a phone.
BuiltModel flyLike(bool firefly) {
    enum { kBody, kEye, kWing, kGlow };
    MeshBuilder b;
    b.part("body", -1, glm::vec3(0.0f));
    b.box(glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.03f, 0.028f, 0.04f), kBody);
    b.box(glm::vec3(0.0f, 0.0f, 0.05f), glm::vec3(0.025f, 0.024f, 0.018f), kBody);
    for (float side : {-1.0f, 1.0f})
        b.box(glm::vec3(side * 0.022f, 0.006f, 0.062f), glm::vec3(0.014f), kEye);
    // Abdomen: a firefly's glows.
    b.taper(glm::vec3(0.0f, 0.0f, -0.055f), glm::vec3(0.026f, 0.024f, 0.03f), glm::vec2(0.6f, 0.6f),
            glm::vec3(0.0f), firefly ? kGlow : kBody);
    b.part("wing_l", 0, glm::vec3(-0.02f, 0.028f, 0.0f));
    b.push(translate(glm::vec3(-0.02f, 0.028f, 0.0f)) * rotateY(-20.0f));
    b.taper(glm::vec3(-0.05f, 0.0f, -0.01f), glm::vec3(0.05f, 0.003f, 0.022f),
            glm::vec2(1.0f, 1.0f), glm::vec3(0.0f), kWing);
    b.pop();
    b.part("wing_r", 0, glm::vec3(0.02f, 0.028f, 0.0f));
    b.push(translate(glm::vec3(0.02f, 0.028f, 0.0f)) * rotateY(20.0f));
    b.taper(glm::vec3(0.05f, 0.0f, -0.01f), glm::vec3(0.05f, 0.003f, 0.022f), glm::vec2(1.0f, 1.0f),
            glm::vec3(0.0f), kWing);
    b.pop();
    BuiltModel m = firefly
                       ? b.finish("Firefly", {"body", "eye", "wing", "glow"},
                                  {{rgb(0x3a3020), rgb(0x202020), rgb(0xfff8c0), rgb(0xdfff3a)}})
                       : b.finish("Fly", {"body", "eye", "wing", "glow"},
                                  {{rgb(0x2a2a30), rgb(0xe02a2a), rgb(0xd8f0ff), rgb(0xffffff)}});
    m.shape.glows = firefly;
    return m;
}

// Gem: a cut jewel, crown over pavilion, eight facets; magenta so it never reads as water.
BuiltModel gem() {
    enum { kFacetA, kFacetB, kTable };
    MeshBuilder b;
    b.part("gem", -1, glm::vec3(0.0f, 0.18f, 0.0f));
    constexpr int kSides = 8;
    const float r = 0.12f, girdle = 0.2f, crown = 0.07f, table = 0.07f;
    const glm::vec3 apex(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < kSides; ++i) {
        const float a0 = kTau * static_cast<float>(i) / kSides,
                    a1 = kTau * static_cast<float>(i + 1) / kSides;
        const glm::vec3 g0(std::cos(a0) * r, girdle, std::sin(a0) * r),
            g1(std::cos(a1) * r, girdle, std::sin(a1) * r);
        const glm::vec3 t0(std::cos(a0) * table, girdle + crown, std::sin(a0) * table);
        const glm::vec3 t1(std::cos(a1) * table, girdle + crown, std::sin(a1) * table);
        const int slot = i % 2 == 0 ? kFacetA : kFacetB;
        b.tri(apex, g0, g1, slot == kFacetA ? kFacetB : kFacetA);
        b.quad(g0, t0, t1, g1, slot);
        b.tri(glm::vec3(0.0f, girdle + crown, 0.0f), t1, t0, kTable);
    }
    return b.finish("Gem", {"facet_a", "facet_b", "table"},
                    {{rgb(0xff2ab8), rgb(0xb0107a), rgb(0xffa8e6)}});
}

}  // namespace

BuiltModel buildCreature(ModelId id) {
    switch (id) {
        case ModelId::Koi:
            return koi();
        case ModelId::Fly:
            return flyLike(false);
        case ModelId::Firefly:
            return flyLike(true);
        default:
            return gem();
    }
}

void poseCreature(ModelId id, std::string_view state, float t, std::span<glm::mat4> out) {
    if (out.empty())
        return;
    if (id == ModelId::Koi && state == states::kKoiSwim && out.size() >= 2) {
        const float c = std::sin(wrap01(t) * kTau);
        out[0] = rotateY(6.0f * c);
        out[1] = about(glm::vec3(0.0f, 0.0f, -0.24f), rotateY(-30.0f * c));
    } else if ((id == ModelId::Fly || id == ModelId::Firefly) && state == states::kFlyFlap &&
               out.size() >= 3) {
        // Four beats per loop, wings up and down together.
        const float c = std::sin(wrap01(t) * 4.0f * kTau);
        out[1] = about(glm::vec3(-0.02f, 0.028f, 0.0f), rotateZ(-35.0f * c));
        out[2] = about(glm::vec3(0.02f, 0.028f, 0.0f), rotateZ(35.0f * c));
        out[0] = translate(glm::vec3(0.0f, 0.006f * c, 0.0f));
    } else if (id == ModelId::Gem && state == states::kGemCollect) {
        // Collect: the gem pops up, swells and spins faster, then shrinks away by 0.71, where the
        // game hides it.
        const float u = clamp01(t);
        const float spin = 720.0f * u * u;
        const float swell = 1.0f + 0.5f * smooth(0.0f, 0.3f, u);
        const float shrink = 1.0f - smooth(0.45f, 0.71f, u);
        const float s = std::max(swell * shrink, 1e-3f);
        const glm::vec3 pivot(0.0f, 0.18f, 0.0f);
        out[0] = translate(glm::vec3(0.0f, 0.3f * smooth(0.0f, 0.4f, u), 0.0f)) *
                 about(pivot, rotateY(spin) * scale(glm::vec3(s)));
    }
}

}  // namespace lily::content::detail
