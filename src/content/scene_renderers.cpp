#include "content/scene_renderers.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/render_components.h"
#include "shared/frogs.h"
#include "shared/river.h"

namespace lily::content {

namespace {

constexpr int kObstacleLayer = 8;  // what blocks an underwater crocodile's way

std::array<int, kModelCount>& registryIds() {
    static std::array<int, kModelCount> ids = [] {
        std::array<int, kModelCount> out{};
        for (ModelId id : allModels()) {
            const Model& m = model(id);
            eng::ModelDesc d;
            d.name = m.name;
            d.parts = eng::ModelDesc::partsFrom(m.parts);
            d.unlit = m.glows;
            d.pose = [id](std::string_view state, float t, std::span<glm::mat4> parts) {
                pose(id, state, t, parts);
            };
            for (int k = 1; k < skinCount(id); ++k)
                d.skinColors.push_back(eng::ModelDesc::colorsFrom(model(id, k).parts));
            out[static_cast<std::size_t>(id)] = eng::modelRegistry().add(std::move(d));
        }
        return out;
    }();
    return ids;
}

// Objects whose name starts with one of these show that model (the blocks' scenery carries a
// "_L" or "_R" suffix, the pools an index).
struct NameRule {
    std::string_view prefix;
    ModelId model;
};
constexpr NameRule kRules[] = {
    {"BubbleWall", ModelId::BubbleWall},
    {"CrocBody", ModelId::CrocSurface},
    {"Koi", ModelId::Koi},
    {"Firefly", ModelId::Firefly},
    {"Gem_", ModelId::Gem},
    {"PlantReeds", ModelId::PlantReeds},
    {"PlantFrond", ModelId::PlantFrond},
    {"RockLarge", ModelId::RockLarge},
    {"RockSmall", ModelId::RockSmall},
    {"SunkenLog", ModelId::SunkenLog},
    {"BushLarge", ModelId::BushLarge},
    {"BushSmall", ModelId::BushSmall},
    {"TreePine", ModelId::TreePine},
    {"TreeRound", ModelId::TreeRound},
    {"LilyLarge", ModelId::LilyPad},
    {"StartArea", ModelId::StartArea},
    {"Vuraz_intro", ModelId::Vuraz},
    {"VurazModel", ModelId::Vuraz},
    {"CrocUnderwater_", ModelId::CrocUnderwater},
    {"Weed", ModelId::Weed},
    {"LilyDeco", ModelId::LilyPad},
};

// The frog's rim: a pale edge that tells it from the green pads it sits on and from the water
// and the murk around it, at any distance. Two pixels on screen.
constexpr glm::vec4 kFrogOutline{1.0f, 0.97f, 0.8f, 1.0f};
constexpr float kFrogOutlinePixels = 2.0f;
// An underwater crocodile's rim: a dark silhouette against the lighter murk, thinned by the fog
// a third as much as the crocodile, so its shape reads before its colours do.
constexpr glm::vec4 kCrocUnderwaterOutline{0.02f, 0.06f, 0.05f, 0.9f};
constexpr float kCrocUnderwaterOutlinePixels = 2.0f;
// A crocodile waiting at a pad: the same dark rim, so at a distance it reads as a long dark
// shape on the bright water and not as another frog on a pad. Hazards wear dark rims, the frog
// a pale one.
constexpr glm::vec4 kCrocSurfaceOutline{0.03f, 0.05f, 0.02f, 1.0f};
constexpr float kCrocSurfaceOutlinePixels = 2.0f;

void addRenderer(eng::GameObject& o, ModelId id, int skin = 0) {
    if (o.getComponent<eng::MeshRenderer>() != nullptr)
        return;
    auto& r = o.add<eng::MeshRenderer>();
    r.model = registeredModel(id);
    r.skin = skin;
}

void attach(eng::Scene& s, eng::GameObject& o) {
    const std::string& n = o.name();
    for (int f = 0; f < kFrogCount; ++f) {
        if (n == kFrogNames[static_cast<std::size_t>(f)] &&
            o.getComponent<eng::Animator>() != nullptr) {
            addRenderer(o, frogModel(f));
            auto* r = o.getComponent<eng::MeshRenderer>();
            r->outline = kFrogOutline;
            r->outlinePixels = kFrogOutlinePixels;
        }
    }
    // A frog's accessories: Accessory_k under frog f is the frog's slot k.
    if (n.rfind("Accessory_", 0) == 0 && o.parent() != nullptr) {
        for (int f = 0; f < kFrogCount; ++f) {
            if (o.parent()->name() != kFrogNames[static_cast<std::size_t>(f)])
                continue;
            int k = n.back() - '0';
            if (k < 0 || k >= kSlotsPerFrog)
                continue;
            // Worn where it attaches to the frog at rest, and riding the frog's part it sits on
            // (head or body) as the frog hops, swims and flies.
            const AccessoryAttachment at = accessoryAttachment(frogSlot(f, k));
            o.setLocalPosition(at.offset);
            addRenderer(o, accessoryModel(frogSlot(f, k)));
            if (auto* wearer = o.parent()->getComponent<eng::MeshRenderer>()) {
                auto* r = o.getComponent<eng::MeshRenderer>();
                r->follow = wearer;
                r->followPart = findPart(model(at.frog), at.part);
            }
        }
    }
    if ((n == "Lily_A" || n == "Lily_B") && o.find("PadMesh") == nullptr) {
        // The pad lies turned -90 degrees in its seat; its mesh is turned back upright.
        eng::GameObject& mesh = s.create("PadMesh", &o);
        mesh.setLocalEulerAngles({90.0f, 0.0f, 0.0f});
        addRenderer(mesh, ModelId::LilyPad);
    }
    if (n == "BankEdge_L" || n == "BankEdge_R") {
        // A bank model is a 25-unit chunk from its river edge; a block's bank is 5 units of it,
        // each side its own mirror, unturned.
        o.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        o.setLocalScale({1.0f, 1.0f, kBlockLength / units::kBankChunkLength});
        addRenderer(o, n.back() == 'L' ? ModelId::BankLeft : ModelId::BankRight);
    }
    if (n == "Fly" && o.parent() != nullptr && o.parent()->name() == "Fly")
        addRenderer(o, ModelId::Fly);
    if (n == "Croc" && o.parent() != nullptr && o.parent()->name() == "FallCroc")
        addRenderer(o, ModelId::CrocSurface);
    for (const NameRule& r : kRules) {
        if (n.rfind(r.prefix, 0) == 0) {
            addRenderer(o, r.model);
            break;
        }
    }
    if (n.rfind("CrocBody", 0) == 0 || n == "VurazModel") {
        // Vuraz too: closing in under the surface it shows as a whole crocodile's dark shape,
        // not as a snout rising out of nowhere.
        auto* body = o.getComponent<eng::MeshRenderer>();
        body->outline = kCrocSurfaceOutline;
        body->outlinePixels = kCrocSurfaceOutlinePixels;
    }
    if (n.rfind("CrocUnderwater_", 0) == 0 && o.find("CrocEyes") == nullptr) {
        // Its silhouette and its glowing eyes are what an underwater crocodile shows through
        // the murk: the eyes ride its head as it turns and snaps.
        auto* body = o.getComponent<eng::MeshRenderer>();
        body->outline = kCrocUnderwaterOutline;
        body->outlinePixels = kCrocUnderwaterOutlinePixels;
        eng::GameObject& eyes = s.create("CrocEyes", &o);
        addRenderer(eyes, ModelId::CrocEyes);
        auto* r = eyes.getComponent<eng::MeshRenderer>();
        r->follow = body;
        r->followPart = findPart(model(ModelId::CrocUnderwater), "head");
    }
    // Rocks and sunken logs block an underwater crocodile's way.
    if ((n.rfind("RockLarge", 0) == 0 || n.rfind("SunkenLog", 0) == 0) &&
        o.getComponent<eng::BoxCollider>() == nullptr) {
        const Model& m = model(n[0] == 'R' ? ModelId::RockLarge : ModelId::SunkenLog);
        auto& box = o.add<eng::BoxCollider>();
        box.center = (m.boundsMin + m.boundsMax) * 0.5f;
        box.size = m.boundsMax - m.boundsMin;
        o.setLayer(kObstacleLayer);
    }
}

void walk(eng::Scene& s, eng::GameObject& o) {
    attach(s, o);
    // Children may be added by attach (the pad's mesh); walk the ones there were.
    std::size_t n = o.childCount();
    for (std::size_t i = 0; i < n; ++i) walk(s, *o.child(i));
}

}  // namespace

int registeredModel(ModelId id) {
    return registryIds()[static_cast<std::size_t>(id)];
}

void attachRenderers(eng::Scene& scene) {
    std::vector<eng::GameObject*> roots = scene.roots();
    for (eng::GameObject* r : roots) {
        if (r->name() != "UI")
            walk(scene, *r);
    }
}

}  // namespace lily::content
