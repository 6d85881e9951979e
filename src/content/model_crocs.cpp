// Crocodiles: the surface crocodile that waits at a pad, the underwater hunters, the babies and
// Vuraz, the big one that ends a run. All share one build so they read as one family of danger:
// a long flat snout lined with white teeth, yellow (Vuraz: red) eyes on top of the head and a
// ridge of dark scutes down the back and tail. Size, head ratio, teeth and colour tell them apart.
#include <algorithm>
#include <cmath>

#include "content/model_builder.h"

namespace lily::content::detail {

namespace {

enum CrocSlot : int { kSkin, kBelly, kScute, kEye, kPupil, kMouth, kTeeth, kCrocSlotCount };
enum CrocPart : int {
    kBody,
    kHead,
    kJaw,
    kTail1,
    kTail2,
    kLegFL,
    kLegFR,
    kLegBL,
    kLegBR,
    kCrocPartCount
};

struct CrocShape {
    const char* name;
    float length;     // snout to tail tip, units
    float halfWidth;  // of the body, as a fraction of length
    float height;     // of the body, as a fraction of length
    float headFrac;   // head length as a fraction of length
    int teeth;        // per side per jaw
    int scutes;       // per row on the body
    int skin, belly, scute, eye, mouth;
};

constexpr CrocShape kSurface{"CrocSurface", 1.8f,     0.14f,    0.11f,    0.34f,   6, 4,
                             0x4f8a2e,      0xc8d67a, 0x2b5a1c, 0xffd21a, 0xd8404a};
constexpr CrocShape kUnderwater{"CrocUnderwater", 2.2f,     0.13f,    0.1f,     0.33f,   6, 5,
                                0x3f7a5a,         0xb0d0a0, 0x22483a, 0xffe040, 0xd8404a};
// Babies: short, with a big head and big eyes for their size, and only a few teeth.
constexpr CrocShape kBaby{"CrocBaby", 1.1f,     0.16f,    0.13f,    0.38f,    4,
                          3,          0x7ac040, 0xeaf0a0, 0x3f7a22, 0xffe040, 0xe85a6a};
// Vuraz: four units of dark crocodile with red eyes and a mouthful of teeth.
constexpr CrocShape kVuraz{"Vuraz", 4.0f,     0.13f,    0.105f,   0.32f,    9,
                           6,       0x3d5a2a, 0x9aa86a, 0x1c2a14, 0xff3a1a, 0xc0202e};

const CrocShape& shapeFor(ModelId id) {
    switch (id) {
        case ModelId::CrocUnderwater:
            return kUnderwater;
        case ModelId::CrocBaby:
            return kBaby;
        case ModelId::Vuraz:
            return kVuraz;
        default:
            return kSurface;
    }
}

// Key points of a croc, in model units (origin under the middle of the body, snout along +z).
struct CrocFrame {
    float L, W, H;
    float tailTipZ, bodyRearZ, neckZ, snoutZ;
    float mouthY;
    glm::vec3 neck, hinge, tail1, tail2;
};

CrocFrame frameOf(const CrocShape& s) {
    CrocFrame f{};
    f.L = s.length;
    f.W = s.halfWidth * s.length;
    f.H = s.height * s.length;
    f.snoutZ = 0.5f * f.L;
    f.neckZ = f.snoutZ - s.headFrac * f.L;
    f.bodyRearZ = f.neckZ - 0.3f * f.L;
    f.tailTipZ = -0.5f * f.L;
    f.mouthY = 0.42f * f.H;
    f.neck = glm::vec3(0.0f, 0.55f * f.H, f.neckZ);
    f.hinge = glm::vec3(0.0f, f.mouthY, f.neckZ + 0.03f * f.L);
    f.tail1 = glm::vec3(0.0f, 0.5f * f.H, f.bodyRearZ);
    f.tail2 = glm::vec3(0.0f, 0.45f * f.H, (f.bodyRearZ + f.tailTipZ) * 0.5f);
    return f;
}

void scuteRow(MeshBuilder& b, float x, float z0, float z1, float y0, float y1, int n, float size) {
    for (int i = 0; i < n; ++i) {
        const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const float z = z0 + (z1 - z0) * f;
        const float y = y0 + (y1 - y0) * f;
        b.spike(glm::vec3(x, y - size * 0.2f, z), glm::vec2(size * 0.5f, size * 0.8f),
                glm::vec3(x, y + size * 0.9f, z - size * 0.3f), kScute);
    }
}

void teethRow(MeshBuilder& b, float x, float z0, float z1, float y, int n, float size, bool down) {
    for (int i = 0; i < n; ++i) {
        const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const glm::vec3 base(x, y, z0 + (z1 - z0) * f);
        const float len = size * (i % 2 == 0 ? 1.0f : 0.7f);  // alternate long and short fangs
        if (down) {
            // A spike points along +y; turn it over to hang from the upper jaw.
            b.push(translate(base) * rotateX(180.0f));
            b.spike(glm::vec3(0.0f), glm::vec2(size * 0.35f), glm::vec3(0.0f, len, 0.0f), kTeeth);
            b.pop();
        } else {
            b.spike(base, glm::vec2(size * 0.35f), base + glm::vec3(0.0f, len, 0.0f), kTeeth);
        }
    }
}

void buildHead(MeshBuilder& b, const CrocShape& s, const CrocFrame& f) {
    const float skullW = f.W * 0.9f;
    const float snoutW = f.W * 0.55f;
    const float skullZ1 = f.neckZ + (f.snoutZ - f.neckZ) * 0.35f;
    const float top = 0.92f * f.H;
    // Skull behind the eyes.
    b.hexa(
        {glm::vec3(-skullW, f.mouthY, f.neckZ - 0.02f * f.L),
         glm::vec3(skullW, f.mouthY, f.neckZ - 0.02f * f.L),
         glm::vec3(skullW * 0.9f, f.mouthY, skullZ1), glm::vec3(-skullW * 0.9f, f.mouthY, skullZ1),
         glm::vec3(-skullW * 0.8f, top, f.neckZ - 0.02f * f.L),
         glm::vec3(skullW * 0.8f, top, f.neckZ - 0.02f * f.L),
         glm::vec3(skullW * 0.7f, top * 0.9f, skullZ1),
         glm::vec3(-skullW * 0.7f, top * 0.9f, skullZ1)},
        kSkin);
    // Long flat upper snout.
    const float snoutTop = f.mouthY + 0.3f * f.H;
    b.hexa({glm::vec3(-skullW * 0.9f, f.mouthY, skullZ1),
            glm::vec3(skullW * 0.9f, f.mouthY, skullZ1), glm::vec3(snoutW, f.mouthY, f.snoutZ),
            glm::vec3(-snoutW, f.mouthY, f.snoutZ), glm::vec3(-skullW * 0.7f, top * 0.9f, skullZ1),
            glm::vec3(skullW * 0.7f, top * 0.9f, skullZ1),
            glm::vec3(snoutW * 0.8f, snoutTop, f.snoutZ - 0.01f * f.L),
            glm::vec3(-snoutW * 0.8f, snoutTop, f.snoutZ - 0.01f * f.L)},
           kSkin);
    // Palate: the red inside shows when the jaws open.
    b.hexa({glm::vec3(-skullW * 0.8f, f.mouthY - 0.02f * f.H, f.neckZ),
            glm::vec3(skullW * 0.8f, f.mouthY - 0.02f * f.H, f.neckZ),
            glm::vec3(snoutW * 0.8f, f.mouthY - 0.02f * f.H, f.snoutZ - 0.03f * f.L),
            glm::vec3(-snoutW * 0.8f, f.mouthY - 0.02f * f.H, f.snoutZ - 0.03f * f.L),
            glm::vec3(-skullW * 0.8f, f.mouthY + 0.01f * f.H, f.neckZ),
            glm::vec3(skullW * 0.8f, f.mouthY + 0.01f * f.H, f.neckZ),
            glm::vec3(snoutW * 0.8f, f.mouthY + 0.01f * f.H, f.snoutZ - 0.03f * f.L),
            glm::vec3(-snoutW * 0.8f, f.mouthY + 0.01f * f.H, f.snoutZ - 0.03f * f.L)},
           kMouth);
    const float toothSize = 0.16f * f.H;
    for (float side : {-1.0f, 1.0f}) {
        // Eyes on top of the skull: the shape a player learns to fear above the water line.
        const float e = 0.035f * f.L * (s.headFrac / 0.33f) * (s.length < 1.5f ? 1.3f : 1.0f);
        const glm::vec3 eye(side * skullW * 0.55f, top + e * 0.4f, f.neckZ + 0.06f * f.L);
        b.box(eye - glm::vec3(0.0f, e * 0.3f, 0.0f), glm::vec3(e * 1.15f, e * 0.8f, e * 1.2f),
              kSkin);
        b.box(eye + glm::vec3(side * e * 0.2f, e * 0.45f, e * 0.25f),
              glm::vec3(e * 0.8f, e * 0.55f, e * 0.8f), kEye);
        b.box(eye + glm::vec3(side * e * 0.25f, e * 0.55f, e * 0.95f),
              glm::vec3(e * 0.18f, e * 0.45f, e * 0.12f), kPupil);
        // Nostril bumps at the snout tip.
        b.box(glm::vec3(side * snoutW * 0.4f, snoutTop + 0.01f * f.H, f.snoutZ - 0.04f * f.L),
              glm::vec3(0.025f * f.H + 0.01f, 0.04f * f.H, 0.03f * f.H + 0.01f), kScute);
        // Upper teeth on the outer edge of the snout, over the narrower lower jaw, so a closed
        // mouth still shows its white zigzag from the side.
        teethRow(b, side * snoutW * 0.97f, f.snoutZ - 0.025f * f.L, skullZ1 + 0.02f * f.L,
                 f.mouthY + 0.005f, s.teeth, toothSize, true);
    }
}

void buildJaw(MeshBuilder& b, const CrocShape& s, const CrocFrame& f) {
    const float skullW = f.W * 0.82f;
    const float snoutW = f.W * 0.45f;
    const float bottom = 0.08f * f.H;
    const float z0 = f.neckZ - 0.01f * f.L;
    const float z1 = f.snoutZ - 0.015f * f.L;
    b.hexa({glm::vec3(-skullW, bottom, z0), glm::vec3(skullW, bottom, z0),
            glm::vec3(snoutW * 0.9f, bottom + 0.05f * f.H, z1),
            glm::vec3(-snoutW * 0.9f, bottom + 0.05f * f.H, z1),
            glm::vec3(-skullW, f.mouthY - 0.025f * f.H, z0),
            glm::vec3(skullW, f.mouthY - 0.025f * f.H, z0),
            glm::vec3(snoutW, f.mouthY - 0.025f * f.H, z1),
            glm::vec3(-snoutW, f.mouthY - 0.025f * f.H, z1)},
           kBelly);
    // Tongue, red on the floor of the mouth.
    b.box(glm::vec3(0.0f, f.mouthY - 0.02f * f.H, (z0 + z1) * 0.5f - 0.03f * f.L),
          glm::vec3(snoutW * 0.9f, 0.012f * f.H, (z1 - z0) * 0.35f), kMouth);
    const float toothSize = 0.12f * f.H;
    for (float side : {-1.0f, 1.0f}) {
        teethRow(b, side * snoutW * 0.75f, z1 - 0.03f * f.L, z0 + 0.05f * f.L,
                 f.mouthY - 0.03f * f.H, s.teeth, toothSize, false);
    }
}

void buildLeg(MeshBuilder& b, const CrocFrame& f, float side, float z) {
    const float t = 0.05f * f.H + 0.02f * f.L * 0.1f;
    const glm::vec3 hip(side * f.W * 0.85f, 0.45f * f.H, z);
    const glm::vec3 footC(side * (f.W * 1.45f), 0.03f * f.H, z + 0.03f * f.L);
    // Splayed leg: out and down from the hip, the way crocodiles sprawl.
    b.hexa(
        {glm::vec3(footC.x - t, footC.y, footC.z - t), glm::vec3(footC.x + t, footC.y, footC.z - t),
         glm::vec3(footC.x + t, footC.y, footC.z + t), glm::vec3(footC.x - t, footC.y, footC.z + t),
         glm::vec3(hip.x - t * 1.3f, hip.y + t, hip.z - t * 1.3f),
         glm::vec3(hip.x + t * 1.3f, hip.y + t, hip.z - t * 1.3f),
         glm::vec3(hip.x + t * 1.3f, hip.y + t, hip.z + t * 1.3f),
         glm::vec3(hip.x - t * 1.3f, hip.y + t, hip.z + t * 1.3f)},
        kSkin);
    b.taper(footC + glm::vec3(side * t * 0.5f, 0.0f, t * 1.2f),
            glm::vec3(t * 1.6f, t * 0.35f, t * 1.8f), glm::vec2(1.2f, 1.0f), glm::vec3(0.0f),
            kScute);
}

glm::vec3 legPivot(const CrocFrame& f, int leg) {
    const float side = (leg % 2 == 0) ? -1.0f : 1.0f;
    const float z = leg < 2 ? f.neckZ - 0.05f * f.L : f.bodyRearZ + 0.06f * f.L;
    return {side * f.W * 0.85f, 0.45f * f.H, z};
}

}  // namespace

BuiltModel buildCroc(ModelId id) {
    const CrocShape& s = shapeFor(id);
    const CrocFrame f = frameOf(s);
    MeshBuilder b;
    // Body: wide and low, tapering to the tail.
    b.part("body", -1, glm::vec3(0.0f, 0.5f * f.H, 0.0f));
    b.hexa({glm::vec3(-f.W * 0.75f, 0.05f * f.H, f.bodyRearZ),
            glm::vec3(f.W * 0.75f, 0.05f * f.H, f.bodyRearZ),
            glm::vec3(f.W * 0.85f, 0.05f * f.H, f.neckZ),
            glm::vec3(-f.W * 0.85f, 0.05f * f.H, f.neckZ),
            glm::vec3(-f.W * 0.65f, 0.9f * f.H, f.bodyRearZ),
            glm::vec3(f.W * 0.65f, 0.9f * f.H, f.bodyRearZ),
            glm::vec3(f.W * 0.75f, 0.95f * f.H, f.neckZ),
            glm::vec3(-f.W * 0.75f, 0.95f * f.H, f.neckZ)},
           kSkin);
    const float midZ = (f.bodyRearZ + f.neckZ) * 0.5f;
    b.taper(glm::vec3(0.0f, 0.0f, midZ),
            glm::vec3(f.W * 1.0f, 0.12f * f.H, (f.neckZ - f.bodyRearZ) * 0.45f),
            glm::vec2(0.85f, 1.0f), glm::vec3(0.0f), kBelly);
    // Middle bulge so the widest point is mid-body.
    b.taper(glm::vec3(0.0f, 0.3f * f.H, midZ),
            glm::vec3(f.W, 0.3f * f.H, (f.neckZ - f.bodyRearZ) * 0.3f), glm::vec2(0.85f, 1.0f),
            glm::vec3(0.0f), kSkin);
    const float scuteSize = 0.16f * f.H + 0.01f;
    for (float side : {-0.35f, 0.35f}) {
        scuteRow(b, side * f.W, f.bodyRearZ, f.neckZ - 0.02f * f.L, 0.9f * f.H, 0.95f * f.H,
                 s.scutes, scuteSize);
    }
    b.part("head", kBody, f.neck);
    buildHead(b, s, f);
    b.part("jaw", kHead, f.hinge);
    buildJaw(b, s, f);
    // Tail in two pieces so it can swing; a single row of scutes on the end piece.
    b.part("tail1", kBody, f.tail1);
    const float tz = f.tail2.z;
    b.hexa({glm::vec3(-f.W * 0.7f, 0.1f * f.H, f.bodyRearZ + 0.01f * f.L),
            glm::vec3(f.W * 0.7f, 0.1f * f.H, f.bodyRearZ + 0.01f * f.L),
            glm::vec3(f.W * 0.4f, 0.15f * f.H, tz), glm::vec3(-f.W * 0.4f, 0.15f * f.H, tz),
            glm::vec3(-f.W * 0.6f, 0.85f * f.H, f.bodyRearZ + 0.01f * f.L),
            glm::vec3(f.W * 0.6f, 0.85f * f.H, f.bodyRearZ + 0.01f * f.L),
            glm::vec3(f.W * 0.32f, 0.7f * f.H, tz), glm::vec3(-f.W * 0.32f, 0.7f * f.H, tz)},
           kSkin);
    for (float side : {-0.3f, 0.3f}) {
        scuteRow(b, side * f.W, tz, f.bodyRearZ, 0.7f * f.H, 0.85f * f.H, 3, scuteSize * 0.9f);
    }
    b.part("tail2", kTail1, f.tail2);
    b.hexa({glm::vec3(-f.W * 0.4f, 0.15f * f.H, tz + 0.005f * f.L),
            glm::vec3(f.W * 0.4f, 0.15f * f.H, tz + 0.005f * f.L),
            glm::vec3(f.W * 0.05f, 0.35f * f.H, f.tailTipZ),
            glm::vec3(-f.W * 0.05f, 0.35f * f.H, f.tailTipZ),
            glm::vec3(-f.W * 0.32f, 0.7f * f.H, tz + 0.005f * f.L),
            glm::vec3(f.W * 0.32f, 0.7f * f.H, tz + 0.005f * f.L),
            glm::vec3(f.W * 0.03f, 0.45f * f.H, f.tailTipZ),
            glm::vec3(-f.W * 0.03f, 0.45f * f.H, f.tailTipZ)},
           kSkin);
    scuteRow(b, 0.0f, f.tailTipZ + 0.03f * f.L, tz, 0.5f * f.H, 0.7f * f.H, 4, scuteSize * 0.8f);
    const char* const legNames[4] = {"leg_fl", "leg_fr", "leg_bl", "leg_br"};
    for (int leg = 0; leg < 4; ++leg) {
        const glm::vec3 p = legPivot(f, leg);
        b.part(legNames[leg], kBody, p);
        buildLeg(b, f, p.x < 0.0f ? -1.0f : 1.0f, p.z);
    }
    return b.finish(s.name, {"skin", "belly", "scute", "eye", "pupil", "mouth", "teeth"},
                    {{rgb(s.skin), rgb(s.belly), rgb(s.scute), rgb(s.eye), rgb(0x141414),
                      rgb(s.mouth), rgb(0xfaf6e8)}});
}

namespace {

struct CrocPose {
    float lift = 0.0f;       // body y, units
    float forward = 0.0f;    // body z, units
    float pitch = 0.0f;      // body nose up (negative) / down (positive), degrees
    float headUp = 0.0f;     // upper jaw lift, degrees
    float jawOpen = 0.0f;    // lower jaw drop, degrees
    float tailSwing = 0.0f;  // degrees, tail1; tail2 follows with a lag
    float tailLag = 0.0f;
    float legPaddle = 0.0f;  // degrees, front and back legs in opposite phase
    float stretch = 1.0f;    // body length scale (a lunge)
};

void apply(const CrocFrame& f, const CrocPose& p, std::span<glm::mat4> out) {
    const glm::vec3 centre(0.0f, 0.5f * f.H, 0.0f);
    out[kBody] = translate(glm::vec3(0.0f, p.lift, p.forward)) *
                 about(centre, rotateX(p.pitch) * scale(glm::vec3(1.0f, 1.0f, p.stretch)));
    out[kHead] = about(f.neck, rotateX(-p.headUp));
    out[kJaw] = about(f.hinge, rotateX(p.jawOpen + p.headUp));
    out[kTail1] = about(f.tail1, rotateY(p.tailSwing));
    out[kTail2] = about(f.tail2, rotateY(p.tailLag));
    for (int leg = 0; leg < 4; ++leg) {
        const float phase = (leg == 0 || leg == 3) ? 1.0f : -1.0f;
        out[static_cast<std::size_t>(kLegFL + leg)] =
            about(legPivot(f, leg), rotateY(phase * p.legPaddle));
    }
}

// How far Vuraz rears up from its swimming depth to bite (units, along its own up): it swims
// below the surface and only its bite breaks it.
constexpr float kVurazBiteRise = 0.8f;

}  // namespace

glm::vec3 crocJawPoint(ModelId id) {
    const CrocFrame f = frameOf(shapeFor(id));
    const float skullZ1 = f.neckZ + (f.snoutZ - f.neckZ) * 0.35f;
    return {0.0f, f.mouthY, (skullZ1 + f.snoutZ) * 0.5f};
}

BuiltModel buildCrocEyes() {
    // Over the eyes of the underwater crocodile's head (as buildHead places them), a little
    // larger so they cover them, with the slit pupils in front: two yellow points with a dark
    // stroke each, the first thing of a crocodile that shows through the murk.
    const CrocShape& s = kUnderwater;
    const CrocFrame f = frameOf(s);
    const float skullW = f.W * 0.9f;
    const float top = 0.92f * f.H;
    const float e = 0.035f * f.L * (s.headFrac / 0.33f);
    MeshBuilder b;
    b.part("eyes", -1, f.neck);
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 eye(side * skullW * 0.55f, top + e * 0.4f, f.neckZ + 0.06f * f.L);
        const glm::vec3 ball = eye + glm::vec3(side * e * 0.2f, e * 0.45f, e * 0.25f);
        const glm::vec3 half(e * 0.95f, e * 0.65f, e * 0.95f);
        b.box(ball, half, 0);
        b.box(ball + glm::vec3(0.0f, 0.0f, half.z), glm::vec3(e * 0.2f, e * 0.5f, e * 0.06f), 1);
    }
    BuiltModel m = b.finish("CrocEyes", {"glow", "pupil"}, {{rgb(0xfff04a), rgb(0x141414)}});
    m.shape.glows = true;
    return m;
}

void poseCroc(ModelId id, std::string_view state, float t, std::span<glm::mat4> out) {
    if (out.size() < kCrocPartCount)
        return;
    const CrocFrame f = frameOf(shapeFor(id));
    constexpr float kTau = 6.2831853f;
    CrocPose p;
    const float loop = std::sin(wrap01(t) * kTau);
    const float lag = std::sin(wrap01(t) * kTau - 1.2f);
    const float u = clamp01(t);
    if (state == states::kCrocEmerge) {
        // Rises from under the pad's water nose first, then settles level with its eyes out.
        p.lift = -1.2f * f.H * (1.0f - smooth(0.0f, 0.8f, u)) - 0.3f * f.H;
        p.pitch = -18.0f * pulse(u, 0.0f, 0.4f, 1.0f);
        p.tailSwing = 15.0f * std::sin(u * kTau);
        p.tailLag = 22.0f * std::sin(u * kTau - 1.2f);
    } else if (state == states::kCrocWait) {
        // Waiting at the pad: low in the water, bobbing, jaws agape and snapping wider, so its
        // red mouth and white teeth show at a distance: a hazard by its shape and its motion.
        p.lift = -0.3f * f.H + 0.04f * f.H * loop;
        p.headUp = 8.0f + 6.0f * std::max(0.0f, loop);
        p.jawOpen = 14.0f + 10.0f * std::max(0.0f, loop);
        p.tailSwing = 8.0f * loop;
        p.tailLag = 14.0f * lag;
    } else if (state == states::kCrocSnap) {
        // Rears up with the jaws wide, lunges and slams them shut, then sinks back.
        const float open = pulse(u, 0.0f, 0.35f, 0.5f);
        p.lift = -0.3f * f.H + 0.6f * f.H * pulse(u, 0.0f, 0.4f, 1.0f);
        p.forward = 0.12f * f.L * pulse(u, 0.1f, 0.45f, 1.0f);
        p.pitch = -15.0f * open;
        p.headUp = 28.0f * open;
        p.jawOpen = 30.0f * open;
        p.tailSwing = 20.0f * pulse(u, 0.3f, 0.5f, 0.8f);
        p.tailLag = -25.0f * pulse(u, 0.3f, 0.55f, 0.9f);
    } else if (state == states::kCrocSwim || state == states::kVurazSwim) {
        p.tailSwing = 16.0f * loop;
        p.tailLag = 28.0f * lag;
        p.legPaddle = 20.0f * loop;
        p.jawOpen = 4.0f;
        p.lift = 0.02f * f.H * loop;
    } else if (state == states::kBabyCrocSnap) {
        // The underwater snap starts a quarter in: jaws open up to 0.45, shut by 0.55, then a
        // shake.
        const float open = pulse(u, 0.15f, 0.45f, 0.55f);
        p.headUp = 25.0f * open;
        p.jawOpen = 35.0f * open;
        p.forward = 0.15f * f.L * pulse(u, 0.25f, 0.55f, 1.0f);
        p.tailSwing = 25.0f * std::sin(u * 3.0f * kTau) * smooth(0.5f, 0.6f, u) * (1.0f - u);
        p.tailLag = -p.tailSwing * 1.4f;
    } else if (state == states::kVurazBackOff) {
        // Backing away: head raised, jaws ajar, tail beating slowly, a little nose-up.
        p.headUp = 12.0f + 3.0f * loop;
        p.jawOpen = 10.0f;
        p.pitch = -6.0f;
        p.tailSwing = 22.0f * loop;
        p.tailLag = 34.0f * lag;
        p.legPaddle = -15.0f * loop;
    } else if (state == states::kVurazLunge) {
        // Lunging: stretched long and low, jaws wide, fast tail beats.
        const float fast = std::sin(wrap01(t) * 2.0f * kTau);
        p.headUp = 20.0f;
        p.jawOpen = 28.0f;
        p.stretch = 1.06f;
        p.pitch = 4.0f;
        p.tailSwing = 26.0f * fast;
        p.tailLag = 36.0f * std::sin(wrap01(t) * 2.0f * kTau - 1.2f);
        p.legPaddle = 25.0f * fast;
    } else if (state == states::kVurazBite) {
        // The bite: Vuraz surges up from its swimming depth with the widest gape up to 0.3, the
        // jaws slam shut by 0.5 (the frog is gone at half way), then a shake of the head with
        // the catch as it sinks back down, so no head is left at the empty pad.
        const float open = u < 0.3f ? smooth(0.0f, 0.3f, u) : 1.0f - smooth(0.3f, 0.45f, u);
        p.lift = kVurazBiteRise * (smooth(0.0f, 0.3f, u) - smooth(0.6f, 0.95f, u));
        p.headUp = 38.0f * open;
        p.jawOpen = 42.0f * open;
        p.pitch = -10.0f * open + 6.0f * pulse(u, 0.4f, 0.5f, 0.7f);
        p.forward = 0.1f * f.L * pulse(u, 0.2f, 0.5f, 1.0f);
        const float shake = std::sin(u * 6.0f * kTau) * smooth(0.5f, 0.55f, u) * (1.0f - u);
        p.tailSwing = 20.0f * shake;
        p.tailLag = -30.0f * shake;
        out[kBody] = glm::mat4(1.0f);
        apply(f, p, out);
        out[kBody] = out[kBody] * about(f.neck, rotateY(10.0f * shake));
        return;
    } else {
        return;  // rest pose
    }
    apply(f, p, out);
}

}  // namespace lily::content::detail
