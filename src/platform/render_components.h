// What the windowed renderer draws of the 3D scene: mesh renderers and the registry of the
// procedural models they show. Headless runs keep these as plain data; nothing here touches a
// graphics API.
//
// Model conventions (the content's models follow them):
// - Triangles are not indexed: three vertices per triangle, each carrying its face's normal, so
//   the shading is flat.
// - Vertices are in model space at the rest pose. A part's pose transform is local to its
//   parent: model(part) = model(parent) * local(part); the root's parent is the object's world
//   matrix. At rest every local transform is the identity.
// - Skins are coloured variants of the same geometry: per-skin vertex colours, or colour
//   remaps of the base colours.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace eng {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
};

struct MeshPart {
    std::string name;
    int parent = -1;  // index of an earlier part, -1 for the root
    Vec3 pivot{0.0f};
    std::vector<MeshVertex> vertices;
};

// Fills one local matrix per part for an animator state at a normalized time.
using PoseFunction =
    std::function<void(std::string_view state, float normalizedTime, std::span<Mat4> partLocal)>;

// A colour replaced by another in one skin (matched within a small tolerance).
struct ColorRemap {
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
};

struct ModelDesc {
    std::string name;
    std::vector<MeshPart> parts;
    PoseFunction pose;  // empty: always the rest pose
    // Skin k > 0: either full vertex colours (`skinColors[k - 1]`, one per vertex of every part
    // in part order) or remaps of the base colours (`skinRemaps[k - 1]`). Skin 0 is the base.
    std::vector<std::vector<glm::vec4>> skinColors;
    std::vector<std::vector<ColorRemap>> skinRemaps;
    bool unlit = false;  // drawn at full colour, without the sun's shading or fog (glowing things)

    // Adapts any part list with `name`, `parent`, `pivot` and `vertices{position, normal,
    // color}` (colour as vec3 or vec4), so content types need not be known here.
    template <class Parts>
    static std::vector<MeshPart> partsFrom(const Parts& parts);
    // One colour per vertex, in part order, from another list of the same shape: a skin that
    // the content built as a recoloured copy of the model.
    template <class Parts>
    static std::vector<glm::vec4> colorsFrom(const Parts& parts);
};

struct ModelInfo {
    std::string name;
    std::vector<MeshPart> parts;
    PoseFunction pose;
    std::vector<std::vector<glm::vec4>> skins;  // resolved per-vertex colours, skin 0 first
    bool unlit = false;
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
    std::size_t vertexCount = 0;
    std::uint64_t revision = 0;  // changes when re-registered, so GPU copies are refreshed
};

// The models the renderer may draw, by id. Content registers them once at start-up; ids are
// dense from 0 in registration order.
class ModelRegistry {
  public:
    // Returns the id; a name registered again replaces the old model and keeps its id.
    int add(ModelDesc desc);
    const ModelInfo* get(int id) const;
    int find(std::string_view name) const;
    int count() const { return static_cast<int>(models_.size()); }
    void clear();
    std::uint64_t generation() const { return generation_; }

  private:
    std::vector<ModelInfo> models_;
    std::uint64_t generation_ = 1;
};

// The program's one registry (models are program-wide, like the content that builds them).
ModelRegistry& modelRegistry();

class MeshRenderer : public Component {
  public:
    const char* typeName() const override { return "MeshRenderer"; }
    void describe(FieldTable& t) override;

    int model = -1;        // id in modelRegistry()
    int skin = 0;          // out of range: the base skin
    glm::vec4 tint{1.0f};  // multiplies the vertex colour; alpha below 1 draws it see-through
    bool visible = true;
    // An edge drawn round the model's silhouette, `outlinePixels` wide on screen at any distance,
    // in this colour (alpha 0: none). It is not shaded, and fog hides it only a third as much as
    // the model, so a small or far thing keeps its edge on water, sky and murk alike.
    glm::vec4 outline{0.0f};
    float outlinePixels = 2.0f;
    // Worn on another model (an accessory on its frog): the object is a child of the wearer's
    // object, and it rides the wearer's posed part `followPart` (an index of the wearer's model).
    const MeshRenderer* follow = nullptr;
    int followPart = -1;
};

class Animator;

// The model-space matrix of part `part` of `m` posed for an animator state (the chain of its
// parents' local transforms), using `local` and `model` (at least as long as the part list) as
// scratch; the identity for a part the model does not have.
Mat4 posedPartMatrix(const ModelInfo& m, std::string_view state, float normalizedTime, int part,
                     std::span<Mat4> local, std::span<Mat4> model);

// Where a renderer is drawn: its object's world matrix, or, for one that follows a wearer, the
// wearer's world matrix times the wearer's posed part times its own local matrix.
Mat4 rendererWorld(const MeshRenderer& r, std::span<Mat4> local, std::span<Mat4> model);

// ---------------------------------------------------------------- adapters

namespace detail {
template <class C>
glm::vec4 toColor(const C& c) {
    if constexpr (std::is_convertible_v<C, glm::vec4> || std::is_same_v<C, glm::vec4>) {
        return glm::vec4(c);
    } else {
        return glm::vec4(c.x, c.y, c.z, 1.0f);
    }
}
}  // namespace detail

template <class Parts>
std::vector<MeshPart> ModelDesc::partsFrom(const Parts& parts) {
    std::vector<MeshPart> out;
    out.reserve(std::size(parts));
    for (const auto& p : parts) {
        MeshPart m;
        m.name = std::string(p.name);
        m.parent = static_cast<int>(p.parent);
        m.pivot = Vec3(p.pivot);
        m.vertices.reserve(std::size(p.vertices));
        for (const auto& v : p.vertices) {
            m.vertices.push_back({Vec3(v.position), Vec3(v.normal), detail::toColor(v.color)});
        }
        out.push_back(std::move(m));
    }
    return out;
}

template <class Parts>
std::vector<glm::vec4> ModelDesc::colorsFrom(const Parts& parts) {
    std::vector<glm::vec4> out;
    for (const auto& p : parts) {
        for (const auto& v : p.vertices) out.push_back(detail::toColor(v.color));
    }
    return out;
}

}  // namespace eng
