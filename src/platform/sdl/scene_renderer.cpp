#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>  // Required for: perspective()
#include <glm/gtc/type_ptr.hpp>          // Required for: value_ptr()

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/flat_mesh.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/render_components.h"
#include "platform/scene.h"

namespace eng::gfx {
namespace {

// Most whirlpools the water draws at once; the river shows at most six on screen.
constexpr int kMaxWhirlpools = 8;
// Water: a square of this half-size in units follows the camera, wider than the far clip so
// its edge is always lost in the fog.
constexpr float kWaterHalfSize = 400.0f;
// Light the shaded side still gets from the sky, as a fraction of the sky colour.
constexpr float kAmbient = 0.5f;
// Fog without a post-processing profile: just enough that blocks recycled at the far end fade
// in rather than pop.
constexpr float kBaselineFogDensity = 0.011f;
// The sun's glow in the sky fades below one colour step about 12 degrees from it; a sun higher
// than 15 degrees (this sine) keeps it clear of the horizon.
constexpr float kSunGlowClearance = 0.26f;
// The full sky shader starts this far (screen heights, -1..1) below the horizon line, so no row
// of pixels is missed at the seam.
constexpr float kHorizonMargin = 0.01f;
// A posed model's parts swing out of their rest bounds; the culling sphere grows by this.
constexpr float kPosedBoundsScale = 1.5f;

// The per-frame uniforms every 3D shader reads (std140 layout).
struct FrameUniforms {
    glm::mat4 viewProj;
    glm::mat4 invViewProj;
    glm::vec4 camPos;      // xyz; w: seconds for the water
    glm::vec4 lightDir;    // xyz towards the sun; w intensity
    glm::vec4 lightColor;  // rgb; w ambient
    glm::vec4 fogColor;    // rgb; w density
    glm::vec4 tint;        // rgb; w saturation
    glm::vec4 post;        // x vignette, y/z viewport size, w 1 when the camera is underwater
    glm::vec4 skyTop;
    glm::vec4 skyHorizon;
    glm::vec4 camRight;
    glm::vec4 camUp;
    glm::vec4 quality;     // x 1: the water's ripple; y 1: the water's glint
    glm::vec4 pointLight;  // xyz the lamp's position; w its range (0: no lamp)
    glm::vec4 pointColor;  // rgb its colour times its intensity
    glm::vec4 fogLook;     // rgb the fog colour through the tint and saturation
};

#define FRAME_BLOCK                                                                          \
    "layout(std140) uniform Frame {\n"                                                       \
    "  mat4 uViewProj; mat4 uInvViewProj; vec4 uCamPos; vec4 uLightDir; vec4 uLightColor;\n" \
    "  vec4 uFogColor; vec4 uTint; vec4 uPost; vec4 uSkyTop; vec4 uSkyHorizon;\n"            \
    "  vec4 uCamRight; vec4 uCamUp; vec4 uQuality; vec4 uPointLight; vec4 uPointColor;\n"    \
    "  vec4 uFogLook;\n"                                                                     \
    "};\n"

#define LOOK_FUNCTIONS_FOG                                  \
    "vec3 fogged(vec3 c, float dist) {\n"                   \
    "  float k = uFogColor.w * dist;\n"                     \
    "  float f = 1.0 - exp(-k * k);\n"                      \
    "  return mix(c, uFogColor.rgb, clamp(f, 0.0, 1.0));\n" \
    "}\n"

#define LOOK_FUNCTIONS                                               \
    LOOK_FUNCTIONS_FOG                                               \
    "vec3 look(vec3 c) {\n"                                          \
    "  c *= uTint.rgb;\n"                                            \
    "  float l = dot(c, vec3(0.299, 0.587, 0.114));\n"               \
    "  c = mix(vec3(l), c, uTint.w);\n"                              \
    "  if (uPost.x > 0.0) {\n"                                       \
    "    vec2 uv = gl_FragCoord.xy / uPost.yz - 0.5;\n"              \
    "    c *= 1.0 - uPost.x * smoothstep(0.25, 0.75, length(uv));\n" \
    "  }\n"                                                          \
    "  return clamp(c, 0.0, 1.0);\n"                                 \
    "}\n"

// The tint and the saturation of the look worked out at a vertex: both are linear, so they
// interpolate exactly, and the fragment stage is left with the vignette alone.
#define LOOK_AT_VERTEX                                      \
    "vec3 tinted(vec3 c) {\n"                               \
    "  c *= uTint.rgb;\n"                                   \
    "  float l = dot(c, vec3(0.299, 0.587, 0.114));\n"      \
    "  return clamp(mix(vec3(l), c, uTint.w), 0.0, 1.0);\n" \
    "}\n"

// The vignette darkens towards the corners; most looks have none, and then it costs nothing.
#define VIGNETTE_FUNCTION                                            \
    "vec3 vignetted(vec3 c) {\n"                                     \
    "  if (uPost.x > 0.0) {\n"                                       \
    "    vec2 uv = gl_FragCoord.xy / uPost.yz - 0.5;\n"              \
    "    c *= 1.0 - uPost.x * smoothstep(0.25, 0.75, length(uv));\n" \
    "  }\n"                                                          \
    "  return c;\n"                                                  \
    "}\n"

// Flat shading: a face takes its lit colour from its last corner, which carries the face's
// normal and colour (the meshes are indexed so that shared corners are shaded once). The fog
// still grows smoothly across the face: its share goes on as its own value, and the fragment
// stage mixes in the fog colour (through the tint and saturation, which are linear).
const char* kMeshVs = "#version 330 core\n" FRAME_BLOCK LOOK_AT_VERTEX R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPart;
uniform samplerBuffer uInst;
uniform int uBase;
uniform int uStride;
uniform int uUnlit;
uniform int uOutline;  // 1: these are outlines
flat out vec4 vColor;
out float vFog;
float fogShare(float dist) {
  float k = uFogColor.w * dist;
  return clamp(1.0 - exp(-k * k), 0.0, 1.0);
}
void main() {
  int b = uBase + gl_InstanceID * uStride;
  vec4 tint = texelFetch(uInst, b);
  int m = b + 1 + int(aPart + 0.5) * 4;
  mat4 M = mat4(texelFetch(uInst, m), texelFetch(uInst, m + 1), texelFetch(uInst, m + 2),
                texelFetch(uInst, m + 3));
  vec4 w = M * vec4(aPos, 1.0);
  if (uOutline != 0) {
    // An outline is a slightly grown copy of its model in one flat colour (the instance's
    // tint), kept off the model's own pixels, so only the rim round its silhouette shows. Fog
    // takes a third of its hold.
    float len = distance(w.xyz, uCamPos.xyz);
    gl_Position = uViewProj * w;
    vColor = vec4(tinted(tint.rgb), tint.a);
    vFog = fogShare(len / 3.0);
    return;
  }
  vec4 base = aColor * tint;
  vec3 c = base.rgb;
  vFog = 0.0;
  if (uUnlit == 0) {
    vec3 n = normalize(mat3(M) * aNormal);
    float d = max(dot(n, uLightDir.xyz), 0.0);
    vec3 amb = mix(uSkyHorizon.rgb * 0.6, uSkyTop.rgb, 0.5 + 0.5 * n.y) * uLightColor.w;
    vec3 lit = amb + uLightColor.rgb * uLightDir.w * d;
    // The lamp: bright at its heart, nothing at its range, and the fog thins in its light.
    float near = 0.0;
    if (uPointLight.w > 0.0) {
      vec3 toLamp = uPointLight.xyz - w.xyz;
      float dl = length(toLamp);
      near = clamp(1.0 - dl / uPointLight.w, 0.0, 1.0);
      near *= near;
      lit += uPointColor.rgb * near * (0.4 + 0.6 * max(dot(n, toLamp / max(dl, 1e-4)), 0.0));
    }
    c = c * lit;
    vFog = fogShare(distance(w.xyz, uCamPos.xyz) * (1.0 - 0.7 * near));
  }
  gl_Position = uViewProj * w;
  vColor = vec4(tinted(c), base.a);
}
)";

const char* kMeshFs = "#version 330 core\n" FRAME_BLOCK VIGNETTE_FUNCTION R"(
flat in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
  fragColor = vec4(vignetted(mix(vColor.rgb, uFogLook.rgb, vFog)), vColor.a);
}
)";

const char* kSkyVs = "#version 330 core\n" FRAME_BLOCK R"(
uniform vec2 uBand;  // the band of the screen drawn, bottom and top, in -1..1
out vec3 vDir;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, (gl_VertexID & 2) != 0 ? uBand.y : uBand.x);
  // The far plane faces the eye, so across the screen its points move in step with the pixel:
  // the way out to the sky interpolates exactly from the corners.
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = far.xyz / far.w - uCamPos.xyz;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

const char* kSkyFs = "#version 330 core\n" FRAME_BLOCK LOOK_FUNCTIONS R"(
in vec3 vDir;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  vec3 c = mix(uSkyHorizon.rgb, uSkyTop.rgb, smoothstep(0.0, 0.6, dir.y));
  float sun = max(dot(dir, uLightDir.xyz), 0.0);
  sun *= sun; sun *= sun; sun *= sun; sun *= sun; sun *= sun; sun *= sun; sun *= sun; sun *= sun;
  c += uLightColor.rgb * sun * 0.6;
  if (uPost.w > 0.5) c = uFogColor.rgb;
  fragColor = vec4(look(c), 1.0);
}
)";

// Below the horizon the sky is only ever seen through the water, and there it is the plain
// horizon colour (the sun is high enough that its glow stays above the horizon).
const char* kSkyBelowFs = "#version 330 core\n" FRAME_BLOCK LOOK_FUNCTIONS R"(
out vec4 fragColor;
void main() {
  fragColor = vec4(look(uSkyHorizon.rgb), 1.0);
}
)";

// The water is drawn twice over: the plain surface, a square that follows the camera, and each
// whirlpool as a small square of its own that also works out the swirl. Only the pixels under a
// whirlpool's square pay for the swirl, instead of every water pixel looping over them all.
#define WATER_UNIFORMS                                        \
    "const int kMaxWhirl = 8;\n"                              \
    "uniform vec4 uWhirl[kMaxWhirl];  // xz centre, radius\n" \
    "uniform int uWhirlCount;\n"

const char* kWaterVs = "#version 330 core\n" FRAME_BLOCK WATER_UNIFORMS R"(
uniform float uHalfSize;
uniform int uWhirlpools;
out vec3 vWorld;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec3 w;
  if (uWhirlpools != 0) {
    vec4 pool = uWhirl[gl_InstanceID];
    w = vec3(pool.x + p.x * pool.z, 0.0, pool.y + p.y * pool.z);
  } else {
    w = vec3(uCamPos.x + p.x * uHalfSize, 0.0, uCamPos.z + p.y * uHalfSize);
  }
  vWorld = w;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

const char* kWaterFsBody = R"(
in vec3 vWorld;
out vec4 fragColor;
void main() {
  float t = uCamPos.w;
  vec2 p = vWorld.xz;
  // Two slow wave trains across the river make the ripple the eye reads as flowing water.
  // The low quality keeps the water flat: no wave trains, no glint.
  float w1 = 0.0;
  float w2 = 0.0;
  if (uQuality.x > 0.5) {
    w1 = sin(p.x * 1.7 + p.y * 0.6 + t * 1.3);
    w2 = sin(p.x * -0.8 + p.y * 2.1 - t * 1.7);
  }
  vec3 n = normalize(vec3(0.08 * w1, 1.0, 0.08 * w2));
  vec3 shallow = vec3(0.20, 0.62, 0.70);
  vec3 deep = vec3(0.06, 0.30, 0.42);
  vec3 c = mix(deep, shallow, 0.55 + 0.15 * (w1 + w2));
  float alpha = 0.82;
#ifdef WHIRLPOOLS
  for (int i = 0; i < uWhirlCount; ++i) {
    float r = uWhirl[i].z;
    vec2 d = p - uWhirl[i].xy;
    float dist = length(d);
    if (dist >= r) continue;
    float k = 1.0 - dist / r;
    float ang = atan(d.y, d.x);
    float arms = sin(ang * 3.0 + dist * 9.0 / max(r, 0.2) - t * 6.0);
    vec3 pool = mix(deep * 0.5, vec3(0.9, 0.97, 1.0), smoothstep(0.55, 0.95, arms) * (1.0 - k * 0.6));
    c = mix(c, pool, smoothstep(0.0, 0.35, k));
    alpha = mix(alpha, 0.95, k);
  }
#endif
  // A tight highlight by repeated squaring (the 64th power): far cheaper than pow() per pixel.
  float shine = 0.0;
  if (uQuality.y > 0.5) {
    vec3 v = normalize(uCamPos.xyz - vWorld);
    vec3 h = normalize(v + uLightDir.xyz);
    shine = max(dot(n, h), 0.0);
    shine *= shine; shine *= shine; shine *= shine; shine *= shine; shine *= shine; shine *= shine;
    shine *= uLightDir.w;
  }
  float diff = max(dot(n, uLightDir.xyz), 0.0);
  c = c * (uLightColor.w + 0.6 * diff) + uLightColor.rgb * shine * 0.8;
  if (uPost.w > 0.5) {
    // Seen from below: the bright skin of the surface.
    c = mix(uFogColor.rgb, vec3(0.55, 0.8, 0.9), 0.5);
    alpha = 0.6;
  }
  c = fogged(c, distance(vWorld, uCamPos.xyz));
  fragColor = vec4(look(c), alpha);
}
)";

const char* kWaterFsHead = FRAME_BLOCK LOOK_FUNCTIONS WATER_UNIFORMS;

const char* kParticleVs = "#version 330 core\n" FRAME_BLOCK R"(
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec2 q = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec3 w = aCentreSize.xyz + (uCamRight.xyz * q.x + uCamUp.xyz * q.y) * aCentreSize.w * 0.5;
  vUv = q;
  vColor = aColor;
  vWorld = w;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

const char* kParticleFs = "#version 330 core\n" FRAME_BLOCK LOOK_FUNCTIONS R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
  float r = length(vUv);
  if (r > 1.0) discard;
  vec3 c = fogged(vColor.rgb, distance(vWorld, uCamPos.xyz));
  fragColor = vec4(look(c), vColor.a * (1.0 - smoothstep(0.6, 1.0, r)));
}
)";

struct PackedVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float part;
};
static_assert(sizeof(PackedVertex) == 32);

std::uint8_t unorm8(float v) {
    return static_cast<std::uint8_t>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f));
}

const void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

void bindFrameBlock(GLuint program) {
    GLuint index = glGetUniformBlockIndex(program, "Frame");
    if (index != GL_INVALID_INDEX)
        glUniformBlockBinding(program, index, 0);
}

// The six planes of the view frustum, for sphere tests (normal . p + d >= -r is inside).
void frustumPlanes(const Mat4& m, glm::vec4 out[6]) {
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    out[0] = r3 + r0;
    out[1] = r3 - r0;
    out[2] = r3 + r1;
    out[3] = r3 - r1;
    out[4] = r3 + r2;
    out[5] = r3 - r2;
    for (int i = 0; i < 6; ++i) out[i] /= glm::length(glm::vec3(out[i]));
}

// The screen height (-1 at the bottom, 1 at the top) below which the sky looks down past the
// horizon at both sides of the screen (the far plane lies under the water): there it is the
// plain horizon colour, and it is only ever seen through the water. -1 when there is no such
// part: the camera under the water, the sun low enough that its glow reaches below the horizon,
// or the view tipped over.
float skyHorizonLine(const Mat4& invViewProj, Vec3 camPos, Vec3 lightDir) {
    if (camPos.y <= 0.0f || lightDir.y < kSunGlowClearance)
        return -1.0f;
    // The far plane faces the eye, so its points move in step with the screen position:
    // far(x, y) = a + x * bx + y * by.
    auto far = [&](float x, float y) {
        glm::vec4 p = invViewProj * glm::vec4(x, y, 1.0f, 1.0f);
        return Vec3(p) / p.w;
    };
    Vec3 a = far(0.0f, 0.0f);
    float bx = far(1.0f, 0.0f).y - a.y;
    float by = far(0.0f, 1.0f).y - a.y;
    if (by <= 1e-4f)
        return -1.0f;
    // The height where the far plane meets the water, at the screen's left and right edges.
    float left = -(a.y - bx) / by;
    float right = -(a.y + bx) / by;
    return glm::clamp(std::min(left, right), -1.0f, 1.0f);
}

template <class T>
bool isA(const Component* c) {
    return typeid(*c) == typeid(T);
}

}  // namespace

bool SceneRenderer::init() {
    meshProgram_ = buildProgram("mesh", kMeshVs, kMeshFs);
    skyProgram_ = buildProgram("sky", kSkyVs, kSkyFs);
    skyBelowProgram_ = buildProgram("sky below the horizon", kSkyVs, kSkyBelowFs);
    const std::string waterFs = std::string("#version 330 core\n") + kWaterFsHead + kWaterFsBody;
    const std::string whirlpoolFs =
        std::string("#version 330 core\n#define WHIRLPOOLS 1\n") + kWaterFsHead + kWaterFsBody;
    waterProgram_ = buildProgram("water", kWaterVs, waterFs.c_str());
    whirlpoolProgram_ = buildProgram("whirlpools", kWaterVs, whirlpoolFs.c_str());
    particleProgram_ = buildProgram("particles", kParticleVs, kParticleFs);
    if (meshProgram_ == 0 || skyProgram_ == 0 || skyBelowProgram_ == 0 || waterProgram_ == 0 ||
        whirlpoolProgram_ == 0 || particleProgram_ == 0)
        return false;
    for (GLuint p : {meshProgram_, skyProgram_, skyBelowProgram_, waterProgram_, whirlpoolProgram_,
                     particleProgram_})
        bindFrameBlock(p);
    skyBandLoc_ = glGetUniformLocation(skyProgram_, "uBand");
    skyBelowBandLoc_ = glGetUniformLocation(skyBelowProgram_, "uBand");

    glUseProgram(meshProgram_);
    glUniform1i(glGetUniformLocation(meshProgram_, "uInst"), 1);
    meshBaseLoc_ = glGetUniformLocation(meshProgram_, "uBase");
    meshStrideLoc_ = glGetUniformLocation(meshProgram_, "uStride");
    meshUnlitLoc_ = glGetUniformLocation(meshProgram_, "uUnlit");
    meshOutlineLoc_ = glGetUniformLocation(meshProgram_, "uOutline");
    glUseProgram(waterProgram_);
    glUniform1f(glGetUniformLocation(waterProgram_, "uHalfSize"), kWaterHalfSize);
    glUniform1i(glGetUniformLocation(waterProgram_, "uWhirlpools"), 0);
    glUseProgram(whirlpoolProgram_);
    glUniform1i(glGetUniformLocation(whirlpoolProgram_, "uWhirlpools"), 1);
    waterWhirlLoc_ = glGetUniformLocation(whirlpoolProgram_, "uWhirl");
    waterWhirlCountLoc_ = glGetUniformLocation(whirlpoolProgram_, "uWhirlCount");
    glUseProgram(0);

    glGenBuffers(1, &frameUbo_);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameUniforms), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo_);

    glGenVertexArrays(1, &meshVao_);
    glGenBuffers(1, &meshVbo_);
    glGenBuffers(1, &meshIbo_);
    glBindVertexArray(meshVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);  // kept by the vertex array
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          offsetOf(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          offsetOf(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PackedVertex),
                          offsetOf(offsetof(PackedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          offsetOf(offsetof(PackedVertex, part)));

    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_TEXTURE_BUFFER, instanceBuffer_);
    glBufferData(GL_TEXTURE_BUFFER, 16, nullptr, GL_STREAM_DRAW);
    glGenTextures(1, &instanceTexture_);
    glBindTexture(GL_TEXTURE_BUFFER, instanceTexture_);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, instanceBuffer_);
    glBindTexture(GL_TEXTURE_BUFFER, 0);

    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), offsetOf(0));
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), offsetOf(4 * sizeof(float)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);

    // Sized for the river scene at once, so a steady frame never grows them.
    instances_.reserve(2048);
    groups_.reserve(256);
    texels_.reserve(2048 * 9);
    partLocal_.resize(64);
    partModel_.resize(64);
    particleData_.reserve(64 * 8 * 32);
    ok_ = true;
    return true;
}

void SceneRenderer::shutdown() {
    for (GLuint p : {meshProgram_, skyProgram_, skyBelowProgram_, waterProgram_, whirlpoolProgram_,
                     particleProgram_}) {
        if (p != 0)
            glDeleteProgram(p);
    }
    GLuint buffers[] = {meshVbo_, meshIbo_, instanceBuffer_, particleVbo_, frameUbo_};
    glDeleteBuffers(5, buffers);
    GLuint arrays[] = {meshVao_, emptyVao_, particleVao_};
    glDeleteVertexArrays(3, arrays);
    glDeleteTextures(1, &instanceTexture_);
    *this = SceneRenderer{};
}

void SceneRenderer::syncModels() {
    const ModelRegistry& reg = modelRegistry();
    if (reg.generation() == registryGeneration_)
        return;
    registryGeneration_ = reg.generation();
    // Every model and skin goes into one buffer, so the whole scene draws from one vertex array;
    // the index lists into one more.
    std::vector<PackedVertex> all;
    std::vector<GLuint> indices;
    std::size_t uneven = 0, unindexedVertices = 0;
    gpuModels_.assign(static_cast<std::size_t>(reg.count()), GpuModel{});
    std::size_t largestParts = 1;
    for (int id = 0; id < reg.count(); ++id) {
        const ModelInfo& m = *reg.get(id);
        GpuModel& g = gpuModels_[static_cast<std::size_t>(id)];
        const FlatMesh mesh = indexFlat(m);
        uneven += mesh.unevenTriangles;
        unindexedVertices += m.vertexCount * m.skins.size();
        g.revision = m.revision;
        g.first = static_cast<GLint>(all.size());
        g.vertexCount = static_cast<GLsizei>(mesh.sources.size());
        g.firstIndex = static_cast<GLint>(indices.size());
        g.indexCount = static_cast<GLsizei>(mesh.indices.size());
        indices.insert(indices.end(), mesh.indices.begin(), mesh.indices.end());
        for (int k = 0; k < GpuModel::kLods; ++k) {
            g.lodIndices[k] = static_cast<GLsizei>(mesh.levelIndices[k]);
            g.lodArea[k] = mesh.levelArea[k];
        }
        g.skins = static_cast<int>(m.skins.size());
        g.parts = static_cast<int>(m.parts.size());
        g.centre = (m.boundsMin + m.boundsMax) * 0.5f;
        g.radius =
            glm::length(m.boundsMax - m.boundsMin) * 0.5f * (m.pose ? kPosedBoundsScale : 1.0f);
        const Vec3 half = (m.boundsMax - m.boundsMin) * 0.5f;
        g.thinHalf = std::min({half.x, half.y, half.z});
        largestParts = std::max(largestParts, m.parts.size());
        // Where each of the model's vertices is: its part and its place in the part.
        std::vector<std::pair<std::uint32_t, const MeshVertex*>> source;
        source.reserve(m.vertexCount);
        for (std::size_t p = 0; p < m.parts.size(); ++p) {
            for (const MeshVertex& v : m.parts[p].vertices)
                source.emplace_back(static_cast<std::uint32_t>(p), &v);
        }
        for (const auto& colors : m.skins) {
            for (std::uint32_t k : mesh.sources) {
                const std::uint32_t p = source[k].first;
                const MeshVertex& v = *source[k].second;
                PackedVertex pv{};
                pv.position[0] = v.position.x;
                pv.position[1] = v.position.y;
                pv.position[2] = v.position.z;
                pv.normal[0] = v.normal.x;
                pv.normal[1] = v.normal.y;
                pv.normal[2] = v.normal.z;
                glm::vec4 c = colors[k];
                pv.color[0] = unorm8(c.x);
                pv.color[1] = unorm8(c.y);
                pv.color[2] = unorm8(c.z);
                pv.color[3] = unorm8(c.w);
                pv.part = static_cast<float>(p);
                all.push_back(pv);
            }
        }
    }
    if (partLocal_.size() < largestParts) {
        partLocal_.resize(largestParts);
        partModel_.resize(largestParts);
    }
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(PackedVertex)),
                 all.empty() ? nullptr : all.data(), GL_STATIC_DRAW);
    glBindVertexArray(meshVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    LOG_INFO("renderer: %d models, %zu vertices (of %zu unindexed) and %zu indices uploaded",
             reg.count(), all.size(), unindexedVertices, indices.size());
    if (uneven > 0)
        LOG_INFO("renderer: %zu triangles differ at their corners; each takes its last corner's",
                 uneven);
}

int SceneRenderer::lodFor(const GpuModel& g, float distance, float scale, float unitsPerPixel,
                          float detailPixels) const {
    // A triangle of area A (model units) covers A * (scale / (distance * unitsPerPixel))^2
    // pixels: the coarsest level that leaves out only triangles below detailPixels.
    const float pixel = std::max(distance, 1e-3f) * unitsPerPixel / std::max(scale, 1e-6f);
    const float least = detailPixels * pixel * pixel;
    int lod = 0;
    for (int k = 1; k < GpuModel::kLods; ++k) {
        if (g.lodArea[k] <= least && g.lodIndices[k] > 0)
            lod = k;
    }
    return lod;
}

void SceneRenderer::collect(Scene& scene, const Mat4& viewProj, Vec3 camPos, Vec3 camForward,
                            float unitsPerPixel, float detailPixels) {
    instances_.clear();
    glm::vec4 planes[6];
    frustumPlanes(viewProj, planes);
    const ModelRegistry& reg = modelRegistry();
    for (const auto& owned : scene.allComponents()) {
        Component* c = owned.get();
        if (!isA<MeshRenderer>(c))
            continue;
        auto* mr = static_cast<MeshRenderer*>(c);
        if (!mr->visible || mr->model < 0 || mr->model >= reg.count())
            continue;
        const GpuModel& g = gpuModels_[static_cast<std::size_t>(mr->model)];
        if (g.vertexCount == 0 || !mr->gameObject()->activeInHierarchy())
            continue;
        // Worn accessories ride their wearer's posed part.
        Mat4 world = mr->follow != nullptr ? rendererWorld(*mr, partLocal_, partModel_)
                                           : mr->gameObject()->localToWorld();
        Vec3 centre = Vec3(world * glm::vec4(g.centre, 1.0f));
        float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])),
                                glm::length(Vec3(world[2]))});
        float radius = g.radius * scale;
        bool inside = true;
        for (const glm::vec4& p : planes) {
            if (glm::dot(Vec3(p), centre) + p.w < -radius) {
                inside = false;
                break;
            }
        }
        if (!inside)
            continue;
        int skin = (mr->skin >= 0 && mr->skin < g.skins) ? mr->skin : 0;
        bool transparent = mr->tint.w < 0.999f;
        // Measured from the nearest the bounds come, so no part of the model is drawn coarser
        // than its own distance allows.
        const int lod =
            lodFor(g, glm::distance(centre, camPos) - radius, scale, unitsPerPixel, detailPixels);
        std::uint64_t key = (std::uint64_t(transparent) << 40) | (std::uint64_t(lod) << 36) |
                            (std::uint64_t(mr->model) << 8) | std::uint64_t(skin);
        float dist = glm::dot(Vec3(world[3]) - camPos, camForward);
        auto* anim = mr->gameObject()->getComponent<Animator>();
        instances_.push_back({key, dist, mr, anim, world});
        if (mr->outline.w > 0.0f && mr->outlinePixels > 0.0f) {
            // The outline's copy grows about the model's middle by its width in units at this
            // distance, measured against the model's thinnest side, so no side of the rim is
            // narrower than asked.
            const float width =
                mr->outlinePixels * unitsPerPixel * std::max(glm::distance(centre, camPos), 1e-3f);
            const float grow = 1.0f + width / std::max(g.thinHalf * scale, 1e-3f);
            Mat4 grown = world * glm::translate(Mat4(1.0f), g.centre) *
                         glm::scale(Mat4(1.0f), Vec3(grow)) * glm::translate(Mat4(1.0f), -g.centre);
            std::uint64_t outlineKey = (std::uint64_t(1) << 41) | (std::uint64_t(lod) << 36) |
                                       (std::uint64_t(mr->model) << 8) | std::uint64_t(skin);
            instances_.push_back({outlineKey, dist, mr, anim, grown});
        }
    }
    // By model and skin, as they are drawn together; near first within each, so the depth test
    // spares the software rasteriser the shading of what is hidden behind.
    std::sort(instances_.begin(), instances_.end(), [](const Instance& a, const Instance& b) {
        return a.key != b.key ? a.key < b.key : a.distance < b.distance;
    });
}

void SceneRenderer::writeInstances() {
    const ModelRegistry& reg = modelRegistry();
    texels_.clear();
    groups_.clear();
    for (const Instance& in : instances_) {
        const ModelInfo& m = *reg.get(in.renderer->model);
        int parts = static_cast<int>(m.parts.size());
        int stride = 1 + parts * 4;
        bool transparent = ((in.key >> 40) & 1) != 0;
        bool outline = ((in.key >> 41) & 1) != 0;
        int skin = static_cast<int>(in.key & 0xff);
        int lod = static_cast<int>((in.key >> 36) & 3);
        if (groups_.empty() || groups_.back().model != in.renderer->model ||
            groups_.back().skin != skin || groups_.back().transparent != transparent ||
            groups_.back().outline != outline || groups_.back().lod != lod) {
            groups_.push_back({in.renderer->model, skin, transparent, outline, false, lod,
                               static_cast<int>(texels_.size()), stride, 0});
        }
        groups_.back().count += 1;

        std::span<Mat4> local(partLocal_.data(), static_cast<std::size_t>(parts));
        std::fill(local.begin(), local.end(), Mat4(1.0f));
        if (m.pose && in.animator != nullptr && in.animator->controller() != nullptr) {
            m.pose(in.animator->currentStateName(0), in.animator->normalizedTime(0), local);
        } else if (m.pose) {
            m.pose(std::string_view(), 0.0f, local);
        }
        texels_.push_back(outline ? in.renderer->outline : in.renderer->tint);
        for (int p = 0; p < parts; ++p) {
            int parent = m.parts[static_cast<std::size_t>(p)].parent;
            Mat4 modelM = parent >= 0 ? partModel_[static_cast<std::size_t>(parent)] *
                                            local[static_cast<std::size_t>(p)]
                                      : local[static_cast<std::size_t>(p)];
            partModel_[static_cast<std::size_t>(p)] = modelM;
            Mat4 full = in.world * modelM;
            for (int col = 0; col < 4; ++col) texels_.push_back(full[col]);
        }
    }
    // A model and skin with outlines marks its pixels in the stencil as it is drawn, so its
    // outlines keep off them.
    for (const Group& o : groups_) {
        if (!o.outline)
            continue;
        for (Group& g : groups_) {
            if (!g.outline && g.model == o.model && g.skin == o.skin)
                g.marks = true;
        }
    }
    std::size_t bytes = texels_.size() * sizeof(glm::vec4);
    glBindBuffer(GL_TEXTURE_BUFFER, instanceBuffer_);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    } else {
        // Orphan last frame's copy so the driver need not wait for it.
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    if (bytes > 0)
        glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), texels_.data());
}

void SceneRenderer::drawGroups(Pass pass, GlState& gl, RenderStats& stats) {
    const ModelRegistry& reg = modelRegistry();
    bool any = false;
    bool marking = false;
    int unlit = -1;
    for (const Group& g : groups_) {
        const Pass of = g.outline       ? Pass::Outline
                        : g.transparent ? Pass::Transparent
                                        : Pass::Opaque;
        if (of != pass)
            continue;
        if (!any) {
            any = true;
            gl.useProgram(meshProgram_);
            gl.bindVertexArray(meshVao_);
            gl.bindTexture(GL_TEXTURE1, GL_TEXTURE_BUFFER, instanceTexture_);
        }
        const ModelInfo& m = *reg.get(g.model);
        const GpuModel& gm = gpuModels_[static_cast<std::size_t>(g.model)];
        if (int(m.unlit) != unlit) {
            unlit = int(m.unlit);
            glUniform1i(meshUnlitLoc_, unlit);
        }
        if (stencil_ && g.marks != marking) {
            marking = g.marks;
            if (marking) {
                glEnable(GL_STENCIL_TEST);
                glStencilFunc(GL_ALWAYS, 1, 0xff);
                glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            } else {
                glDisable(GL_STENCIL_TEST);
            }
        }
        glUniform1i(meshBaseLoc_, g.base);
        glUniform1i(meshStrideLoc_, g.stride);
        gl.drawElementsInstanced(GL_TRIANGLES, gm.lodIndices[g.lod], gm.firstIndex,
                                 gm.first + g.skin * gm.vertexCount, g.count);
        stats.meshInstances += g.count;
        stats.triangles += g.count * gm.lodIndices[g.lod] / 3;
    }
    if (marking)
        glDisable(GL_STENCIL_TEST);
}

void SceneRenderer::drawOutlines(GlState& gl, RenderStats& stats) {
    const ModelRegistry& reg = modelRegistry();
    bool any = false;
    for (const Group& o : groups_) any = any || o.outline;
    if (!any || !stencil_)
        return;
    gl.useProgram(meshProgram_);
    gl.bindVertexArray(meshVao_);
    gl.bindTexture(GL_TEXTURE1, GL_TEXTURE_BUFFER, instanceTexture_);
    auto draw = [&](const Group& g) {
        const ModelInfo& m = *reg.get(g.model);
        const GpuModel& gm = gpuModels_[static_cast<std::size_t>(g.model)];
        glUniform1i(meshUnlitLoc_, int(m.unlit));
        glUniform1i(meshBaseLoc_, g.base);
        glUniform1i(meshStrideLoc_, g.stride);
        gl.drawElementsInstanced(GL_TRIANGLES, gm.lodIndices[g.lod], gm.firstIndex,
                                 gm.first + g.skin * gm.vertexCount, g.count);
    };
    glEnable(GL_STENCIL_TEST);
    // The outlined models marked their pixels in the stencil as they were drawn: their grown
    // copies go everywhere else, behind whatever stands in front of them.
    glStencilFunc(GL_NOTEQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDepthFunc(GL_LESS);
    glUniform1i(meshOutlineLoc_, 1);
    for (const Group& o : groups_) {
        if (!o.outline)
            continue;
        draw(o);
        stats.meshInstances += o.count;
        stats.triangles +=
            o.count * gpuModels_[static_cast<std::size_t>(o.model)].lodIndices[o.lod] / 3;
    }
    glUniform1i(meshOutlineLoc_, 0);
    glDisable(GL_STENCIL_TEST);
}

void SceneRenderer::render(Scene& scene, int w, int h, float seconds, const RenderPasses& passes,
                           GlState& gl, RenderStats& stats) {
    if (!ok_)
        return;
    syncModels();

    // The first active camera, the sun, the post-processing volume, the whirlpools.
    Camera* cam = nullptr;
    Light* sun = nullptr;
    PostProcessVolume* volume = nullptr;
    PointLight* lamp = nullptr;
    int whirlCount = 0;
    glm::vec4 whirl[kMaxWhirlpools];
    for (const auto& owned : scene.allComponents()) {
        Component* c = owned.get();
        if (isA<Camera>(c)) {
            auto* k = static_cast<Camera*>(c);
            if (cam == nullptr && k->enabled && k->gameObject()->activeInHierarchy())
                cam = k;
        } else if (isA<Light>(c)) {
            if (sun == nullptr && c->gameObject()->activeInHierarchy())
                sun = static_cast<Light*>(c);
        } else if (isA<PointLight>(c)) {
            auto* l = static_cast<PointLight*>(c);
            if (lamp == nullptr && l->enabled && l->range > 0.0f &&
                l->gameObject()->activeInHierarchy())
                lamp = l;
        } else if (isA<PostProcessVolume>(c)) {
            auto* v = static_cast<PostProcessVolume*>(c);
            if (volume == nullptr && v->enabled && v->profile != nullptr && v->weight > 0.0f &&
                v->gameObject()->activeInHierarchy()) {
                volume = v;
            }
        } else if (isA<WhirlpoolEffect>(c)) {
            auto* wp = static_cast<WhirlpoolEffect*>(c);
            if (wp->radius > 0.0f && whirlCount < kMaxWhirlpools &&
                wp->gameObject()->activeInHierarchy()) {
                Vec3 p = wp->gameObject()->position();
                float r = wp->radius * wp->gameObject()->lossyScale().x;
                whirl[whirlCount++] = glm::vec4(p.x, p.z, r, 0.0f);
            }
        }
    }

    glViewport(0, 0, w, h);
    gl.setDepthWrite(true);
    // Whether the target has a stencil, which outlines need: asked again only when the target
    // changes (the offscreen one at a lower render scale, or the window's).
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (target != stencilTarget_) {
        stencilTarget_ = target;
        GLint bits = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER,
                                              target == 0 ? GL_STENCIL : GL_STENCIL_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
        stencil_ = bits > 0;
        if (!stencil_)
            LOG_WARN("renderer: no stencil in the target; models are drawn without outlines");
    }
    if (cam == nullptr) {
        // Nothing looks at the world (a menu-only scene): a plain background.
        glClearColor(0.08f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    GameObject* camObj = cam->gameObject();
    Mat4 camWorld = camObj->localToWorld();
    // Scene space is left-handed (+x right, +y up, +z forward); GL's eye looks down -z.
    Mat4 view = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camWorld);
    float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    const QualitySettings& quality = scene.engine().quality;
    // A lower quality draws less of the world: what lies beyond is culled (the fog hides it).
    Mat4 proj = glm::perspective(glm::radians(cam->fieldOfView), aspect, cam->nearClip,
                                 cam->farClip * quality.drawDistanceScale());
    Mat4 viewProj = proj * view;
    Vec3 camPos = Vec3(camWorld[3]);

    FrameUniforms u{};
    u.viewProj = viewProj;
    u.invViewProj = glm::inverse(viewProj);
    u.camPos = glm::vec4(camPos, seconds);
    Vec3 lightDir = glm::normalize(Vec3(0.35f, 0.85f, -0.4f));
    Vec3 lightColor(1.0f, 0.96f, 0.88f);
    float intensity = 1.0f;
    if (sun != nullptr) {
        lightDir = -glm::normalize(sun->gameObject()->forward());
        lightColor = sun->color;
        intensity = sun->intensity;
    }
    u.lightDir = glm::vec4(lightDir, intensity);
    u.lightColor = glm::vec4(lightColor, kAmbient);
    Vec3 sky = cam->clearColor;
    u.skyTop = glm::vec4(sky * Vec3(0.75f, 0.85f, 1.0f), 1.0f);
    u.skyHorizon = glm::vec4(glm::mix(sky, Vec3(1.0f), 0.35f), 1.0f);

    // Post-processing: the volume's profile blended by its weight, when the camera wants it.
    Vec3 fogColor = Vec3(u.skyHorizon);
    float fogDensity = kBaselineFogDensity;
    Vec3 tint(1.0f);
    float saturation = 1.0f;
    float vignette = 0.0f;
    const auto* camData = camObj->getComponent<CameraData>();
    bool post = camData == nullptr || camData->renderPostProcessing;
    if (post && volume != nullptr) {
        const PostProfile& pp = *volume->profile;
        float wgt = glm::clamp(volume->weight, 0.0f, 1.0f);
        fogColor = glm::mix(fogColor, pp.fogColor, wgt);
        fogDensity = glm::mix(fogDensity, pp.fogDensity, wgt);
        tint = glm::mix(tint, pp.tint, wgt);
        saturation = glm::mix(saturation, pp.saturation, wgt);
        vignette = pp.vignette * wgt;
    }
    bool underwater = camPos.y < 0.0f;
    u.fogColor = glm::vec4(fogColor, fogDensity);
    u.tint = glm::vec4(tint, saturation);
    {
        Vec3 f = fogColor * tint;
        float l = glm::dot(f, Vec3(0.299f, 0.587f, 0.114f));
        u.fogLook = glm::vec4(glm::clamp(glm::mix(Vec3(l), f, saturation), 0.0f, 1.0f), 1.0f);
    }
    u.post =
        glm::vec4(vignette, static_cast<float>(w), static_cast<float>(h), underwater ? 1.0f : 0.0f);
    u.camRight =
        glm::vec4(Vec3(camWorld[0]) / std::max(1e-6f, glm::length(Vec3(camWorld[0]))), 0.0f);
    u.camUp = glm::vec4(Vec3(camWorld[1]) / std::max(1e-6f, glm::length(Vec3(camWorld[1]))), 0.0f);
    u.quality = glm::vec4(quality.waterDetail() ? 1.0f : 0.0f, quality.highlights() ? 1.0f : 0.0f,
                          0.0f, 0.0f);
    if (lamp != nullptr) {
        u.pointLight = glm::vec4(lamp->gameObject()->position(), lamp->range);
        u.pointColor = glm::vec4(lamp->color * lamp->intensity, 1.0f);
    }
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof u, &u);

    // Below the horizon the sky is the plain horizon colour. Without a vignette that colour is
    // the same in every pixel, so clearing to it draws that part of the sky for free.
    const float horizon = passes.sky ? skyHorizonLine(u.invViewProj, camPos, lightDir) : -1.0f;
    const bool horizonByClear = horizon > -1.0f && vignette <= 0.0f;
    if (horizonByClear) {
        Vec3 c = Vec3(u.skyHorizon) * tint;
        float l = glm::dot(c, Vec3(0.299f, 0.587f, 0.114f));
        c = glm::clamp(glm::mix(Vec3(l), c, saturation), 0.0f, 1.0f);
        glClearColor(c.x, c.y, c.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    const float unitsPerPixel =
        2.0f * std::tan(glm::radians(cam->fieldOfView) * 0.5f) / static_cast<float>(std::max(h, 1));
    collect(scene, viewProj, camPos, glm::normalize(Vec3(camWorld[2])), unitsPerPixel,
            quality.detailPixels());
    writeInstances();

    gl.setDepthTest(true);
    gl.setDepthWrite(true);
    gl.setBlend(false);
    if (passes.world)
        drawGroups(Pass::Opaque, gl, stats);

    // Sky after the opaque world, on the far plane, so only the pixels it shows are shaded.
    glDepthFunc(GL_LEQUAL);
    gl.setDepthWrite(false);
    if (passes.sky) {
        gl.bindVertexArray(emptyVao_);
        if (horizon > -1.0f && !horizonByClear) {
            gl.useProgram(skyBelowProgram_);
            glUniform2f(skyBelowBandLoc_, -1.0f, horizon);
            gl.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        gl.useProgram(skyProgram_);
        glUniform2f(skyBandLoc_, std::max(-1.0f, horizon - kHorizonMargin), 1.0f);
        gl.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    // Water over the opaque world, see-through so what swims below still shows.
    gl.setBlend(true);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.setDepthWrite(false);
    if (passes.water) {
        gl.bindVertexArray(emptyVao_);
        glDepthFunc(GL_LESS);
        if (whirlCount > 0) {
            // The whirlpools' squares first, a hair nearer than the surface and keeping their
            // depth, so the plain surface drawn next leaves their pixels alone: each water pixel
            // is shaded and blended once. Where two squares overlap, the first covers it and
            // swirls both.
            gl.useProgram(whirlpoolProgram_);
            glUniform1i(waterWhirlCountLoc_, whirlCount);
            glUniform4fv(waterWhirlLoc_, whirlCount, glm::value_ptr(whirl[0]));
            gl.setDepthWrite(true);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -1.0f);
            gl.drawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, whirlCount);
            glDisable(GL_POLYGON_OFFSET_FILL);
            gl.setDepthWrite(false);
        }
        gl.useProgram(waterProgram_);
        gl.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    if (passes.world) {
        drawGroups(Pass::Transparent, gl, stats);
        // Outlines last of the world, over the water, so the surface never veils them.
        drawOutlines(gl, stats);
    }

    // Particles: every system's live particles as camera-facing discs in one draw.
    particleData_.clear();
    for (ParticleSystem* ps : scene.particleSystems()) {
        if (ps->particleCount() == 0 || !ps->gameObject()->activeInHierarchy())
            continue;
        Mat4 m = ps->gameObject()->localToWorld();
        const auto& pool = ps->particles();
        for (int i = 0; i < ps->particleCount(); i += quality.particleStride()) {
            const auto& p = pool[static_cast<std::size_t>(i)];
            Vec3 wp = Vec3(m * glm::vec4(p.position, 1.0f));
            float life = ps->lifetime > 0.0f ? glm::clamp(p.age / ps->lifetime, 0.0f, 1.0f) : 1.0f;
            float vals[8] = {wp.x,        wp.y,        wp.z,        ps->startSize,
                             ps->color.x, ps->color.y, ps->color.z, ps->color.w * (1.0f - life)};
            particleData_.insert(particleData_.end(), vals, vals + 8);
        }
    }
    if (!particleData_.empty() && passes.particles) {
        std::size_t bytes = particleData_.size() * sizeof(float);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        if (bytes > particleCapacity_)
            particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleData_.data());
        gl.useProgram(particleProgram_);
        gl.bindVertexArray(particleVao_);
        gl.drawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4,
                               static_cast<GLsizei>(particleData_.size() / 8));
    }
    gl.setDepthWrite(true);
}

}  // namespace eng::gfx
