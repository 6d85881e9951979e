// Internal to the model files: a small mesh builder that turns boxes, wedges, prisms and cones
// into flat-shaded triangles, and the hooks each model family gives the registry.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/models.h"

namespace lily::content::detail {

// A model before its colours are known: each vertex has a material slot instead of a colour, and
// the palette holds one colour per slot for every skin.
struct BuiltModel {
    Model shape;                                   // colours left at zero
    std::vector<std::vector<std::uint8_t>> slots;  // per part, per vertex
    std::vector<std::string_view> slotNames;
    std::vector<std::vector<glm::vec3>> skins;  // skins[skin][slot]
};

class MeshBuilder {
  public:
    // Later geometry goes into this part. Returns its index.
    int part(std::string name, int parent, glm::vec3 pivot);

    // Transform stack for the geometry that follows (mirroring is allowed: winding is fixed up).
    void push(const glm::mat4& m);
    void pop();

    void tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, int slot);
    // a, b, c, d counter-clockwise seen from the front.
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, int slot);
    // Eight corners: bottom face 0..3 then top face 4..7, each in the order (-x,-z), (+x,-z),
    // (+x,+z), (-x,+z). Corners may coincide (wedges, pyramids); collapsed faces are dropped.
    void hexa(const std::array<glm::vec3, 8>& c, int slot);
    void box(glm::vec3 center, glm::vec3 half, int slot);
    // A box whose top face is scaled (x, z) relative to its bottom and shifted by topShift.
    void taper(glm::vec3 center, glm::vec3 half, glm::vec2 topScale, glm::vec3 topShift, int slot);
    // Upright n-sided prism (a blocky cylinder) standing on `base`.
    void prism(glm::vec3 base, float radius, float height, int sides, int slot,
               float topRadius = -1.0f);
    // Upright n-sided cone standing on `base`, apex `height` above.
    void cone(glm::vec3 base, float radius, float height, int sides, int slot);
    // Low-poly ball (an octahedron, stretched by radii).
    void ball(glm::vec3 center, glm::vec3 radii, int slot);
    // A spike: four-sided pyramid on a rectangle (teeth, scutes, crown points).
    void spike(glm::vec3 base, glm::vec2 halfBase, glm::vec3 apex, int slot);

    BuiltModel finish(std::string name, std::vector<std::string_view> slotNames,
                      std::vector<std::vector<glm::vec3>> skins);

  private:
    glm::vec3 apply(glm::vec3 p) const;
    BuiltModel model_;
    std::vector<glm::mat4> stack_{glm::mat4(1.0f)};
    int current_ = -1;
};

// Small helpers shared by the families.
glm::mat4 translate(glm::vec3 t);
glm::mat4 rotateX(float degrees);
glm::mat4 rotateY(float degrees);
glm::mat4 rotateZ(float degrees);
glm::mat4 scale(glm::vec3 s);
// A rotation about a pivot: T(pivot) * R * T(-pivot).
glm::mat4 about(glm::vec3 pivot, const glm::mat4& rotation);
glm::vec3 rgb(int hex);
// Deterministic hash noise in [0, 1) so scenery jitters the same way on every start.
float noise01(std::uint32_t seed);

// Time helpers for poses.
float wrap01(float t);                               // looping states
float clamp01(float t);                              // one-shot states hold their end
float smooth(float a, float b, float t);             // smoothstep of t between a and b
float pulse(float t, float a, float peak, float b);  // 0 at a, 1 at peak, 0 at b

// Families: builders (one per id they own) and pose functions. `out` arrives filled with
// identities and sized to the part count.
BuiltModel buildFrog(int frog);
BuiltModel buildAccessory(int slot);
BuiltModel buildTongue();
void poseFrog(ModelId id, std::string_view state, float t, std::span<glm::mat4> out);
void poseAccessory(ModelId id, std::string_view state, float t, std::span<glm::mat4> out);
AccessoryAttachment attachmentFor(int slot);

BuiltModel buildCroc(ModelId id);
void poseCroc(ModelId id, std::string_view state, float t, std::span<glm::mat4> out);
glm::vec3 crocJawPoint(ModelId id);
// The glowing eyes of an underwater crocodile, in its model's space, to ride its head.
BuiltModel buildCrocEyes();

// The guides: the arrow over a far frog, and the crocodiles' glowing eyes. They keep their rest
// pose.
BuiltModel buildMarker(ModelId id);

BuiltModel buildRiver(ModelId id);
void poseRiver(ModelId id, std::string_view state, float t, std::span<glm::mat4> out);

BuiltModel buildCreature(ModelId id);
void poseCreature(ModelId id, std::string_view state, float t, std::span<glm::mat4> out);

BuiltModel buildScenery(ModelId id);
void poseScenery(ModelId id, std::string_view state, float t, std::span<glm::mat4> out);

}  // namespace lily::content::detail
