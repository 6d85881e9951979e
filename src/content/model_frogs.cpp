// The four frogs, their tongue and the twelve accessories. Each frog has its own build (not just
// its own colours) so the player can tell them apart at a glance on the selection screen and in
// the river: Daz is the round classic, Davo the long flat swimmer, Rerir the tall upright one with
// big eyes, O'Rerir the wide old bullfrog with a throat sac and warts.
#include <algorithm>
#include <cmath>

#include "content/model_builder.h"
#include "shared/frogs.h"

namespace lily::content::detail {

namespace {

// Material slots of a frog's body, the same for all four so a skin is one table row.
enum FrogSlot : int { kSkin, kBelly, kPattern, kEye, kPupil, kMouth, kFeet, kFrogSlotCount };

// Part indices, shared by every frog so the poses are written once.
enum FrogPart : int {
    kBody,
    kHead,
    kArmL,
    kArmR,
    kThighL,
    kThighR,
    kFootL,
    kFootR,
    kFrogPartCount
};

enum class Pattern { Spots, Stripe, Cheeks, Warts };

// A frog's build, in model units (origin on the ground under the belly, +z forward).
struct FrogShape {
    float rumpZ, shoulderZ, snoutZ;
    float bodyHalfW, frontHalfW;  // body width at the rump and at the shoulders
    float bodyBottomY, bodyTopRearY, bodyTopFrontY;
    float headHalfW, snoutHalfW;
    float headBottomY, headTopY;
    float eyeSize, eyeX, eyeZ;  // eyeball half size, its centre's |x| and z
    float legThick, footLen, footHalfW;
    Pattern pattern;
    bool throatSac;
};

// Daz: the reference frog, 0.5 units from snout to rump, round and friendly.
constexpr FrogShape kDaz{-0.22f, 0.08f,  0.27f,  0.15f, 0.12f,          0.03f,  0.19f,
                         0.25f,  0.13f,  0.085f, 0.14f, 0.30f,          0.045f, 0.085f,
                         0.15f,  0.035f, 0.10f,  0.04f, Pattern::Spots, false};
// Davo: longer, flatter and narrower, pointed snout and big webbed feet for swimming.
constexpr FrogShape kDavo{-0.30f, 0.08f, 0.33f,  0.12f, 0.10f,           0.03f,  0.15f,
                          0.19f,  0.10f, 0.045f, 0.11f, 0.235f,          0.038f, 0.07f,
                          0.17f,  0.03f, 0.15f,  0.06f, Pattern::Stripe, false};
// Rerir: tall and upright, a round belly and the biggest eyes.
constexpr FrogShape kRerir{-0.19f, 0.06f,  0.23f,  0.15f,  0.14f,           0.04f,  0.25f,
                           0.36f,  0.125f, 0.09f,  0.22f,  0.38f,           0.058f, 0.085f,
                           0.13f,  0.032f, 0.085f, 0.035f, Pattern::Cheeks, false};
// O'Rerir: the heavy old bullfrog, widest of all, a wide flat head and small eyes.
constexpr FrogShape kORerir{-0.26f, 0.10f,  0.33f, 0.20f, 0.17f,          0.03f, 0.22f,
                            0.25f,  0.18f,  0.13f, 0.12f, 0.29f,          0.04f, 0.12f,
                            0.19f,  0.045f, 0.13f, 0.05f, Pattern::Warts, true};

const FrogShape& shapeOf(int frog) {
    switch (frog) {
        case 1:
            return kDavo;
        case 2:
            return kRerir;
        case 3:
            return kORerir;
        default:
            return kDaz;
    }
}

// Skins in store order: the free one first, then the two sold ones (Daz red and blue, Davo yellow
// and black, Rerir red and green, O'Rerir blue and brown). Rows: skin, belly, pattern, eye, pupil,
// mouth, feet.
std::vector<std::vector<glm::vec3>> frogSkins(int frog) {
    auto row = [](int skin, int belly, int pattern, int eye, int feet) {
        return std::vector<glm::vec3>{rgb(skin),     rgb(belly),    rgb(pattern), rgb(eye),
                                      rgb(0x161616), rgb(0x6e1f33), rgb(feet)};
    };
    switch (frog) {
        case 1:
            return {row(0x2fbf9a, 0xe6ffe0, 0x0f6b57, 0xff7a1a, 0x7af0c8),
                    row(0xffd22e, 0xfff6cc, 0x232323, 0x2a2a2a, 0xff9a1a),
                    row(0x2c2c38, 0x70707e, 0x33ffc0, 0xff3a3a, 0x4c4c5c)};
        case 2:
            // The fourth row is his camouflage: the murky green-blue of the river and its pads,
            // so he all but vanishes against the water.
            return {row(0x8ad63a, 0xfff0bb, 0x4f9a24, 0xff4a1a, 0xff8a1a),
                    row(0xd8362f, 0xffd6bd, 0x861a1a, 0xffe23a, 0xffc03a),
                    row(0x1f9a4a, 0xd2ffb4, 0x0d5a2a, 0xffd23a, 0x5ad07a),
                    row(0x2f6a5e, 0x4f8a72, 0x1d4a3c, 0x5a7a4a, 0x3a7060)};
        case 3:
            return {row(0x7a9a3a, 0xf2e4ae, 0x4a6a22, 0xffc21a, 0xa0bc5e),
                    row(0x3a5ad0, 0xc8d8ff, 0x1a2a7a, 0xffd23a, 0x6a8af0),
                    row(0x9a6a3a, 0xf0d6a6, 0x5a381a, 0xffc21a, 0xc89a66)};
        default:
            return {row(0x5cc93a, 0xeef5a0, 0x2d8a2a, 0xffd23a, 0x8ee05a),
                    row(0xe0433a, 0xffe0b0, 0x8a1f2a, 0xffe23a, 0xff8a5a),
                    row(0x3a8ee8, 0xd8f0ff, 0x1f3f9a, 0xff9a2a, 0x7ac0ff)};
    }
}

glm::vec3 neckPivot(const FrogShape& s) {
    return {0.0f, (s.headBottomY + s.headTopY) * 0.5f, s.shoulderZ};
}
glm::vec3 hipPivot(const FrogShape& s, float side) {
    return {side * (s.bodyHalfW - 0.01f), s.bodyBottomY + 0.05f, s.rumpZ + 0.05f};
}
glm::vec3 kneePivot(const FrogShape& s, float side) {
    return {side * (s.bodyHalfW + 0.03f), s.bodyBottomY + 0.03f, s.rumpZ + 0.22f};
}
glm::vec3 shoulderPivot(const FrogShape& s, float side) {
    return {side * s.frontHalfW * 0.8f, s.bodyBottomY + 0.08f, s.shoulderZ - 0.02f};
}

void buildHead(MeshBuilder& b, const FrogShape& s) {
    const float backZ = s.shoulderZ - 0.04f;
    const float mouthY = s.headBottomY + (s.headTopY - s.headBottomY) * 0.35f;
    const float gap = 0.007f;  // half height of the dark mouth line
    // Lower jaw in the pale throat colour, the upper head in the skin colour, a dark inset line
    // between them reads as the mouth from the front and the side.
    const float frontTop = s.headTopY - (s.headTopY - mouthY) * 0.45f;
    b.hexa(
        {glm::vec3(-s.headHalfW, s.headBottomY, backZ),
         glm::vec3(s.headHalfW, s.headBottomY, backZ),
         glm::vec3(s.snoutHalfW * 0.9f, s.headBottomY + 0.01f, s.snoutZ - 0.01f),
         glm::vec3(-s.snoutHalfW * 0.9f, s.headBottomY + 0.01f, s.snoutZ - 0.01f),
         glm::vec3(-s.headHalfW, mouthY - gap, backZ), glm::vec3(s.headHalfW, mouthY - gap, backZ),
         glm::vec3(s.snoutHalfW * 0.95f, mouthY - gap, s.snoutZ - 0.005f),
         glm::vec3(-s.snoutHalfW * 0.95f, mouthY - gap, s.snoutZ - 0.005f)},
        kBelly);
    b.hexa({glm::vec3(-s.headHalfW + 0.01f, mouthY - gap, backZ),
            glm::vec3(s.headHalfW - 0.01f, mouthY - gap, backZ),
            glm::vec3(s.snoutHalfW * 0.85f, mouthY - gap, s.snoutZ - 0.015f),
            glm::vec3(-s.snoutHalfW * 0.85f, mouthY - gap, s.snoutZ - 0.015f),
            glm::vec3(-s.headHalfW + 0.01f, mouthY + gap, backZ),
            glm::vec3(s.headHalfW - 0.01f, mouthY + gap, backZ),
            glm::vec3(s.snoutHalfW * 0.85f, mouthY + gap, s.snoutZ - 0.015f),
            glm::vec3(-s.snoutHalfW * 0.85f, mouthY + gap, s.snoutZ - 0.015f)},
           kMouth);
    b.hexa(
        {glm::vec3(-s.headHalfW, mouthY + gap, backZ), glm::vec3(s.headHalfW, mouthY + gap, backZ),
         glm::vec3(s.snoutHalfW, mouthY + gap, s.snoutZ),
         glm::vec3(-s.snoutHalfW, mouthY + gap, s.snoutZ),
         glm::vec3(-s.headHalfW * 0.85f, s.headTopY, backZ),
         glm::vec3(s.headHalfW * 0.85f, s.headTopY, backZ),
         glm::vec3(s.snoutHalfW * 0.7f, frontTop, s.snoutZ - 0.02f),
         glm::vec3(-s.snoutHalfW * 0.7f, frontTop, s.snoutZ - 0.02f)},
        kSkin);
    if (s.throatSac) {
        // O'Rerir's throat sac hangs under the jaw: a pale bulge that makes the bullfrog shape.
        b.taper(glm::vec3(0.0f, s.headBottomY - 0.005f, (backZ + s.snoutZ) * 0.5f),
                glm::vec3(s.headHalfW * 0.7f, 0.025f, (s.snoutZ - backZ) * 0.35f),
                glm::vec2(1.15f, 1.1f), glm::vec3(0.0f), kBelly);
    }
    // Eyes stand proud of the head: eyeball, a black pupil looking out and forward, and a lid of
    // skin on top that gives each frog its expression.
    for (float side : {-1.0f, 1.0f}) {
        const float e = s.eyeSize;
        const glm::vec3 c(side * s.eyeX, s.headTopY + e * 0.35f, s.eyeZ);
        b.box(c, glm::vec3(e), kEye);
        b.box(c + glm::vec3(side * e * 0.35f, -e * 0.05f, e * 0.75f),
              glm::vec3(e * 0.6f, e * 0.55f, e * 0.3f), kPupil);
        b.taper(c + glm::vec3(0.0f, e * 0.9f, -e * 0.1f), glm::vec3(e * 1.12f, e * 0.32f, e * 1.1f),
                glm::vec2(0.92f, 0.85f), glm::vec3(0.0f), kSkin);
        // Nostril.
        b.box(glm::vec3(side * s.snoutHalfW * 0.45f, frontTop - 0.002f, s.snoutZ - 0.035f),
              glm::vec3(0.008f, 0.006f, 0.006f), kMouth);
    }
}

void buildBody(MeshBuilder& b, const FrogShape& s) {
    const float by = s.bodyBottomY;
    b.hexa({glm::vec3(-s.bodyHalfW * 0.9f, by, s.rumpZ), glm::vec3(s.bodyHalfW * 0.9f, by, s.rumpZ),
            glm::vec3(s.frontHalfW, by, s.shoulderZ), glm::vec3(-s.frontHalfW, by, s.shoulderZ),
            glm::vec3(-s.bodyHalfW * 0.75f, s.bodyTopRearY, s.rumpZ + 0.03f),
            glm::vec3(s.bodyHalfW * 0.75f, s.bodyTopRearY, s.rumpZ + 0.03f),
            glm::vec3(s.frontHalfW * 0.9f, s.bodyTopFrontY, s.shoulderZ),
            glm::vec3(-s.frontHalfW * 0.9f, s.bodyTopFrontY, s.shoulderZ)},
           kSkin);
    // Rump: a sloped cap so the back end is not a flat wall.
    b.hexa({glm::vec3(-s.bodyHalfW * 0.7f, by, s.rumpZ - 0.04f),
            glm::vec3(s.bodyHalfW * 0.7f, by, s.rumpZ - 0.04f),
            glm::vec3(s.bodyHalfW * 0.9f, by, s.rumpZ), glm::vec3(-s.bodyHalfW * 0.9f, by, s.rumpZ),
            glm::vec3(-s.bodyHalfW * 0.5f, s.bodyTopRearY * 0.75f, s.rumpZ - 0.02f),
            glm::vec3(s.bodyHalfW * 0.5f, s.bodyTopRearY * 0.75f, s.rumpZ - 0.02f),
            glm::vec3(s.bodyHalfW * 0.75f, s.bodyTopRearY, s.rumpZ + 0.03f),
            glm::vec3(-s.bodyHalfW * 0.75f, s.bodyTopRearY, s.rumpZ + 0.03f)},
           kSkin);
    // Belly: a pale front that shows between the arms.
    const float bellyTop = by + (s.bodyTopFrontY - by) * 0.55f;
    b.hexa({glm::vec3(-s.frontHalfW * 0.8f, by - 0.005f, s.shoulderZ - 0.12f),
            glm::vec3(s.frontHalfW * 0.8f, by - 0.005f, s.shoulderZ - 0.12f),
            glm::vec3(s.frontHalfW * 0.75f, by - 0.005f, s.shoulderZ + 0.012f),
            glm::vec3(-s.frontHalfW * 0.75f, by - 0.005f, s.shoulderZ + 0.012f),
            glm::vec3(-s.frontHalfW * 0.6f, bellyTop, s.shoulderZ - 0.06f),
            glm::vec3(s.frontHalfW * 0.6f, bellyTop, s.shoulderZ - 0.06f),
            glm::vec3(s.frontHalfW * 0.6f, bellyTop, s.shoulderZ + 0.012f),
            glm::vec3(-s.frontHalfW * 0.6f, bellyTop, s.shoulderZ + 0.012f)},
           kBelly);
    // The pattern sits on the back, raised a hair so it never fights the skin for depth.
    auto backY = [&](float z) {
        const float f = (z - s.rumpZ) / (s.shoulderZ - s.rumpZ);
        return s.bodyTopRearY + (s.bodyTopFrontY - s.bodyTopRearY) * f + 0.004f;
    };
    auto onBack = [&](float x, float z, float hx, float hz) {
        // A small slab tilted with the back.
        const float y0 = backY(z - hz), y1 = backY(z + hz);
        b.hexa({glm::vec3(x - hx, y0 - 0.01f, z - hz), glm::vec3(x + hx, y0 - 0.01f, z - hz),
                glm::vec3(x + hx, y1 - 0.01f, z + hz), glm::vec3(x - hx, y1 - 0.01f, z + hz),
                glm::vec3(x - hx, y0 + 0.008f, z - hz), glm::vec3(x + hx, y0 + 0.008f, z - hz),
                glm::vec3(x + hx, y1 + 0.008f, z + hz), glm::vec3(x - hx, y1 + 0.008f, z + hz)},
               kPattern);
    };
    const float midZ = (s.rumpZ + s.shoulderZ) * 0.5f;
    const float len = s.shoulderZ - s.rumpZ;
    switch (s.pattern) {
        case Pattern::Spots:
            onBack(-0.05f, midZ - 0.06f, 0.025f, 0.025f);
            onBack(0.055f, midZ + 0.02f, 0.022f, 0.022f);
            onBack(-0.02f, midZ + 0.08f, 0.018f, 0.018f);
            break;
        case Pattern::Stripe:
            // Davo's racing stripes: one down the spine, one each side.
            onBack(0.0f, midZ, 0.018f, len * 0.42f);
            onBack(-s.bodyHalfW * 0.5f, midZ - 0.02f, 0.01f, len * 0.3f);
            onBack(s.bodyHalfW * 0.5f, midZ - 0.02f, 0.01f, len * 0.3f);
            break;
        case Pattern::Cheeks:
            // Rerir's back band.
            onBack(0.0f, midZ - 0.03f, s.bodyHalfW * 0.55f, 0.022f);
            onBack(0.0f, midZ + 0.05f, s.bodyHalfW * 0.45f, 0.018f);
            break;
        case Pattern::Warts:
            for (int i = 0; i < 6; ++i) {
                const float x =
                    (noise01(static_cast<std::uint32_t>(i * 7 + 1)) - 0.5f) * s.bodyHalfW * 1.1f;
                const float z =
                    s.rumpZ + 0.05f + len * 0.8f * noise01(static_cast<std::uint32_t>(i * 13 + 5));
                onBack(x, z, 0.014f, 0.014f);
            }
            break;
    }
}

void buildArm(MeshBuilder& b, const FrogShape& s, float side) {
    const glm::vec3 sh = shoulderPivot(s, side);
    const float t = s.legThick * 0.75f;
    const float handZ = s.shoulderZ + 0.05f;
    const float hx = sh.x + side * 0.015f;
    // Upper arm slants from the shoulder down and forward to the hand.
    b.hexa({glm::vec3(hx - t, 0.01f, handZ - t), glm::vec3(hx + t, 0.01f, handZ - t),
            glm::vec3(hx + t, 0.01f, handZ + t), glm::vec3(hx - t, 0.01f, handZ + t),
            glm::vec3(sh.x - t, sh.y + t, sh.z - t), glm::vec3(sh.x + t, sh.y + t, sh.z - t),
            glm::vec3(sh.x + t, sh.y + t, sh.z + t), glm::vec3(sh.x - t, sh.y + t, sh.z + t)},
           kSkin);
    // Hand: a splayed flat pad in the toe colour.
    b.taper(glm::vec3(hx + side * 0.01f, 0.008f, handZ + 0.02f),
            glm::vec3(t * 1.1f, 0.008f, t * 1.2f), glm::vec2(1.0f, 1.0f), glm::vec3(0.0f), kFeet);
    b.box(glm::vec3(hx + side * 0.01f, 0.006f, handZ + 0.02f + t * 1.5f),
          glm::vec3(t * 1.6f, 0.006f, t * 0.5f), kFeet);
}

void buildThigh(MeshBuilder& b, const FrogShape& s, float side) {
    const glm::vec3 hip = hipPivot(s, side);
    const glm::vec3 knee = kneePivot(s, side);
    const float w = s.legThick * 1.4f;
    const float in = side * -1.0f;
    // The folded thigh: a thick wedge along the flank from hip to knee.
    b.hexa(
        {glm::vec3(hip.x + in * 0.0f - w * 0.5f, 0.02f, hip.z - w),
         glm::vec3(hip.x + w * 0.5f, 0.02f, hip.z - w), glm::vec3(knee.x + w * 0.5f, 0.01f, knee.z),
         glm::vec3(knee.x - w * 0.5f, 0.01f, knee.z),
         glm::vec3(hip.x - w * 0.5f, hip.y + w * 1.1f, hip.z - w * 0.6f),
         glm::vec3(hip.x + w * 0.5f, hip.y + w * 1.1f, hip.z - w * 0.6f),
         glm::vec3(knee.x + w * 0.4f, knee.y + w * 0.5f, knee.z),
         glm::vec3(knee.x - w * 0.4f, knee.y + w * 0.5f, knee.z)},
        kSkin);
}

void buildFoot(MeshBuilder& b, const FrogShape& s, float side) {
    const glm::vec3 knee = kneePivot(s, side);
    const float t = s.legThick * 0.7f;
    const float ankleZ = s.rumpZ + 0.02f;
    const float ax = knee.x + side * 0.03f;
    // Shin: from the knee back down to the ankle, lying on the ground beside the thigh.
    b.hexa({glm::vec3(ax - t, 0.005f, ankleZ - t), glm::vec3(ax + t, 0.005f, ankleZ - t),
            glm::vec3(knee.x + side * 0.02f + t, 0.005f, knee.z + t),
            glm::vec3(knee.x + side * 0.02f - t, 0.005f, knee.z + t),
            glm::vec3(ax - t, 0.005f + 2 * t, ankleZ - t),
            glm::vec3(ax + t, 0.005f + 2 * t, ankleZ - t),
            glm::vec3(knee.x + side * 0.02f + t, knee.y + t, knee.z + t),
            glm::vec3(knee.x + side * 0.02f - t, knee.y + t, knee.z + t)},
           kSkin);
    // Webbed foot: flat and fanning out forward past the knee, in the toe colour.
    const float fx = ax + side * 0.035f;
    b.taper(glm::vec3(fx, 0.006f, ankleZ + s.footLen * 0.5f),
            glm::vec3(t * 0.9f, 0.006f, s.footLen * 0.5f),
            glm::vec2(s.footHalfW / (t * 0.9f), 1.0f), glm::vec3(side * 0.02f, 0.0f, 0.0f), kFeet);
}

}  // namespace

BuiltModel buildFrog(int frog) {
    const FrogShape& s = shapeOf(frog);
    MeshBuilder b;
    b.part("body", -1, glm::vec3(0.0f, s.bodyBottomY, (s.rumpZ + s.shoulderZ) * 0.5f));
    buildBody(b, s);
    b.part("head", kBody, neckPivot(s));
    buildHead(b, s);
    b.part("arm_l", kBody, shoulderPivot(s, -1.0f));
    buildArm(b, s, -1.0f);
    b.part("arm_r", kBody, shoulderPivot(s, 1.0f));
    buildArm(b, s, 1.0f);
    b.part("thigh_l", kBody, hipPivot(s, -1.0f));
    buildThigh(b, s, -1.0f);
    b.part("thigh_r", kBody, hipPivot(s, 1.0f));
    buildThigh(b, s, 1.0f);
    b.part("foot_l", kThighL, kneePivot(s, -1.0f));
    buildFoot(b, s, -1.0f);
    b.part("foot_r", kThighR, kneePivot(s, 1.0f));
    buildFoot(b, s, 1.0f);
    const int f = frog >= 0 && frog < kFrogCount ? frog : 0;
    return b.finish(kFrogNames[f], {"skin", "belly", "pattern", "eye", "pupil", "mouth", "feet"},
                    frogSkins(f));
}

BuiltModel buildTongue() {
    // One unit long from its root at the origin along +z, so the tongue's reach is its z scale.
    MeshBuilder b;
    b.part("tongue", -1, glm::vec3(0.0f));
    b.box(glm::vec3(0.0f, 0.0f, 0.5f), glm::vec3(0.012f, 0.006f, 0.5f), 0);
    b.box(glm::vec3(0.0f, 0.0f, 0.985f), glm::vec3(0.022f, 0.014f, 0.018f), 0);  // sticky tip
    return b.finish("FrogTongue", {"tongue"}, {{rgb(0xff6f9a)}});
}

// --- Poses -----------------------------------------------------------------------------------

namespace {

void legs(std::span<glm::mat4> out, const FrogShape& s, float thighDeg, float footDeg,
          float armDeg) {
    for (int k = 0; k < 2; ++k) {
        const float side = k == 0 ? -1.0f : 1.0f;
        out[static_cast<std::size_t>(kThighL + k)] = about(hipPivot(s, side), rotateX(thighDeg));
        out[static_cast<std::size_t>(kFootL + k)] = about(kneePivot(s, side), rotateX(footDeg));
        out[static_cast<std::size_t>(kArmL + k)] = about(shoulderPivot(s, side), rotateX(armDeg));
    }
}

// One hop: crouch, push off with the legs stretched back, tuck, land. `height` is the top of the
// arc in units; `roll` a barrel roll in degrees over the air time (the big jump over two lanes).
void hop(std::span<glm::mat4> out, const FrogShape& s, float t, float height, float roll) {
    const float crouch = pulse(t, 0.0f, 0.12f, 0.22f) + pulse(t, 0.82f, 0.92f, 1.0f) * 0.7f;
    const float air = std::clamp((t - 0.15f) / 0.7f, 0.0f, 1.0f);
    const float lift = height * 4.0f * air * (1.0f - air);
    const float stretch = pulse(t, 0.12f, 0.3f, 0.75f);
    const float pitch = -20.0f * pulse(t, 0.12f, 0.3f, 0.55f) + 15.0f * pulse(t, 0.5f, 0.75f, 0.9f);
    const glm::vec3 centre(0.0f, s.bodyBottomY + 0.1f, (s.rumpZ + s.shoulderZ) * 0.5f);
    out[kBody] = translate(glm::vec3(0.0f, lift - 0.02f * crouch, 0.0f)) *
                 about(centre, rotateX(pitch) * rotateZ(roll * smooth(0.2f, 0.8f, t)));
    out[kHead] = about(neckPivot(s), rotateX(8.0f * crouch - 6.0f * stretch));
    legs(out, s, 115.0f * stretch - 10.0f * crouch, -150.0f * stretch,
         -70.0f * stretch + 20.0f * crouch);
}

}  // namespace

void poseFrog(ModelId id, std::string_view state, float t, std::span<glm::mat4> out) {
    if (out.size() < kFrogPartCount)
        return;
    const FrogShape& s = shapeOf(static_cast<int>(id) - static_cast<int>(ModelId::FrogDaz));
    constexpr float kTau = 6.2831853f;
    if (state == states::kFrogIdle) {
        // Breathing: the body swells a little and the head nods with it, several breaths to
        // one pass of the idle (the frog croaks once a pass).
        const float b = std::sin(wrap01(t * states::kBreathsPerIdle) * kTau);
        out[kBody] = about(glm::vec3(0.0f, s.bodyBottomY, 0.0f),
                           scale(glm::vec3(1.0f + 0.02f * b, 1.0f + 0.035f * b, 1.0f)));
        out[kHead] = about(neckPivot(s), rotateX(-2.5f * b));
    } else if (state == states::kFrogJump) {
        hop(out, s, clamp01(t), 0.35f, 0.0f);
    } else if (state == states::kFrogBigJump) {
        hop(out, s, clamp01(t), 0.7f, 360.0f);
    } else if (state == states::kFrogDiveIn) {
        // A small hop, a nose-dive into the whirlpool, then level out into the swimming pose.
        const float u = clamp01(t);
        const float up = 0.2f * pulse(u, 0.0f, 0.25f, 0.5f);
        const float down = -0.5f * smooth(0.3f, 0.8f, u);
        const float pitch = 75.0f * pulse(u, 0.2f, 0.5f, 1.0f) + 12.0f * smooth(0.7f, 1.0f, u);
        out[kBody] = translate(glm::vec3(0.0f, up + down, 0.0f)) *
                     about(glm::vec3(0.0f, s.bodyBottomY + 0.1f, 0.0f), rotateX(pitch));
        const float str = smooth(0.15f, 0.5f, u);
        legs(out, s, 125.0f * str, -165.0f * str, 60.0f * str);
    } else if (state == states::kFrogSwim) {
        // Breaststroke: both legs kick back together, the arms sweep in between kicks.
        const float c = std::sin(wrap01(t) * kTau);
        out[kBody] = about(glm::vec3(0.0f, s.bodyBottomY + 0.1f, 0.0f), rotateX(12.0f + 3.0f * c));
        legs(out, s, 90.0f + 35.0f * c, -120.0f - 45.0f * c, 40.0f - 30.0f * c);
    } else if (state == states::kFrogDive) {
        // Bitten on the pad: thrown up, tumbling, limbs everywhere.
        const float u = clamp01(t);
        const float lift = 0.5f * 4.0f * u * (1.0f - u);
        out[kBody] = translate(glm::vec3(0.0f, lift, 0.0f)) *
                     about(glm::vec3(0.0f, s.bodyBottomY + 0.1f, 0.0f),
                           rotateX(-220.0f * u) * rotateZ(40.0f * u));
        legs(out, s, 80.0f * smooth(0.0f, 0.3f, u), -90.0f * smooth(0.0f, 0.3f, u),
             -80.0f * smooth(0.0f, 0.3f, u));
    } else if (state == states::kFrogFly) {
        // Jetpack flight: upright, leaning forward, legs dangling and gently swinging.
        const float c = std::sin(wrap01(t) * kTau);
        out[kBody] = translate(glm::vec3(0.0f, 0.02f * c, 0.0f)) *
                     about(glm::vec3(0.0f, s.bodyBottomY + 0.1f, 0.0f), rotateX(-25.0f));
        out[kHead] = about(neckPivot(s), rotateX(15.0f));
        legs(out, s, 70.0f + 8.0f * c, -100.0f - 10.0f * c, -50.0f);
    }
}

// --- Accessories -----------------------------------------------------------------------------

namespace {

enum AccSlot : int { kAccMain, kAccDark, kAccLight, kAccGlow, kAccSlotCount };

struct AccLook {
    const char* name;
    int frog;
    const char* part;
    int main, dark, light, glow;
};

// slot = frog * 3 + k, in store order.
constexpr AccLook kAcc[kAccessoryCount] = {
    {"Glasses", 0, "head", 0x1c1c1c, 0x101010, 0x9fe6ff, 0xffffff},
    {"Headphones", 0, "head", 0xff3a6a, 0x2a2a2a, 0xf0f0f0, 0xffffff},
    {"Backpack", 0, "body", 0xff8a1a, 0x8a4a10, 0xffd060, 0xffffff},
    {"Goggles", 1, "head", 0x2a6aff, 0x202020, 0x9ff0ff, 0xffffff},
    {"Jetpack", 1, "body", 0xd8dde6, 0x50545e, 0xe0302a, 0xffb21a},
    {"SailFin", 1, "body", 0xff6a2a, 0x9a2a14, 0xffd0a0, 0xffffff},
    {"TopHat", 2, "head", 0x222226, 0x111114, 0xd0203a, 0xffffff},
    {"Spectacles", 2, "head", 0xd8a020, 0x7a5a10, 0xcff4ff, 0xffffff},
    {"BowTie", 2, "body", 0xe0203a, 0x7a0f1f, 0xfff0f0, 0xffffff},
    {"Monocle", 3, "head", 0xf0c030, 0x8a6a10, 0xd8f6ff, 0xffffff},
    {"Crown", 3, "head", 0xffcf2a, 0xb8860b, 0xe8203a, 0x2a6aff},
    {"Cape", 3, "body", 0xb0182a, 0x5a0a14, 0xffd23a, 0xffffff},
};

float headMidZ(const FrogShape& s) {
    return (s.shoulderZ - 0.04f + s.snoutZ) * 0.5f;
}
float backYAt(const FrogShape& s, float z) {
    const float f = (z - s.rumpZ) / (s.shoulderZ - s.rumpZ);
    return s.bodyTopRearY + (s.bodyTopFrontY - s.bodyTopRearY) * f;
}

// Lens rim facing +z: an n-sided prism turned to look forward.
void lens(MeshBuilder& b, glm::vec3 c, float r, int sides) {
    b.push(translate(c) * rotateX(90.0f));
    b.prism(glm::vec3(0.0f, -0.006f, 0.0f), r * 1.25f, 0.008f, sides, kAccMain);
    b.prism(glm::vec3(0.0f, 0.002f, 0.0f), r, 0.004f, sides, kAccLight);
    b.pop();
}

}  // namespace

AccessoryAttachment attachmentFor(int slot) {
    const AccLook& a = kAcc[slot];
    const FrogShape& s = shapeOf(a.frog);
    const ModelId frog = static_cast<ModelId>(static_cast<int>(ModelId::FrogDaz) + a.frog);
    const float eyeY = s.headTopY + s.eyeSize * 0.35f;
    const float midZ = (s.rumpZ + s.shoulderZ) * 0.5f;
    glm::vec3 at(0.0f);
    switch (slot) {
        case 0:
        case 3:
        case 7:
        case 9:  // eyewear: in front of the eyes
            at = glm::vec3(0.0f, eyeY, s.eyeZ + s.eyeSize + 0.004f);
            break;
        case 1:
        case 6:
        case 10:  // on top of the head, between the eyes
            at = glm::vec3(0.0f, s.headTopY, headMidZ(s) - 0.02f);
            break;
        case 8:  // under the chin, on the chest
            at = glm::vec3(0.0f, s.headBottomY + 0.005f, s.shoulderZ + 0.01f);
            break;
        case 11:  // the cape hangs from the shoulders
            at = glm::vec3(0.0f, backYAt(s, s.shoulderZ - 0.02f), s.shoulderZ - 0.02f);
            break;
        case 4: {  // the jet-pack rides high, between the shoulders, leaving the rump to the
                   // sail-fin
            const float z = midZ + 0.2f * (s.shoulderZ - s.rumpZ);
            at = glm::vec3(0.0f, backYAt(s, z), z);
            break;
        }
        case 5: {  // the sail-fin runs along the back half of the spine
            const float z = midZ - 0.18f * (s.shoulderZ - s.rumpZ);
            at = glm::vec3(0.0f, backYAt(s, z), z);
            break;
        }
        default:  // the backpack: on the middle of the back
            at = glm::vec3(0.0f, backYAt(s, midZ), midZ);
            break;
    }
    return AccessoryAttachment{frog, a.part, at};
}

namespace {

// What an accessory is built against: the frog it is made for, measured.
struct AccessoryFit {
    const FrogShape& s;
    float ex;       // the eyes' distance from the middle
    float e;        // an eye's size
    float headW;    // half the head's width
    float headLen;  // the head's length, shoulder to snout
};

// Daz's glasses, headphones and backpack.
void dazAccessory(MeshBuilder& b, int slot, const AccessoryFit& fit) {
    [[maybe_unused]] const FrogShape& s = fit.s;
    [[maybe_unused]] const float ex = fit.ex, e = fit.e;
    [[maybe_unused]] const float headW = fit.headW, headLen = fit.headLen;
    switch (slot) {
        case 0:  // Daz's glasses: square black frames.
            for (float side : {-1.0f, 1.0f}) {
                const glm::vec3 c(side * ex, 0.0f, 0.0f);
                b.box(c + glm::vec3(0, e * 1.1f, 0), glm::vec3(e * 1.2f, 0.008f, 0.006f), kAccMain);
                b.box(c - glm::vec3(0, e * 1.1f, 0), glm::vec3(e * 1.2f, 0.008f, 0.006f), kAccMain);
                b.box(c + glm::vec3(e * 1.2f, 0, 0), glm::vec3(0.008f, e * 1.1f, 0.006f), kAccMain);
                b.box(c - glm::vec3(e * 1.2f, 0, 0), glm::vec3(0.008f, e * 1.1f, 0.006f), kAccMain);
                b.box(c - glm::vec3(0, 0, 0.004f), glm::vec3(e * 1.15f, e * 1.05f, 0.002f),
                      kAccLight);
                b.box(glm::vec3(side * (ex + e * 1.2f), 0.0f, -e * 1.3f),
                      glm::vec3(0.006f, 0.006f, e * 1.3f), kAccMain);
            }
            b.box(glm::vec3(0.0f, e * 0.4f, 0.0f), glm::vec3(ex - e * 1.2f, 0.007f, 0.006f),
                  kAccMain);
            break;
        case 1: {  // Daz's headphones: a band over the head and a cup on each side.
            const float r = headW + 0.03f;
            for (int i = 0; i < 5; ++i) {
                const float a0 = glm::radians(180.0f * static_cast<float>(i) / 5.0f);
                const float a1 = glm::radians(180.0f * static_cast<float>(i + 1) / 5.0f);
                const glm::vec3 p0(std::cos(a0) * r, std::sin(a0) * r * 0.6f + 0.02f, 0.0f);
                const glm::vec3 p1(std::cos(a1) * r, std::sin(a1) * r * 0.6f + 0.02f, 0.0f);
                const glm::vec3 m = (p0 + p1) * 0.5f;
                const float ang = glm::degrees(std::atan2(p1.y - p0.y, p1.x - p0.x));
                b.push(translate(m) * rotateZ(ang));
                b.box(glm::vec3(0.0f), glm::vec3(glm::length(p1 - p0) * 0.55f, 0.012f, 0.018f),
                      i == 2 ? kAccMain : kAccDark);
                b.pop();
            }
            for (float side : {-1.0f, 1.0f}) {
                b.push(translate(glm::vec3(side * (headW + 0.015f), -0.05f, 0.0f)) *
                       rotateZ(90.0f));
                b.prism(glm::vec3(0.0f, -0.018f, 0.0f), 0.04f, 0.036f, 8, kAccMain);
                b.prism(glm::vec3(0.0f, side * 0.0f - 0.024f, 0.0f), 0.028f, 0.006f, 8, kAccLight);
                b.pop();
            }
            break;
        }
        case 2: {  // Daz's backpack: a bag with a flap, a pocket and two straps.
            const float w = s.bodyHalfW * 0.7f;
            b.box(glm::vec3(0.0f, 0.05f, -0.02f), glm::vec3(w, 0.05f, 0.06f), kAccMain);
            b.box(glm::vec3(0.0f, 0.095f, 0.0f), glm::vec3(w * 1.03f, 0.012f, 0.05f), kAccDark);
            b.box(glm::vec3(0.0f, 0.035f, -0.085f), glm::vec3(w * 0.6f, 0.028f, 0.012f), kAccLight);
            for (float side : {-1.0f, 1.0f}) {
                b.box(glm::vec3(side * w * 0.6f, 0.0f, 0.06f), glm::vec3(0.012f, 0.01f, 0.03f),
                      kAccDark);
                b.box(glm::vec3(side * w * 0.6f, -0.06f, 0.09f), glm::vec3(0.012f, 0.06f, 0.008f),
                      kAccDark);
            }
            break;
        }
        default:
            break;
    }
}

// Davo's goggles, jet-pack and sail-fin.
void davoAccessory(MeshBuilder& b, int slot, const AccessoryFit& fit) {
    [[maybe_unused]] const FrogShape& s = fit.s;
    [[maybe_unused]] const float ex = fit.ex, e = fit.e;
    [[maybe_unused]] const float headW = fit.headW, headLen = fit.headLen;
    switch (slot) {
        case 3: {  // Davo's swimming goggles: two big lenses and a strap round the head.
            for (float side : {-1.0f, 1.0f}) lens(b, glm::vec3(side * ex, 0.0f, 0.0f), e * 1.2f, 8);
            b.box(glm::vec3(0.0f, 0.0f, -0.002f), glm::vec3(ex - e * 1.2f, 0.008f, 0.006f),
                  kAccDark);
            for (float side : {-1.0f, 1.0f}) {
                b.box(glm::vec3(side * (headW + 0.006f), -0.01f, -headLen * 0.45f),
                      glm::vec3(0.006f, 0.012f, headLen * 0.45f), kAccMain);
            }
            b.box(glm::vec3(0.0f, -0.01f, -headLen * 0.9f),
                  glm::vec3(headW + 0.006f, 0.012f, 0.006f), kAccMain);
            break;
        }
        case 4: {  // Davo's jet-pack: twin tanks, nozzles, folding wings and flames.
            for (float side : {-1.0f, 1.0f}) {
                b.prism(glm::vec3(side * 0.045f, -0.02f, -0.02f), 0.036f, 0.13f, 7, kAccMain);
                b.cone(glm::vec3(side * 0.045f, 0.11f, -0.02f), 0.036f, 0.04f, 7, kAccLight);
                b.prism(glm::vec3(side * 0.045f, -0.05f, -0.02f), 0.024f, 0.03f, 6, kAccDark,
                        0.03f);
            }
            b.box(glm::vec3(0.0f, 0.03f, 0.02f), glm::vec3(0.06f, 0.04f, 0.012f), kAccDark);
            b.part("wing_l", 0, glm::vec3(-0.08f, 0.06f, -0.02f));
            b.box(glm::vec3(-0.085f, 0.03f, -0.02f), glm::vec3(0.006f, 0.04f, 0.03f), kAccLight);
            b.part("wing_r", 0, glm::vec3(0.08f, 0.06f, -0.02f));
            b.box(glm::vec3(0.085f, 0.03f, -0.02f), glm::vec3(0.006f, 0.04f, 0.03f), kAccLight);
            b.part("flame", 0, glm::vec3(0.0f, -0.05f, -0.02f));
            for (float side : {-1.0f, 1.0f}) {
                b.push(translate(glm::vec3(side * 0.045f, -0.05f, -0.02f)) * rotateX(180.0f));
                b.cone(glm::vec3(0.0f), 0.026f, 0.09f, 6, kAccGlow);
                b.pop();
            }
            break;
        }
        case 5: {  // Davo's sail-fin: a spined sail along the spine, tallest in the middle.
            const float len = (s.shoulderZ - s.rumpZ) * 0.55f;
            constexpr int kSpines = 6;
            for (int i = 0; i < kSpines; ++i) {
                const float f = static_cast<float>(i) / static_cast<float>(kSpines - 1);
                const float z = -len * 0.5f + len * f;
                const float h = 0.05f + 0.11f * std::sin(f * 3.14159f);
                b.box(glm::vec3(0.0f, h * 0.5f, z), glm::vec3(0.006f, h * 0.5f, 0.006f), kAccDark);
                if (i + 1 < kSpines) {
                    const float f1 = static_cast<float>(i + 1) / static_cast<float>(kSpines - 1);
                    const float z1 = -len * 0.5f + len * f1;
                    const float h1 = 0.05f + 0.11f * std::sin(f1 * 3.14159f);
                    b.hexa({glm::vec3(-0.003f, 0.0f, z), glm::vec3(0.003f, 0.0f, z),
                            glm::vec3(0.003f, 0.0f, z1), glm::vec3(-0.003f, 0.0f, z1),
                            glm::vec3(-0.003f, h * 0.92f, z), glm::vec3(0.003f, h * 0.92f, z),
                            glm::vec3(0.003f, h1 * 0.92f, z1), glm::vec3(-0.003f, h1 * 0.92f, z1)},
                           i % 2 == 0 ? kAccMain : kAccLight);
                }
            }
            break;
        }
        default:
            break;
    }
}

// Rerir's top-hat, spectacles and bow-tie.
void rerirAccessory(MeshBuilder& b, int slot, const AccessoryFit& fit) {
    [[maybe_unused]] const FrogShape& s = fit.s;
    [[maybe_unused]] const float ex = fit.ex, e = fit.e;
    [[maybe_unused]] const float headW = fit.headW, headLen = fit.headLen;
    switch (slot) {
        case 6:  // Rerir's top-hat: brim, tall crown, red band; tipped back a little.
            b.push(rotateX(-8.0f) * rotateZ(6.0f));
            b.prism(glm::vec3(0.0f, 0.0f, 0.0f), headW * 0.85f, 0.012f, 10, kAccMain);
            b.prism(glm::vec3(0.0f, 0.012f, 0.0f), headW * 0.58f, 0.025f, 10, kAccLight,
                    headW * 0.58f);
            b.prism(glm::vec3(0.0f, 0.037f, 0.0f), headW * 0.56f, 0.11f, 10, kAccMain,
                    headW * 0.6f);
            b.pop();
            break;
        case 7:  // Rerir's spectacles: little round gold rims perched on the eyes.
            for (float side : {-1.0f, 1.0f})
                lens(b, glm::vec3(side * ex, -e * 0.2f, 0.0f), e * 0.85f, 8);
            b.box(glm::vec3(0.0f, e * 0.1f, 0.0f), glm::vec3(ex - e * 1.0f, 0.005f, 0.004f),
                  kAccMain);
            for (float side : {-1.0f, 1.0f}) {
                b.box(glm::vec3(side * (ex + e * 1.05f), -e * 0.2f, -e * 1.2f),
                      glm::vec3(0.004f, 0.004f, e * 1.2f), kAccMain);
            }
            break;
        case 8:  // Rerir's bow-tie: two wedges meeting at a knot.
            for (float side : {-1.0f, 1.0f}) {
                const float w = 0.06f;
                b.hexa({glm::vec3(side > 0 ? 0.0f : -w, -0.03f, -0.012f),
                        glm::vec3(side > 0 ? w : 0.0f, -0.03f, -0.012f),
                        glm::vec3(side > 0 ? w : 0.0f, -0.03f, 0.012f),
                        glm::vec3(side > 0 ? 0.0f : -w, -0.03f, 0.012f),
                        glm::vec3(side > 0 ? 0.0f : -w, 0.03f, -0.012f),
                        glm::vec3(side > 0 ? w : 0.0f, 0.03f, -0.012f),
                        glm::vec3(side > 0 ? w : 0.0f, 0.03f, 0.012f),
                        glm::vec3(side > 0 ? 0.0f : -w, 0.03f, 0.012f)},
                       kAccMain);
            }
            b.box(glm::vec3(0.0f, 0.0f, 0.006f), glm::vec3(0.014f, 0.016f, 0.012f), kAccDark);
            b.box(glm::vec3(-0.035f, 0.0f, 0.013f), glm::vec3(0.008f, 0.008f, 0.001f), kAccLight);
            b.box(glm::vec3(0.035f, 0.0f, 0.013f), glm::vec3(0.008f, 0.008f, 0.001f), kAccLight);
            break;
        default:
            break;
    }
}

// O'Rerir's monocle, crown and cape.
void oRerirAccessory(MeshBuilder& b, int slot, const AccessoryFit& fit) {
    [[maybe_unused]] const FrogShape& s = fit.s;
    [[maybe_unused]] const float ex = fit.ex, e = fit.e;
    [[maybe_unused]] const float headW = fit.headW, headLen = fit.headLen;
    switch (slot) {
        case 9:  // O'Rerir's monocle: one gold ring over the right eye and its chain.
            lens(b, glm::vec3(ex, 0.0f, 0.0f), e * 1.15f, 8);
            for (int i = 0; i < 4; ++i) {
                const float f = static_cast<float>(i);
                b.box(glm::vec3(ex + e * 1.2f + 0.008f * f, -e * 1.2f - 0.02f * f, -0.004f * f),
                      glm::vec3(0.005f), kAccDark);
            }
            break;
        case 10: {  // O'Rerir's crown: a gold band with five points and jewels.
            const float r = headW * 0.55f;
            b.prism(glm::vec3(0.0f), r, 0.035f, 10, kAccMain);
            for (int i = 0; i < 5; ++i) {
                const float a0 = glm::radians(72.0f * static_cast<float>(i) + 90.0f);
                const glm::vec3 p(std::cos(a0) * r * 0.85f, 0.035f, std::sin(a0) * r * 0.85f);
                b.spike(p, glm::vec2(0.018f, 0.018f), p + glm::vec3(0.0f, 0.05f, 0.0f), kAccMain);
                b.ball(p + glm::vec3(0.0f, 0.052f, 0.0f), glm::vec3(0.009f), kAccLight);
            }
            b.ball(glm::vec3(0.0f, 0.018f, r * 1.02f), glm::vec3(0.014f, 0.014f, 0.006f), kAccGlow);
            break;
        }
        case 11: {  // O'Rerir's cape: a gold collar and a red cape over the back.
            const float w = s.frontHalfW;
            b.box(glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(w * 1.05f, 0.014f, 0.02f), kAccLight);
            b.part("cape", 0, glm::vec3(0.0f));
            // Over the back and down behind the rump nearly to the ground, flaring out past the
            // flanks so it reads as a cape and not a saddle cloth.
            const float back = s.shoulderZ - 0.02f - s.rumpZ;
            const float collarY = backYAt(s, s.shoulderZ - 0.02f);
            const float dropY = backYAt(s, s.rumpZ) - collarY + 0.02f;
            const float wide = s.bodyHalfW * 1.2f;
            const float floorY = 0.03f - collarY;
            b.hexa({glm::vec3(-wide, dropY, -back), glm::vec3(wide, dropY, -back),
                    glm::vec3(w * 1.05f, 0.01f, 0.0f), glm::vec3(-w * 1.05f, 0.01f, 0.0f),
                    glm::vec3(-wide, dropY + 0.014f, -back - 0.004f),
                    glm::vec3(wide, dropY + 0.014f, -back - 0.004f),
                    glm::vec3(w * 1.05f, 0.024f, 0.0f), glm::vec3(-w * 1.05f, 0.024f, 0.0f)},
                   kAccMain);
            b.hexa(
                {glm::vec3(-wide * 1.15f, floorY, -back - 0.07f),
                 glm::vec3(wide * 1.15f, floorY, -back - 0.07f), glm::vec3(wide, dropY, -back),
                 glm::vec3(-wide, dropY, -back), glm::vec3(-wide * 1.15f, floorY, -back - 0.084f),
                 glm::vec3(wide * 1.15f, floorY, -back - 0.084f),
                 glm::vec3(wide, dropY + 0.014f, -back - 0.004f),
                 glm::vec3(-wide, dropY + 0.014f, -back - 0.004f)},
                kAccMain);
            break;
        }
        default:
            break;
    }
}

}  // namespace

BuiltModel buildAccessory(int slot) {
    const AccLook& a = kAcc[slot];
    const FrogShape& s = shapeOf(a.frog);
    const AccessoryFit fit{s, s.eyeX, s.eyeSize, s.headHalfW, s.snoutZ - s.shoulderZ + 0.04f};
    MeshBuilder b;
    b.part("main", -1, glm::vec3(0.0f));
    // Three slots for each frog, in frog-number order.
    switch (slot / 3) {
        case 0:
            dazAccessory(b, slot, fit);
            break;
        case 1:
            davoAccessory(b, slot, fit);
            break;
        case 2:
            rerirAccessory(b, slot, fit);
            break;
        case 3:
            oRerirAccessory(b, slot, fit);
            break;
        default:
            break;
    }
    return b.finish(a.name, {"main", "dark", "light", "glow"},
                    {{rgb(a.main), rgb(a.dark), rgb(a.light), rgb(a.glow)}});
}

void poseAccessory(ModelId id, std::string_view state, float t, std::span<glm::mat4> out) {
    if (id == ModelId::AccJetpack && out.size() >= 4) {
        // Wings fold out and the flames light when the pack opens; closing runs it backwards.
        float open = -1.0f;
        if (state == states::kJetpackOpen)
            open = smooth(0.0f, 1.0f, clamp01(t));
        if (state == states::kJetpackClose)
            open = 1.0f - smooth(0.0f, 1.0f, clamp01(t));
        if (open < 0.0f) {
            out[3] = scale(glm::vec3(1e-3f));  // at rest the pack is closed: no flame
            return;
        }
        out[1] = about(glm::vec3(-0.08f, 0.06f, -0.02f), rotateZ(-80.0f * open));
        out[2] = about(glm::vec3(0.08f, 0.06f, -0.02f), rotateZ(80.0f * open));
        const float flicker = 1.0f + 0.15f * std::sin(clamp01(t) * 90.0f);
        out[3] = about(glm::vec3(0.0f, -0.05f, -0.02f),
                       scale(glm::vec3(1.0f, std::max(open * flicker, 1e-3f), 1.0f)));
    } else if (id == ModelId::AccCape && out.size() >= 2 && state == states::kCapeFlutter) {
        out[1] = rotateX(-10.0f - 8.0f * std::sin(wrap01(t) * 6.2831853f));
    }
}

}  // namespace lily::content::detail
