/*
 * Turns a model id into ready-to-draw geometry and keeps the result for the rest of the run.
 * Lookups go through entry(), which on first use has buildAny() choose a family builder by id
 * range, then bakes one coloured copy of the shape per skin. Posing is separate: pose() picks the
 * family by the same ranges and fills one matrix per part, leaving the cached vertices untouched.
 * Out-of-range ids, skins and slots get a fallback value instead of an error.
 */
#include "content/models.h"

#include <array>
#include <cstdio>  // Required for: std::fopen, std::fprintf (OBJ export)
#include <memory>
#include <mutex>
#include <vector>

#include "content/model_builder.h"
#include "platform/log.h"

namespace lily::content {

namespace {

using detail::BuiltModel;

// Everything the registry keeps of one id: the slot-tagged shape and one coloured model per skin.
struct Entry {
    // Kept after colouring because the slot names and palettes are still read from here.
    BuiltModel built;
    // Same order and length as built.skins, so one skin index serves both.
    std::vector<Model> skins;
};

// Casting 0 to kModelCount - 1 straight to ids relies on the enum having no gaps.
constexpr std::array<ModelId, kModelCount> makeAll() {
    std::array<ModelId, kModelCount> ids{};
    for (int i = 0; i < kModelCount; ++i)
        ids[static_cast<std::size_t>(i)] = static_cast<ModelId>(i);
    return ids;
}
constexpr std::array<ModelId, kModelCount> kAll = makeAll();

// These range tests depend on the enum's order: an id inserted between two bounds joins that
// family for both building and posing.
bool isFrog(ModelId id) {
    return id >= ModelId::FrogDaz && id <= ModelId::FrogORerir;
}
bool isAccessory(ModelId id) {
    return id >= ModelId::AccGlasses && id <= ModelId::AccCape;
}
bool isCroc(ModelId id) {
    return id >= ModelId::CrocSurface && id <= ModelId::Vuraz;
}
bool isRiver(ModelId id) {
    return id >= ModelId::LilyPad && id <= ModelId::PlantBulb;
}
bool isCreature(ModelId id) {
    return id >= ModelId::Koi && id <= ModelId::Gem;
}
bool isMarker(ModelId id) {
    return id >= ModelId::FrogMarker && id <= ModelId::HopMark;
}

// Frogs and accessories are built from their offset within the range, the other families from the
// id itself. An id that matches no test goes to scenery.
BuiltModel buildAny(ModelId id) {
    const int i = static_cast<int>(id);
    if (isFrog(id))
        return detail::buildFrog(i - static_cast<int>(ModelId::FrogDaz));
    if (isAccessory(id))
        return detail::buildAccessory(i - static_cast<int>(ModelId::AccGlasses));
    if (id == ModelId::FrogTongue)
        return detail::buildTongue();
    if (isCroc(id))
        return detail::buildCroc(id);
    if (isRiver(id))
        return detail::buildRiver(id);
    if (isCreature(id))
        return detail::buildCreature(id);
    if (isMarker(id))
        return detail::buildMarker(id);
    return detail::buildScenery(id);
}

// Copies the shape and colours it from one palette. b.slots must run parallel to the parts and
// their vertices, and skin must be a valid index, as neither is checked here.
Model colour(const BuiltModel& b, std::size_t skin) {
    Model m = b.shape;
    const std::vector<glm::vec3>& palette = b.skins[skin];
    for (std::size_t p = 0; p < m.parts.size(); ++p) {
        auto& verts = m.parts[p].vertices;
        for (std::size_t v = 0; v < verts.size(); ++v) {
            const std::size_t slot = b.slots[p][v];
            // A slot beyond the palette shows as magenta: with four colours, slots 0 to 3 are
            // looked up and slot 4 falls back.
            verts[v].color = slot < palette.size() ? palette[slot] : glm::vec3(1.0f, 0.0f, 1.0f);
        }
    }
    return m;
}

// An entry is never replaced once stored, so references into it stay valid after the call. An id
// out of range is served as model 0.
const Entry& entry(ModelId id) {
    // Built on first use; the scene asks for every model while it is built, before the first
    // frame, so no frame ever pays for this.
    static std::array<std::unique_ptr<Entry>, kModelCount> cache;
    // One flag per id lets different models build at the same time, while callers wanting the same
    // one wait for it.
    static std::array<std::once_flag, kModelCount> once;
    int i = static_cast<int>(id);
    if (i < 0 || i >= kModelCount)
        i = 0;
    const auto idx = static_cast<std::size_t>(i);
    std::call_once(once[idx], [&] {
        auto e = std::make_unique<Entry>();
        e->built = buildAny(static_cast<ModelId>(i));
        // Guarantees at least one skin, which the fallback to skin 0 in model() needs. With the
        // empty palette every vertex comes out magenta.
        if (e->built.skins.empty())
            e->built.skins.emplace_back();
        for (std::size_t s = 0; s < e->built.skins.size(); ++s)
            e->skins.push_back(colour(e->built, s));
        cache[idx] = std::move(e);
    });
    return *cache[idx];
}

}  // namespace

std::span<const ModelId> allModels() {
    return kAll;
}

const Model& model(ModelId id) {
    return model(id, 0);
}

const Model& model(ModelId id, int skin) {
    const Entry& e = entry(id);
    if (skin < 0 || static_cast<std::size_t>(skin) >= e.skins.size())
        skin = 0;
    return e.skins[static_cast<std::size_t>(skin)];
}

int skinCount(ModelId id) {
    return static_cast<int>(entry(id).skins.size());
}

int materialSlotCount(ModelId id) {
    return static_cast<int>(entry(id).built.slotNames.size());
}

// Unlike model(), a bad skin is not replaced by skin 0 here but gives magenta, as a bad slot does.
glm::vec3 skinColor(ModelId id, int skin, int slot) {
    const BuiltModel& b = entry(id).built;
    if (skin < 0 || static_cast<std::size_t>(skin) >= b.skins.size())
        return glm::vec3(1.0f, 0.0f, 1.0f);
    const auto& palette = b.skins[static_cast<std::size_t>(skin)];
    if (slot < 0 || static_cast<std::size_t>(slot) >= palette.size())
        return glm::vec3(1.0f, 0.0f, 1.0f);
    return palette[static_cast<std::size_t>(slot)];
}

std::string_view materialSlotName(ModelId id, int slot) {
    const BuiltModel& b = entry(id).built;
    if (slot < 0 || static_cast<std::size_t>(slot) >= b.slotNames.size())
        return {};
    return b.slotNames[static_cast<std::size_t>(slot)];
}

// The inverse of the subtraction in buildAny(): frog 2 becomes FrogDaz + 2, which is built as frog
// 2 again.
ModelId frogModel(int frogNumber) {
    if (frogNumber < 0 || frogNumber >= kFrogCount)
        frogNumber = 0;
    return static_cast<ModelId>(static_cast<int>(ModelId::FrogDaz) + frogNumber);
}

ModelId accessoryModel(int slot) {
    if (slot < 0 || slot >= kAccessoryCount)
        slot = 0;
    return static_cast<ModelId>(static_cast<int>(ModelId::AccGlasses) + slot);
}

AccessoryAttachment accessoryAttachment(int slot) {
    if (slot < 0 || slot >= kAccessoryCount)
        slot = 0;
    return detail::attachmentFor(slot);
}

int findPart(const Model& m, std::string_view partName) {
    for (std::size_t i = 0; i < m.parts.size(); ++i) {
        if (m.parts[i].name == partName)
            return static_cast<int>(i);
    }
    return -1;
}

glm::vec3 crocJawPoint(ModelId id) {
    return isCroc(id) ? detail::crocJawPoint(id) : glm::vec3(0.0f);
}

// Moves a point given in the rest pose to where the named part carries it. An unknown part name
// returns the point unchanged.
glm::vec3 posedPoint(ModelId id, std::string_view partName, std::string_view state, float t,
                     glm::vec3 restPoint) {
    const Model& m = model(id);
    const int part = findPart(m, partName);
    if (part < 0)
        return restPoint;
    std::vector<glm::mat4> local(m.parts.size(), glm::mat4(1.0f));
    pose(id, state, t, local);
    // Parents come before their children: chain up from the part to the root.
    glm::mat4 chain(1.0f);
    // Each parent is multiplied on the left, so the part's own motion applies first. For weed_top,
    // p runs 2, 1, 0 and chain ends as local[0] * local[1] * local[2].
    for (int p = part; p >= 0; p = m.parts[static_cast<std::size_t>(p)].parent)
        chain = local[static_cast<std::size_t>(p)] * chain;
    return glm::vec3(chain * glm::vec4(restPoint, 1.0f));
}

// The reset to identity comes first, so an invalid id, an unknown state or surplus matrices in out
// leave the rest pose.
void pose(ModelId id, std::string_view state, float t, std::span<glm::mat4> out) {
    for (glm::mat4& m : out) m = glm::mat4(1.0f);
    if (static_cast<int>(id) < 0 || static_cast<int>(id) >= kModelCount)
        return;
    const std::size_t parts = model(id).parts.size();
    // The families write by part index; give them exactly the part count, padding a short span
    // through a scratch array so they never write past what the caller gave.
    constexpr std::size_t kMaxParts = 32;
    std::array<glm::mat4, kMaxParts> scratch;
    scratch.fill(glm::mat4(1.0f));
    // The families see the model's part count, not the caller's. A caller passing two matrices for
    // the four-part bubble wall still passes poseRiver()'s size test and gets the first two. Parts
    // from index 32 on stay at identity.
    std::span<glm::mat4> work(scratch.data(), parts < kMaxParts ? parts : kMaxParts);
    if (isFrog(id))
        detail::poseFrog(id, state, t, work);
    else if (isAccessory(id))
        detail::poseAccessory(id, state, t, work);
    else if (isCroc(id))
        detail::poseCroc(id, state, t, work);
    else if (isRiver(id))
        detail::poseRiver(id, state, t, work);
    else if (isCreature(id))
        detail::poseCreature(id, state, t, work);
    else if (isMarker(id))
        return;  // the guides keep their rest pose; what moves them is their object
    else
        detail::poseScenery(id, state, t, work);
    for (std::size_t i = 0; i < out.size() && i < work.size(); ++i) out[i] = work[i];
}

std::size_t triangleCount(const Model& m) {
    std::size_t n = 0;
    for (const ModelPart& p : m.parts) n += p.vertices.size() / 3;
    return n;
}

bool writeObj(const Model& m, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        LOG_ERROR("cannot write model %s to %s", m.name.c_str(), path.c_str());
        return false;
    }
    std::fprintf(f, "# %s, rest pose, flat-shaded (one normal per face)\n", m.name.c_str());
    // OBJ indices start at 1 and run on through the whole file. If the first part has 6 vertices,
    // its faces use 1 to 6 and the next part starts at 7.
    std::size_t base = 1;
    for (const ModelPart& p : m.parts) {
        std::fprintf(f, "g %s\n", p.name.c_str());
        for (const Vertex& v : p.vertices) {
            std::fprintf(f, "v %.5f %.5f %.5f %.4f %.4f %.4f\n", static_cast<double>(v.position.x),
                         static_cast<double>(v.position.y), static_cast<double>(v.position.z),
                         static_cast<double>(v.color.x), static_cast<double>(v.color.y),
                         static_cast<double>(v.color.z));
        }
        for (const Vertex& v : p.vertices) {
            std::fprintf(f, "vn %.5f %.5f %.5f\n", static_cast<double>(v.normal.x),
                         static_cast<double>(v.normal.y), static_cast<double>(v.normal.z));
        }
        for (std::size_t i = 0; i + 2 < p.vertices.size(); i += 3) {
            const std::size_t a = base + i;
            // Vertex and normal share an index because both are written once per vertex, in the
            // same order.
            std::fprintf(f, "f %zu//%zu %zu//%zu %zu//%zu\n", a, a, a + 1, a + 1, a + 2, a + 2);
        }
        base += p.vertices.size();
    }
    // The error flag must be read before fclose() ends the stream. fclose() stands first in the
    // test so it runs even after a failed write, and it can itself fail while flushing.
    const bool ok = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !ok) {
        LOG_ERROR("writing model %s to %s failed", m.name.c_str(), path.c_str());
        return false;
    }
    return true;
}

}  // namespace lily::content
