/*
 * Turns simple solids into flat-shaded triangles grouped by model part, and holds the matrix,
 * colour and timing helpers used with them. Callers open a part, push transforms, add shapes and
 * then call finish, which names the result, measures it and hands it over. Every shape comes down
 * to tri, the one place where vertices are stored, so transforms, mirroring and dropped slivers
 * are handled there. The current part and the transform stack are the shared state: both apply to
 * whatever geometry comes next.
 */
#include "content/model_builder.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::translate, glm::rotate, glm::scale

#include <algorithm>
#include <cmath>
#include <utility>

namespace lily::content::detail {

namespace {
// Triangles smaller than this (in square units) come from collapsed corners of wedges and
// pyramids; they would only carry a meaningless normal, so they are left out.
constexpr float kMinTriangleArea = 1e-7f;
constexpr float kPi = 3.14159265358979f;
}  // namespace

// The slot list grows together with the part list, so one index serves both. The pivot is only
// recorded: it does not move the part's vertices, and the transform stack carries over from the
// previous part.
int MeshBuilder::part(std::string name, int parent, glm::vec3 pivot) {
    ModelPart p;
    p.name = std::move(name);
    p.parent = parent;
    p.pivot = pivot;
    model_.shape.parts.push_back(std::move(p));
    model_.slots.emplace_back();
    current_ = static_cast<int>(model_.shape.parts.size()) - 1;
    return current_;
}

// The new matrix is multiplied on the right, so the latest push acts on a point first: after
// translate and then rotateY, geometry turns about its own origin and is then moved.
void MeshBuilder::push(const glm::mat4& m) {
    stack_.push_back(stack_.back() * m);
}

void MeshBuilder::pop() {
    // The bottom identity stays, because push and apply read back() without a check; an extra pop
    // does nothing.
    if (stack_.size() > 1)
        stack_.pop_back();
}

glm::vec3 MeshBuilder::apply(glm::vec3 p) const {
    return glm::vec3(stack_.back() * glm::vec4(p, 1.0f));
}

void MeshBuilder::tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, int slot) {
    // Geometry added before any call to part goes into a root part made here, so the index below
    // is valid.
    if (current_ < 0)
        part("root", -1, glm::vec3(0.0f));
    a = apply(a);
    b = apply(b);
    c = apply(c);
    // A mirrored transform turns counter-clockwise into clockwise; swap to keep fronts outside.
    if (glm::determinant(glm::mat3(stack_.back())) < 0.0f)
        std::swap(b, c);
    // The normal is taken after the transform, so uneven scaling needs no separate normal matrix.
    // The cross product's length is twice the area, hence the half in the test.
    const glm::vec3 cr = glm::cross(b - a, c - a);
    const float len = glm::length(cr);
    if (len * 0.5f < kMinTriangleArea)
        return;
    const glm::vec3 n = cr / len;
    auto& verts = model_.shape.parts[static_cast<std::size_t>(current_)].vertices;
    auto& slots = model_.slots[static_cast<std::size_t>(current_)];
    // All three corners share one normal, which gives the flat look. Each vertex adds one slot
    // entry, keeping both lists in step; the slot is stored in a byte, so it must lie in 0..255.
    for (const glm::vec3& p : {a, b, c}) {
        verts.push_back(Vertex{p, n, glm::vec3(0.0f)});
        slots.push_back(static_cast<std::uint8_t>(slot));
    }
}

void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, int slot) {
    tri(a, b, c, slot);
    tri(a, c, d, slot);
}

void MeshBuilder::hexa(const std::array<glm::vec3, 8>& c, int slot) {
    // Bottom (seen from below), top (seen from above), then the four sides seen from outside.
    quad(c[0], c[1], c[2], c[3], slot);
    quad(c[4], c[7], c[6], c[5], slot);
    quad(c[0], c[4], c[5], c[1], slot);  // -z side
    quad(c[1], c[5], c[6], c[2], slot);  // +x side
    quad(c[2], c[6], c[7], c[3], slot);  // +z side
    quad(c[3], c[7], c[4], c[0], slot);  // -x side
}

void MeshBuilder::box(glm::vec3 center, glm::vec3 half, int slot) {
    taper(center, half, glm::vec2(1.0f), glm::vec3(0.0f), slot);
}

// Only the top moves: with center 0, half (1, 1, 1), topScale (0.5, 1) and topShift (0.2, 0.5, 0),
// the top spans x from -0.3 to 0.7 at y 1.5, while the bottom stays at y -1. The second component
// of topScale acts on z.
void MeshBuilder::taper(glm::vec3 center, glm::vec3 h, glm::vec2 topScale, glm::vec3 topShift,
                        int slot) {
    const float y0 = center.y - h.y;
    const float y1 = center.y + h.y + topShift.y;
    const float tx = h.x * topScale.x;
    const float tz = h.z * topScale.y;
    const glm::vec3 t = center + topShift;
    hexa({glm::vec3(center.x - h.x, y0, center.z - h.z),
          glm::vec3(center.x + h.x, y0, center.z - h.z),
          glm::vec3(center.x + h.x, y0, center.z + h.z),
          glm::vec3(center.x - h.x, y0, center.z + h.z), glm::vec3(t.x - tx, y1, t.z - tz),
          glm::vec3(t.x + tx, y1, t.z - tz), glm::vec3(t.x + tx, y1, t.z + tz),
          glm::vec3(t.x - tx, y1, t.z + tz)},
         slot);
}

void MeshBuilder::prism(glm::vec3 base, float radius, float height, int sides, int slot,
                        float topRadius) {
    // Negative means "same as the base"; zero is kept and closes the prism to a point, whose
    // collapsed triangles tri drops.
    if (topRadius < 0.0f)
        topRadius = radius;
    sides = std::max(sides, 3);
    const glm::vec3 top = base + glm::vec3(0.0f, height, 0.0f);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 d0(std::cos(a0), 0.0f, std::sin(a0));
        const glm::vec3 d1(std::cos(a1), 0.0f, std::sin(a1));
        // Angles grow from +x towards +z, which is clockwise seen from above.
        quad(base + d0 * radius, top + d0 * topRadius, top + d1 * topRadius, base + d1 * radius,
             slot);
        // The caps are fans around the centres. The top one takes d1 before d0 to face up; the
        // bottom one keeps the angle order to face down.
        tri(top, top + d1 * topRadius, top + d0 * topRadius, slot);
        tri(base, base + d0 * radius, base + d1 * radius, slot);
    }
}

void MeshBuilder::cone(glm::vec3 base, float radius, float height, int sides, int slot) {
    sides = std::max(sides, 3);
    const glm::vec3 apex = base + glm::vec3(0.0f, height, 0.0f);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 p0 = base + glm::vec3(std::cos(a0), 0.0f, std::sin(a0)) * radius;
        const glm::vec3 p1 = base + glm::vec3(std::cos(a1), 0.0f, std::sin(a1)) * radius;
        tri(p0, apex, p1, slot);
        tri(base, p0, p1, slot);
    }
}

// Six points on the axes joined by eight faces, four meeting at the top and four at the bottom,
// each wound to face outwards.
void MeshBuilder::ball(glm::vec3 c, glm::vec3 r, int slot) {
    const glm::vec3 px = c + glm::vec3(r.x, 0, 0), nx = c - glm::vec3(r.x, 0, 0);
    const glm::vec3 py = c + glm::vec3(0, r.y, 0), ny = c - glm::vec3(0, r.y, 0);
    const glm::vec3 pz = c + glm::vec3(0, 0, r.z), nz = c - glm::vec3(0, 0, r.z);
    tri(py, pz, px, slot);
    tri(py, px, nz, slot);
    tri(py, nz, nx, slot);
    tri(py, nx, pz, slot);
    tri(ny, px, pz, slot);
    tri(ny, nz, px, slot);
    tri(ny, nx, nz, slot);
    tri(ny, pz, nx, slot);
}

// With all four top corners at the apex, the top face and half of each side collapse, leaving two
// base triangles and four sides.
void MeshBuilder::spike(glm::vec3 base, glm::vec2 hb, glm::vec3 apex, int slot) {
    hexa(
        {base + glm::vec3(-hb.x, 0, -hb.y), base + glm::vec3(hb.x, 0, -hb.y),
         base + glm::vec3(hb.x, 0, hb.y), base + glm::vec3(-hb.x, 0, hb.y), apex, apex, apex, apex},
        slot);
}

BuiltModel MeshBuilder::finish(std::string name, std::vector<std::string_view> slotNames,
                               std::vector<std::vector<glm::vec3>> skins) {
    model_.shape.name = std::move(name);
    model_.slotNames = std::move(slotNames);
    model_.skins = std::move(skins);
    // Bounds cover the vertices as stored, without pivots or poses. They start inside out, so a
    // model with no vertices is recognised below and gets zero bounds.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const ModelPart& p : model_.shape.parts) {
        for (const Vertex& v : p.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
    }
    if (lo.x > hi.x)
        lo = hi = glm::vec3(0.0f);
    model_.shape.boundsMin = lo;
    model_.shape.boundsMax = hi;
    BuiltModel out = std::move(model_);
    // Resetting everything lets the builder start another model, even if some pushes were never
    // popped.
    model_ = BuiltModel{};
    stack_.assign(1, glm::mat4(1.0f));
    current_ = -1;
    return out;
}

glm::mat4 translate(glm::vec3 t) {
    return glm::translate(glm::mat4(1.0f), t);
}
glm::mat4 rotateX(float d) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(d), glm::vec3(1, 0, 0));
}
// A positive angle turns +z towards +x, the opposite way to the corner order in prism and cone.
glm::mat4 rotateY(float d) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(d), glm::vec3(0, 1, 0));
}
glm::mat4 rotateZ(float d) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(d), glm::vec3(0, 0, 1));
}
glm::mat4 scale(glm::vec3 s) {
    return glm::scale(glm::mat4(1.0f), s);
}
// Read from the right: the pivot goes to the origin, the rotation acts, and the pivot goes back.
// With pivot (0, 2, 0) and rotateX(90), the point (0, 3, 0) lands on (0, 2, 1).
glm::mat4 about(glm::vec3 pivot, const glm::mat4& r) {
    return translate(pivot) * r * translate(-pivot);
}

// Red is the high byte of the low 24 bits: 0xff8000 gives about (1, 0.5, 0).
glm::vec3 rgb(int hex) {
    return glm::vec3(static_cast<float>((hex >> 16) & 0xff), static_cast<float>((hex >> 8) & 0xff),
                     static_cast<float>(hex & 0xff)) /
           255.0f;
}

float noise01(std::uint32_t x) {
    // A plain integer hash (xorshift-multiply); good enough to scatter rocks and bubbles.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // A float holds 24 bits exactly, so the largest result stays below 1. Seed 0 gives 0.
    return static_cast<float>(x & 0xffffffU) / 16777216.0f;
}

float wrap01(float t) {
    if (!std::isfinite(t))
        return 0.0f;
    // floor rather than truncation keeps negative times looping forwards: -0.25 becomes 0.75.
    return t - std::floor(t);
}

float clamp01(float t) {
    // Infinity also gives 0 here, not the end of the range.
    if (!std::isfinite(t))
        return 0.0f;
    return std::clamp(t, 0.0f, 1.0f);
}

float smooth(float a, float b, float t) {
    // An empty or reversed range becomes a step at b, which also avoids dividing by zero.
    // Otherwise smooth(0.2, 0.6, 0.3) has x = 0.25 and returns about 0.156.
    if (b <= a)
        return t >= b ? 1.0f : 0.0f;
    const float x = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

float pulse(float t, float a, float peak, float b) {
    if (t <= a || t >= b)
        return 0.0f;
    // Both halves meet at 1 on the peak. With peak equal to a there is no rise: the value starts
    // near 1 just after a and falls to b.
    return t < peak ? smooth(a, peak, t) : 1.0f - smooth(peak, b, t);
}

}  // namespace lily::content::detail
