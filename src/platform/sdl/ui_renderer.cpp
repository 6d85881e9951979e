/*
 * Turns the interface into one list of triangles and draws it with one shader program in one draw
 * call. build() walks the canvases and quad() appends six vertices per rectangle; shape, fill and
 * corner radius travel in the vertices, so no GL state changes between controls. Labels come from
 * the TextCache, whose atlas can be emptied in the middle of a build, in which case render()
 * builds the list once more. With depth testing off, the order in the list is the order of
 * painting, so the overlay line goes in last. init() must have succeeded before render() draws
 * anything, and both need a current OpenGL context.
 */
#include "platform/sdl/ui_renderer.h"

#include <cstdlib>  // Required for: std::strtoul

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <typeinfo>

#include "platform/log.h"
#include "platform/media.h"
#include "platform/scene.h"
#include "platform/text_layout.h"
#include "platform/ui_layout.h"

namespace eng::gfx {
namespace {

// Shapes the fragment shader knows.
enum Mode {
    // The fragment shader repeats these numbers as literals, so a value changed here must change
    // there too, and 10 to 12 must stay adjacent because it tests them as a range. They travel as
    // floats, equal at all six vertices of a quad, so int(x + 0.5) recovers them.
    kRounded = 0,
    kText = 1,
    kPause = 2,
    kGem = 3,
    kFly = 4,
    kHome = 5,
    kRestart = 6,
    kVideo = 7,
    // Full coverage with hard edges: the shader computes no shape and no rounding for it.
    kPlain = 9,
    // The frog skills: a disc with the skill drawn dark on it.
    kAbilityJetpack = 10,
    kAbilityCamouflage = 11,
    kAbilitySlowmo = 12,
    kAbilityFill = 13,  // the disc alone: a round button's cooldown shade
    kCheck = 14,
    kLock = 15
};

// A disabled control keeps its place but reads as unavailable: darker and a little faded.
constexpr float kDimRgb = 0.55f;
// Multiplies the alpha that the groups have already scaled: a control at 0.5 ends at 0.4.
constexpr float kDimAlpha = 0.8f;
// Corner radius of a plain panel or button, as a fraction of its shorter side, and at most this
// many canvas units (a phone-sized button at the reference resolution).
constexpr float kCornerFraction = 0.22f;
// Multiplied by the node's scale before it is compared. At scale 1 a 200 by 100 button gets
// min(0.22 * 100, 28) = 22, while a 400 by 300 panel would get 66 and is held at 28.
constexpr float kCornerMax = 28.0f;
// An image covering this share of the screen both ways is a backdrop, not a thing in a corner.
constexpr float kBackdropShare = 0.98f;
constexpr int kMinTextPx = TextLayout::kMinPx;
constexpr int kMaxTextPx = TextLayout::kMaxPx;

// Picks the shape by sprite name. Unknown names, "#rrggbb" swatches among them, fall through to
// the rounded rectangle; an empty name gives the hard-edged one.
float spriteMode(std::string_view s) {
    if (s.empty())
        return kPlain;
    if (s == "icon_pause")
        return kPause;
    if (s == "icon_gem")
        return kGem;
    if (s == "icon_fly")
        return kFly;
    if (s == "icon_home")
        return kHome;
    if (s == "icon_restart")
        return kRestart;
    if (s == "icon_video")
        return kVideo;
    if (s == "ability_jetpack")
        return kAbilityJetpack;
    if (s == "ability_camouflage")
        return kAbilityCamouflage;
    if (s == "ability_slowmo")
        return kAbilitySlowmo;
    if (s == "ability_fill")
        return kAbilityFill;
    if (s == "icon_check")
        return kCheck;
    if (s == "icon_lock")
        return kLock;
    // Achievement icons: earned ones show a check mark, a missing one a padlock.
    if (s == "skill_locked")
        return kLock;
    // A prefix test, since rfind from position 0 can match only at the start. It must follow the
    // test for "skill_locked", which would otherwise get a check mark.
    if (s.rfind("skill_", 0) == 0)
        return kCheck;
    return kRounded;
}

// Takes positions in pixels from the bottom left, so y needs no flip: with a viewport 800 wide, x
// = 200 becomes 200 / 800 * 2 - 1 = -0.5. The attribute locations must match those set up in
// init().
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aAtlas;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec2 aSize;
uniform vec2 uViewport;
out vec2 vAtlas;
out vec2 vLocal;
out vec4 vColor;
out vec4 vParams;
out vec2 vSize;
void main() {
  vAtlas = aAtlas;
  vLocal = aLocal;
  vColor = aColor;
  vParams = aParams;
  vSize = aSize;
  gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFs = R"(#version 330 core
in vec2 vAtlas;
in vec2 vLocal;
in vec4 vColor;
in vec4 vParams;
in vec2 vSize;
uniform sampler2D uAtlas;
out vec4 fragColor;
float sdBox(vec2 p, vec2 b) {
  vec2 d = abs(p) - b;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float sdTri(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
float cover(float d, float aa) { return 1.0 - smoothstep(-aa, aa, d); }
void main() {
  int mode = int(vParams.x + 0.5);
  int fillMethod = int(vParams.y + 0.5);
  float fill = vParams.z;
  if (fillMethod == 1 && vLocal.x > fill) discard;
  if (fillMethod == 2 && vLocal.y > fill) discard;
  if (fillMethod == 3) {
    vec2 d = vLocal - 0.5;
    float a = atan(d.x, d.y);  // from twelve o'clock, clockwise
    if (a < 0.0) a += 6.2831853;
    if (a / 6.2831853 > fill) discard;
  }
  float a = 1.0;
  float shade = 1.0;
  if (mode == 1) {
    a = texture(uAtlas, vAtlas).r;
  } else if (mode == 0) {
    vec2 p = (vLocal - 0.5) * vSize;
    float r = min(vParams.w, 0.5 * min(vSize.x, vSize.y));
    a = cover(sdBox(p, vSize * 0.5 - r) - r, 0.75);
  } else if (mode != 9) {
    float s = max(min(vSize.x, vSize.y), 1.0);
    vec2 p = (vLocal - 0.5) * vSize / (0.5 * s);
    float aa = 2.0 / s;
    float d = 1.0;
    if (mode == 2) {
      d = min(sdBox(p - vec2(-0.33, 0.0), vec2(0.15, 0.6)), sdBox(p - vec2(0.33, 0.0), vec2(0.15, 0.6)));
    } else if (mode == 3) {
      float lower = sdTri(p, vec2(-0.75, 0.2), vec2(0.75, 0.2), vec2(0.0, -0.75));
      float upper = min(sdTri(p, vec2(-0.75, 0.2), vec2(-0.4, 0.6), vec2(0.4, 0.6)),
                        sdTri(p, vec2(-0.75, 0.2), vec2(0.4, 0.6), vec2(0.75, 0.2)));
      d = min(lower, upper);
      shade = p.y > 0.2 ? 1.25 : (p.x < 0.0 ? 1.0 : 0.75);
    } else if (mode == 4) {
      vec2 b = vec2(p.x / 0.3, (p.y + 0.1) / 0.55);
      float body = (length(b) - 1.0) * 0.3;
      float head = length(p - vec2(0.0, 0.5)) - 0.2;
      float wings = min(length(p - vec2(-0.45, 0.25)) - 0.33, length(p - vec2(0.45, 0.25)) - 0.33);
      d = min(min(body, head), wings);
      if (wings < 0.0 && body > 0.0 && head > 0.0) shade = 1.6;
    } else if (mode == 5) {
      float roof = sdTri(p, vec2(-0.85, 0.05), vec2(0.85, 0.05), vec2(0.0, 0.8));
      float walls = sdBox(p - vec2(0.0, -0.35), vec2(0.55, 0.42));
      d = max(min(roof, walls), -sdBox(p - vec2(0.0, -0.52), vec2(0.15, 0.26)));
    } else if (mode == 6) {
      float ring = abs(length(p) - 0.55) - 0.13;
      float ang = degrees(atan(p.y, p.x));
      if (ang > 25.0 && ang < 100.0) ring = max(ring, 0.2);
      vec2 c = vec2(0.476, 0.275);
      vec2 radial = vec2(0.866, 0.5);
      vec2 tangent = vec2(0.5, -0.866);
      float head = sdTri(p, c + radial * 0.3, c - radial * 0.3, c + tangent * 0.35);
      d = min(ring, head);
    } else if (mode == 7) {
      float body = sdBox(p - vec2(-0.15, 0.0), vec2(0.5, 0.42)) - 0.08;
      float play = sdTri(p, vec2(-0.38, -0.25), vec2(-0.38, 0.25), vec2(0.05, 0.0));
      float lens = sdTri(p, vec2(0.42, 0.0), vec2(0.88, 0.38), vec2(0.88, -0.38));
      d = min(max(body, -play), lens);
    } else if (mode >= 10 && mode <= 12) {
      float icon = 1.0;
      if (mode == 10) {
        float tanks = min(sdBox(p - vec2(-0.24, 0.12), vec2(0.13, 0.34)),
                          sdBox(p - vec2(0.24, 0.12), vec2(0.13, 0.34))) - 0.06;
        float flames = min(sdTri(p, vec2(-0.38, -0.3), vec2(-0.1, -0.3), vec2(-0.24, -0.72)),
                           sdTri(p, vec2(0.1, -0.3), vec2(0.38, -0.3), vec2(0.24, -0.72)));
        icon = min(tanks, flames);
      } else if (mode == 11) {
        float leaf = max(length(p - vec2(0.32, -0.32)) - 0.72, length(p - vec2(-0.32, 0.32)) - 0.72);
        float vein = abs(p.x + p.y) * 0.7071 - 0.045;
        icon = max(leaf, -vein);
      } else {
        float glass = min(sdTri(p, vec2(-0.42, 0.58), vec2(0.42, 0.58), vec2(0.0, 0.02)),
                          sdTri(p, vec2(0.0, -0.02), vec2(0.42, -0.58), vec2(-0.42, -0.58)));
        float caps = min(sdBox(p - vec2(0.0, 0.66), vec2(0.5, 0.07)),
                         sdBox(p - vec2(0.0, -0.66), vec2(0.5, 0.07)));
        icon = min(glass, caps);
      }
      d = length(p) - 0.95;
      if (icon < 0.0) shade = 0.3;
    } else if (mode == 13) {
      d = length(p) - 0.95;
    } else if (mode == 14) {
      // A check mark: a short stroke down to the corner, a long one up to the right.
      vec2 a0 = vec2(-0.6, 0.05), c0 = vec2(-0.15, -0.45), b0 = vec2(0.7, 0.55);
      vec2 pa = p - a0, ca = c0 - a0, pc = p - c0, bc = b0 - c0;
      float s1 = length(pa - ca * clamp(dot(pa, ca) / dot(ca, ca), 0.0, 1.0)) - 0.14;
      float s2 = length(pc - bc * clamp(dot(pc, bc) / dot(bc, bc), 0.0, 1.0)) - 0.14;
      d = min(s1, s2);
    } else if (mode == 15) {
      // A padlock: a shackle over a body with a keyhole.
      float shackle = max(abs(length(p - vec2(0.0, 0.15)) - 0.33) - 0.09, -p.y + 0.15);
      shackle = min(shackle, max(abs(abs(p.x) - 0.33) - 0.09, max(p.y - 0.15, -p.y - 0.05)));
      float body = sdBox(p - vec2(0.0, -0.35), vec2(0.55, 0.4)) - 0.05;
      float hole = length(p - vec2(0.0, -0.3)) - 0.1;
      d = min(shackle, max(body, -hole));
    }
    a = cover(d, aa);
  }
  if (a <= 0.0) discard;
  fragColor = vec4(min(vColor.rgb * shade, vec3(1.0)), vColor.a * a);
}
)";

// glVertexAttribPointer takes its byte offset into the bound buffer in the form of a pointer; it
// is never followed.
const void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Clamped first, so a colour outside 0..1 cannot wrap around in eight bits; 0.5 becomes
// lround(127.5) = 128.
std::uint8_t unorm8(float v) {
    return static_cast<std::uint8_t>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Builds the program and records the vertex layout once, so render() only binds them. `text` is
// not owned and may be null; labels and the overlay are then left out.
bool UiRenderer::init(TextCache* text) {
    text_ = text;
    program_ = buildProgram("interface", kVs, kFs);
    if (program_ == 0)
        return false;
    glUseProgram(program_);
    // glUniform1i writes to the program in use, hence the glUseProgram around it. Unit 0 is the
    // GL_TEXTURE0 where render() binds the atlas.
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
    viewportLoc_ = glGetUniformLocation(program_, "uViewport");
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // Each attribute pointer captures the buffer bound at that moment and is stored in the bound
    // vertex array, so both bindings must come before the attr calls.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attr = [](GLuint i, GLint n, GLenum type, bool norm, std::size_t off) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, n, type, norm ? GL_TRUE : GL_FALSE, sizeof(Vertex), offsetOf(off));
    };
    // Each attribute reads adjacent members from the one named: location 4 takes mode, fillMethod,
    // fillAmount and radius as one vec4. Reordering Vertex would break this without a compile
    // error.
    attr(0, 2, GL_FLOAT, false, offsetof(Vertex, x));
    attr(1, 2, GL_FLOAT, false, offsetof(Vertex, u));
    attr(2, 2, GL_FLOAT, false, offsetof(Vertex, lx));
    attr(3, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
    attr(4, 4, GL_FLOAT, false, offsetof(Vertex, mode));
    attr(5, 2, GL_FLOAT, false, offsetof(Vertex, w));
    glBindVertexArray(0);
    // A menu screen of a few hundred controls at once, so a steady frame never grows these.
    vertices_.reserve(6 * 1024);
    canvases_.reserve(16);
    return true;
}

// The context that made these objects must still be current. Zeroed names make a second call do
// nothing and make render() return early.
void UiRenderer::shutdown() {
    if (program_ != 0)
        glDeleteProgram(program_);
    if (vbo_ != 0)
        glDeleteBuffers(1, &vbo_);
    if (vao_ != 0)
        glDeleteVertexArrays(1, &vao_);
    program_ = vbo_ = vao_ = 0;
}

// Appends two triangles. u0 and v0 belong to the bottom-left corner of `r`, u1 and v1 to the
// top-right.
void UiRenderer::quad(const RectTransform::Rect& r, glm::vec4 color, float mode, float fillMethod,
                      float fillAmount, float radius, float u0, float v0, float u1, float v1) {
    std::uint8_t c[4] = {unorm8(color.x), unorm8(color.y), unorm8(color.z), unorm8(color.w)};
    auto vert = [&](float fx, float fy) {
        Vertex vx{};
        vx.x = r.x + r.w * fx;
        vx.y = r.y + r.h * fy;
        vx.u = u0 + (u1 - u0) * fx;
        vx.v = v0 + (v1 - v0) * fy;
        vx.lx = fx;
        vx.ly = fy;
        std::copy(c, c + 4, vx.color);
        vx.mode = mode;
        vx.fillMethod = fillMethod;
        vx.fillAmount = fillAmount;
        vx.radius = radius;
        // The shader needs the size in pixels to keep corners round and edges equally soft in a
        // rectangle of any proportion.
        vx.w = r.w;
        vx.h = r.h;
        vertices_.push_back(vx);
    };
    // The two corners on the diagonal are sent twice because the draw uses no index buffer.
    vert(0, 0);
    vert(1, 0);
    vert(1, 1);
    vert(0, 0);
    vert(1, 1);
    vert(0, 1);
}

// A clip paints itself (VideoClip::paint) in boxes over the player's rectangle, at its time
// within the clip's length.
void UiRenderer::drawClip(const VideoPlayer& vp, const RectTransform::Rect& r, float alpha,
                          float scale) {
    if (vp.clip->paint == nullptr)
        return;
    // The position as a fraction of the length, wrapped so the clip loops: 7.5 s into a 5 s clip
    // gives 2.5 / 5 = 0.5. A clip without a length stays at 0 instead of dividing by zero.
    const float t =
        vp.clip->length > 0.0f
            ? static_cast<float>(std::fmod(vp.time(), static_cast<double>(vp.clip->length))) /
                  vp.clip->length
            : 0.0f;
    // Takes the clip's boxes in fractions of the player's rectangle and passes them to quad(). It
    // holds references to the renderer and the rectangle, so it must not outlive this call.
    struct Canvas final : ClipCanvas {
        UiRenderer& ui;
        const RectTransform::Rect& r;
        float alpha;
        float scale;
        Canvas(UiRenderer& u, const RectTransform::Rect& rect, float a, float s)
            : ui(u), r(rect), alpha(a), scale(s) {}
        void box(float fx, float fy, float fw, float fh, glm::vec4 c, Shape shape,
                 float radius) override {
            const float mode = shape == Shape::Plain ? kPlain
                               : shape == Shape::Gem ? kGem
                                                     : kRounded;
            // In a player at x = 100 and 400 wide, a box with fx 0.25 and fw 0.5 starts at 200 and
            // is 200 wide. The node's alpha is multiplied in, so a clip fades with its panel.
            ui.quad({r.x + r.w * fx, r.y + r.h * fy, r.w * fw, r.h * fh},
                    glm::vec4(glm::vec3(c), c.w * alpha), mode, 0, 1, radius * scale, 0, 0, 0, 0);
        }
    };
    Canvas canvas(*this, r, alpha, scale);
    vp.clip->paint(canvas, t);
}

// Starts from empty lists each time, so it can run twice in a frame. False means the atlas was
// emptied on the way and quads added before that hold stale coordinates.
bool UiRenderer::build(Scene& scene, int w, int h, bool canvases) {
    vertices_.clear();
    drawn_.clear();
    bool reset = false;
    if (!canvases) {
        buildOverlay(w, h, reset);
        return !reset;
    }
    walkInterface(scene, w, h, canvases_, [&](const UiNode& n, Button*, Toggle*) {
        if (n.alpha <= 0.0f)
            return;
        for (Component* c : n.object->components()) {
            // Compares exact types: a class derived from Image, VideoPlayer or Text matches no
            // branch here and is not drawn.
            const std::type_info& t = typeid(*c);
            if (t == typeid(Image)) {
                auto* img = static_cast<Image*>(c);
                if (!img->enabled)
                    continue;
                glm::vec4 color = img->color;
                // A swatch: "#rrggbb" names its colour.
                if (img->sprite.size() == 7 && img->sprite[0] == '#') {
                    // "#ff8000" parses to red 255, green 128 and blue 0. It multiplies the image's
                    // colour, so tint and alpha still apply; a name with no hex digits after the #
                    // parses to 0, which is black.
                    const unsigned long rgb = std::strtoul(img->sprite.c_str() + 1, nullptr, 16);
                    color *= glm::vec4(static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                                       static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                                       static_cast<float>(rgb & 0xff) / 255.0f, 1.0f);
                }
                color.w *= n.alpha;
                if (n.dimmed)
                    color = glm::vec4(glm::vec3(color) * kDimRgb, color.w * kDimAlpha);
                // Leaving here also keeps an invisible image out of drawn_, so it cannot push the
                // overlay out of a corner.
                if (color.w <= 0.0f || n.rect.w <= 0.0f || n.rect.h <= 0.0f)
                    continue;
                float method = 0.0f;
                switch (img->fillMethod) {
                    case FillMethod::None:
                        method = 0.0f;
                        break;
                    case FillMethod::Horizontal:
                        method = 1.0f;
                        break;
                    case FillMethod::Vertical:
                        method = 2.0f;
                        break;
                    case FillMethod::Radial360:
                        method = 3.0f;
                        break;
                }
                float fill = glm::clamp(img->fillAmount, 0.0f, 1.0f);
                // An empty fill shows nothing. Without a fill method the amount is ignored and the
                // image is drawn whole even at 0.
                if (method != 0.0f && fill <= 0.0f)
                    continue;
                float radius =
                    std::min(kCornerFraction * std::min(n.rect.w, n.rect.h), kCornerMax * n.scale);
                quad(n.rect, color, spriteMode(img->sprite), method, fill, radius, 0, 0, 0, 0);
                // A backdrop over the whole screen leaves every corner as free as it was.
                if (!overlay_.empty() && (n.rect.w < static_cast<float>(w) * kBackdropShare ||
                                          n.rect.h < static_cast<float>(h) * kBackdropShare))
                    drawn_.push_back(n.rect);
            } else if (t == typeid(VideoPlayer)) {
                auto* vp = static_cast<VideoPlayer*>(c);
                if (vp->enabled && vp->isPlaying() && vp->clip != nullptr)
                    drawClip(*vp, n.rect, n.alpha, n.scale);
            } else if (t == typeid(Text)) {
                auto* txt = static_cast<Text*>(c);
                glm::vec4 color = txt->color;
                color.w *= n.alpha;
                if (n.dimmed)
                    color = glm::vec4(glm::vec3(color) * kDimRgb, color.w * kDimAlpha);
                // Checked before the fitting and the atlas, so a hidden label costs no layout and
                // takes no atlas room.
                if (color.w <= 0.0f || txt->text.empty() || text_ == nullptr)
                    continue;
                // Laid out at the canvas's scale, so a panel bouncing in keeps its line breaks
                // and only its size changes.
                const float sx = n.sx > 0.0f ? n.sx : 1.0f, sy = n.sy > 0.0f ? n.sy : 1.0f;
                // Dividing by the scale gives the box its resting size back: a 300-pixel box shown
                // at half scale has rect.w = 150, and 150 / 0.5 = 300 again.
                const TextFit& fit =
                    fitText(*txt, static_cast<int>(std::lround(txt->fontSize * n.canvasScale)),
                            n.rect.w / sx, n.rect.h / sy);
                const int size =
                    std::clamp(static_cast<int>(std::lround(static_cast<float>(fit.px) * sy)),
                               kMinTextPx, kMaxTextPx);
                TextCache::Label label;
                if (!text_->get(fit.lines, size, label, reset, txt->align))
                    continue;
                // The quad takes the label's size in the atlas, not the rectangle's, so one texel
                // covers one pixel.
                float lw = static_cast<float>(label.w), lh = static_cast<float>(label.h);
                float x = n.rect.x;
                if (txt->align == TextAlign::Center)
                    x = n.rect.x + (n.rect.w - lw) * 0.5f;
                if (txt->align == TextAlign::Right)
                    x = n.rect.x + n.rect.w - lw;
                float y = n.rect.y + (n.rect.h - lh) * 0.5f;
                // Whole pixels keep the glyphs as sharp as they were rasterised.
                RectTransform::Rect r{std::round(x), std::round(y), lw, lh};
                const float inv = 1.0f / static_cast<float>(TextCache::kAtlasSize);
                float u0 = static_cast<float>(label.x) * inv,
                      u1 = static_cast<float>(label.x + label.w) * inv;
                // Atlas rows count from the label's top but quads from their bottom, so vBottom,
                // the larger value, is passed as v0.
                float vTop = static_cast<float>(label.y) * inv,
                      vBottom = static_cast<float>(label.y + label.h) * inv;
                if (txt->shadow.w > 0.0f) {
                    // About a sixteenth of the size: a thin drop that keeps the glyphs apart.
                    const float off = std::max(1.0f, std::round(static_cast<float>(size) / 16.0f));
                    // Goes in before the text so that it lies beneath, to the right and down since
                    // y grows upwards. Its alpha is multiplied by the text's so both fade
                    // together.
                    glm::vec4 shade = txt->shadow;
                    shade.w *= color.w;
                    quad({r.x + off, r.y - off, lw, lh}, shade, kText, 0, 1, 0, u0, vBottom, u1,
                         vTop);
                }
                quad(r, color, kText, 0, 1, 0, u0, vBottom, u1, vTop);
                // Records the label itself, not its whole text box, so a wide but mostly empty box
                // does not block a corner.
                if (!overlay_.empty())
                    drawn_.push_back(r);
            }
        }
    });
    // Must follow the walk: drawn_ is complete only now, and the overlay's own label may still
    // empty the atlas, which the return value has to report.
    buildOverlay(w, h, reset);
    return !reset;
}

void UiRenderer::buildOverlay(int w, int h, bool& reset) {
    if (overlay_.empty() || text_ == nullptr)
        return;
    // Small and out of the way, but readable on a phone held at arm's length.
    const int size = std::clamp(h / 36, 14, kMaxTextPx);
    TextCache::Label label;
    if (!text_->get(overlay_, size, label, reset))
        return;
    // At 1080 pixels high the size is 1080 / 36 = 30 and the pad 12. The text stands two pads from
    // the screen's edge and the backdrop reaches one pad past the text, leaving a gap of 12.
    const float pad = static_cast<float>(size) * 0.4f;
    float lw = static_cast<float>(label.w), lh = static_cast<float>(label.h);
    // The first corner where the interface drew nothing (the top right when every one is
    // taken), so the figures never hide the totals or the score.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float right = std::round(fw - lw - pad * 2.0f), left = std::round(pad * 2.0f);
    const float top = std::round(fh - lh - pad * 2.0f), bottom = std::round(pad * 2.0f);
    const float corners[][2] = {{right, top}, {left, top}, {right, bottom}, {left, bottom}};
    float x = right, y = top;
    for (const auto& c : corners) {
        const RectTransform::Rect box{c[0] - pad, c[1] - pad, lw + pad * 2.0f, lh + pad * 2.0f};
        bool free = true;
        for (const RectTransform::Rect& d : drawn_) {
            // The comparisons are strict, so rectangles that merely touch the backdrop's edge do
            // not take the corner.
            if (d.x < box.x + box.w && box.x < d.x + d.w && d.y < box.y + box.h &&
                box.y < d.y + d.h) {
                free = false;
                break;
            }
        }
        if (free) {
            x = c[0];
            y = c[1];
            break;
        }
    }
    quad({x - pad, y - pad, lw + pad * 2.0f, lh + pad * 2.0f}, glm::vec4(0, 0, 0, 0.6f), kPlain, 0,
         1, 0, 0, 0, 0, 0);
    const float inv = 1.0f / static_cast<float>(TextCache::kAtlasSize);
    quad({x, y, lw, lh}, glm::vec4(1.0f), kText, 0, 1, 0, static_cast<float>(label.x) * inv,
         static_cast<float>(label.y + label.h) * inv, static_cast<float>(label.x + label.w) * inv,
         static_cast<float>(label.y) * inv);
}

// Draws over whatever the bound framebuffer holds, so it must come after the 3D scene.
void UiRenderer::render(Scene& scene, int w, int h, bool canvases, GlState& gl,
                        RenderStats& stats) {
    if (program_ == 0 || w <= 0 || h <= 0)
        return;
    if (text_ != nullptr)
        text_->beginFrame();
    // The text atlas is emptied only when full; labels placed before that in this frame then
    // point at the old contents, so the frame is built once more from the fresh atlas.
    if (!build(scene, w, h, canvases))
        build(scene, w, h, canvases);
    if (text_ != nullptr) {
        stats.textRenders = text_->rasterisedThisFrame();
        // Rasterising may have left another texture bound, so GlState's record is dropped and the
        // atlas is bound afresh below.
        if (stats.textRenders > 0)
            gl.forgetTextures();
    }
    if (vertices_.empty())
        return;
    std::size_t bytes = vertices_.size() * sizeof(Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Capacity only grows, and at least doubles: from 100 KB, a need of 120 KB gives 200 KB and a
    // need of 250 KB gives 250 KB.
    if (bytes > capacity_)
        capacity_ = std::max(bytes, capacity_ * 2);
    // Passing null gives the buffer new storage each frame, so the upload need not wait for the
    // GPU to finish with the last frame's vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glViewport(0, 0, w, h);
    gl.setDepthTest(false);
    gl.setDepthWrite(false);
    gl.setBlend(true);
    // Alpha has its own factors so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1,
    // where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.useProgram(program_);
    glUniform2f(viewportLoc_, static_cast<float>(w), static_cast<float>(h));
    gl.bindVertexArray(vao_);
    if (text_ != nullptr)
        gl.bindTexture(GL_TEXTURE0, GL_TEXTURE_2D, text_->texture());
    gl.drawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    // The depth mask also governs glClear: with writes left off, the next clear of the depth
    // buffer would have no effect.
    gl.setDepthWrite(true);
}

// `out` is written only when the result is true. Both control pointers may still be null then, so
// the caller must test them.
bool UiRenderer::pick(Scene& scene, int w, int h, Vec2 px, UiHit& out) {
    // The same pick as every pointer press: a card or panel over a control takes the press.
    UiPress hit;
    if (!pickPress(scene, w, h, px, canvases_, hit))
        return false;
    out = UiHit{hit.button, hit.toggle, hit.rect, true};
    return true;
}

}  // namespace eng::gfx
