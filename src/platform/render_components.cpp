/*
 * Turns model descriptions into records for drawing and works out the matrix at which a renderer
 * is drawn. Registration repairs the part list, measures the bounds and resolves each skin to one
 * colour per vertex. Placement looks up the wearer's model by id, poses its parts for the
 * animator's current state and hangs the follower on one of them. An id is a position in the
 * registry's list, so a replaced model keeps its slot.
 */
#include "platform/render_components.h"

#include <algorithm>
#include <limits>

#include "platform/animator.h"
#include "platform/log.h"

namespace eng {
namespace {

// Colours are authored as exact values, but arithmetic on the way (a vec3 widened, a float
// parsed) may move them a hair; 1/512 is below one 8-bit step.
constexpr float kRemapTolerance = 1.0f / 512.0f;

bool sameColor(glm::vec4 a, glm::vec4 b) {
    glm::vec4 d = glm::abs(a - b);
    return d.x <= kRemapTolerance && d.y <= kRemapTolerance && d.z <= kRemapTolerance &&
           d.w <= kRemapTolerance;
}

}  // namespace

int ModelRegistry::add(ModelDesc desc) {
    ModelInfo info;
    info.name = std::move(desc.name);
    info.pose = std::move(desc.pose);
    info.unlit = desc.unlit;
    info.parts = std::move(desc.parts);

    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(std::numeric_limits<float>::lowest());
    std::vector<glm::vec4> base;
    for (std::size_t i = 0; i < info.parts.size(); ++i) {
        MeshPart& p = info.parts[i];
        if (p.parent >= static_cast<int>(i)) {
            // A parent must come first, or posing would read a matrix not yet computed.
            LOG_ERROR("model %s: part %s has parent %d, not an earlier part; made a root",
                      info.name.c_str(), p.name.c_str(), p.parent);
            p.parent = -1;
        }
        if (p.vertices.size() % 3 != 0) {
            LOG_WARN("model %s: part %s has %zu vertices, not whole triangles; the rest is dropped",
                     info.name.c_str(), p.name.c_str(), p.vertices.size());
            // Trimmed before the base colours are gathered, so 7 vertices become 6, and a skin
            // list of 7 colours then fails the size check below.
            p.vertices.resize(p.vertices.size() / 3 * 3);
        }
        for (const MeshVertex& v : p.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            base.push_back(v.color);
        }
    }
    info.vertexCount = base.size();
    // Without vertices the limits are still inverted, so an empty model gets a zero box.
    if (base.empty()) {
        lo = hi = Vec3(0.0f);
    }
    info.boundsMin = lo;
    info.boundsMax = hi;

    info.skins.push_back(base);
    // Entry k becomes skin k + 1, and the longer list sets the count: one colour list and three
    // remap lists give four skins with the base. Non-empty full colours win over remaps for the
    // same k.
    std::size_t skinCount = std::max(desc.skinColors.size(), desc.skinRemaps.size());
    for (std::size_t k = 0; k < skinCount; ++k) {
        if (k < desc.skinColors.size() && !desc.skinColors[k].empty()) {
            if (desc.skinColors[k].size() != base.size()) {
                LOG_ERROR(
                    "model %s: skin %zu has %zu colours for %zu vertices; the base colours are "
                    "used",
                    info.name.c_str(), k + 1, desc.skinColors[k].size(), base.size());
                // Pushing the base colours keeps the later skins at their numbers.
                info.skins.push_back(base);
            } else {
                info.skins.push_back(std::move(desc.skinColors[k]));
            }
            continue;
        }
        std::vector<glm::vec4> colors = base;
        if (k < desc.skinRemaps.size()) {
            for (glm::vec4& c : colors) {
                for (const ColorRemap& r : desc.skinRemaps[k]) {
                    // The first match ends the search, so remaps do not chain: with red to blue
                    // and blue to green, a red vertex ends up blue.
                    if (sameColor(c, r.from)) {
                        c = r.to;
                        break;
                    }
                }
            }
        }
        info.skins.push_back(std::move(colors));
    }

    // clear also advances this counter and never resets it, so a model registered again after a
    // clear still gets a new revision.
    info.revision = ++generation_;
    int existing = find(info.name);
    if (existing >= 0) {
        models_[static_cast<std::size_t>(existing)] = std::move(info);
        return existing;
    }
    models_.push_back(std::move(info));
    return static_cast<int>(models_.size()) - 1;
}

// The pointer lasts until the next add or clear: growing the list may move its elements, and
// replacing a model overwrites it in place.
const ModelInfo* ModelRegistry::get(int id) const {
    if (id < 0 || id >= count())
        return nullptr;
    return &models_[static_cast<std::size_t>(id)];
}

int ModelRegistry::find(std::string_view name) const {
    for (std::size_t i = 0; i < models_.size(); ++i) {
        if (models_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void ModelRegistry::clear() {
    models_.clear();
    ++generation_;
}

ModelRegistry& modelRegistry() {
    static ModelRegistry registry;
    return registry;
}

void MeshRenderer::describe(FieldTable& t) {
    t.add("model", model);
    t.add("skin", skin);
    t.add("visible", visible);
    t.add("outlinePixels", outlinePixels);
}

Mat4 posedPartMatrix(const ModelInfo& m, std::string_view state, float normalizedTime, int part,
                     std::span<Mat4> local, std::span<Mat4> model) {
    const std::size_t n = m.parts.size();
    if (part < 0 || static_cast<std::size_t>(part) >= n || local.size() < n || model.size() < n)
        return Mat4(1.0f);
    std::span<Mat4> l = local.first(n);
    // Starting from the identity leaves at rest the parts that the pose function does not write.
    std::fill(l.begin(), l.end(), Mat4(1.0f));
    if (m.pose)
        m.pose(state, normalizedTime, l);
    // Parents come before their children, so one pass up to the part is enough.
    for (std::size_t p = 0; p <= static_cast<std::size_t>(part); ++p) {
        const int parent = m.parts[p].parent;
        // With part 2 under 1 and 1 under 0, model[2] becomes l[0] * l[1] * l[2].
        model[p] = parent >= 0 ? model[static_cast<std::size_t>(parent)] * l[p] : l[p];
    }
    return model[static_cast<std::size_t>(part)];
}

Mat4 rendererWorld(const MeshRenderer& r, std::span<Mat4> local, std::span<Mat4> model) {
    const GameObject* self = r.gameObject();
    if (r.follow == nullptr || self == nullptr)
        return self != nullptr ? self->localToWorld() : Mat4(1.0f);
    const GameObject* wearer = r.follow->gameObject();
    const ModelInfo* m = modelRegistry().get(r.follow->model);
    // The follower's local matrix is relative to its parent, so it can be hung on a part only when
    // that parent is the wearer; otherwise the plain world matrix is used.
    if (wearer == nullptr || m == nullptr || self->parent() != wearer)
        return self->localToWorld();
    const auto* anim = wearer->getComponent<Animator>();
    std::string_view state;
    float t = 0.0f;
    if (anim != nullptr && anim->controller() != nullptr) {
        state = anim->currentStateName(0);
        t = anim->normalizedTime(0);
    }
    // Applied right to left: the follower's own offset, then the posed part, then the wearer's
    // place in the world. A followPart the model lacks gives the identity, which leaves the
    // follower where a plain child would be.
    return wearer->localToWorld() * posedPartMatrix(*m, state, t, r.followPart, local, model) *
           self->localMatrix();
}

}  // namespace eng
