// The river's section of "Main_Scene": the world whose origin is the frog's first pad, the
// moving environment with its block pool and scenery loop, and the fall's crocodile.
#include <memory>
#include <string>

#include "content/main_scene_sections.h"
#include "platform/animator.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "platform/timeline.h"
#include "run/main_control.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"

namespace lily::content {

using eng::GameObject;
using namespace scene_values;

namespace {

// The river's world: its origin is the frog's first pad. The run camera's holder starts (and is
// put back by every reset) at world z 24.11376, 1.5 x restartDistance = 7.5 units behind that
// pad, the same distance a revive puts it behind the frog.
constexpr float kRiverStartZ = kCameraHolderStartZ + 7.5f;
// The scenery loops in four chunks of 128.5 units: 514 units in all.
constexpr int kSceneryChunks = 4;
constexpr float kSceneryChunkLength = 128.5f;
// The fall's crocodile waits this deep under the surface, and its snap lasts this long (s).
constexpr float kFallCrocDepth = -1.6f;
constexpr double kFallSnapLength = 1.5;

std::shared_ptr<eng::AnimatorController> fallCrocController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "FallCroc";
    c->addState("Croc_Wait", 1.0f, true);
    // It grumbles as it comes up and calls as its jaws close (its voice: content/croc_voice.h).
    auto& snap = c->addState("Croc_Snap", 0.5f, false);
    snap.events.push_back({0.0f, "PlayCrocGrumble"});
    snap.events.push_back({0.4f, "PlayCrocSound"});
    c->transitions.push_back({"Croc_Snap", "Croc_Wait", {}, 1.0f});
    c->defaultState = "Croc_Wait";
    return c;
}

}  // namespace

void buildRiver(eng::Scene& s, SceneHubs& h) {
    MainControl& mc = *h.mainControl;
    GameObject& world = s.create("World");
    world.setLocalPosition({0.0f, 0.0f, kRiverStartZ});
    GameObject& env = s.create("Environment", &world);
    auto& prMan = env.add<Procedural_Manager>();
    prMan.environment = &env;
    prMan.mainControl = &mc;
    mc.prMan = &prMan;

    GameObject& blocks = s.create("Blocks", &env);
    for (int j = 0; j < kBlockCount; ++j)
        prMan.generateItems.push_back(&buildBlock(s, blocks, j, mc, prMan));
    prMan.block = blocks.child(kBlockCount - 1);

    GameObject& scenery = s.create("Scenery", &env);
    for (int i = 0; i < kSceneryChunks; ++i) {
        GameObject& chunk = s.create("Chunk_" + std::to_string(i), &scenery);
        chunk.setLocalPosition({0.0f, 0.0f, kSceneryChunkLength * static_cast<float>(i)});
        // The loop marker sits at the chunk's far end, so a chunk moves on only once all of it
        // is behind the camera.
        GameObject& loop = s.create("Loop", &chunk);
        loop.setLocalPosition({0.0f, 0.0f, kSceneryChunkLength});
        loop.setTag("Respawn");
        loop.add<eng::BoxCollider>().size = {1.0f, 1.0f, 1.0f};
    }
    GameObject& startArea = s.create("StartArea", &env);
    prMan.baseEnvComp = &startArea;

    GameObject& crocPool = s.create("UnderwaterCrocs", &env);

    // The crocodile that snaps up a frog that falls into the water: it waits under the surface
    // and the fall puts it where the frog lands, turns it to the frog and plays its snap.
    GameObject& fallCroc = s.create("FallCroc", &world);
    GameObject& fallCrocBody = s.create("Croc", &fallCroc);
    fallCrocBody.setLocalPosition({0.0f, kFallCrocDepth, 0.0f});
    auto& fallCrocAnim = fallCrocBody.add<eng::Animator>();
    fallCrocAnim.setController(fallCrocController());
    auto& fallSnap = fallCroc.add<eng::Timeline>();
    fallSnap.duration = kFallSnapLength;
    fallSnap.wrap = eng::Timeline::Wrap::Hold;
    fallSnap.transforms.push_back({&fallCrocBody,
                                   {{0.0, {0.0f, kFallCrocDepth, 0.0f}, {0, 0, 0}},
                                    {0.3, {0.0f, -0.1f, -0.6f}, {-20, 0, 0}},
                                    {0.9, {0.0f, -0.1f, -0.6f}, {-20, 0, 0}},
                                    {kFallSnapLength, {0.0f, kFallCrocDepth, 0.0f}, {0, 0, 0}}}});
    fallSnap.animatorTracks.push_back({&fallCrocAnim, {{0.25, "Croc_Snap"}, {0.9, "Croc_Wait"}}});
    mc.crocHolder = &fallCroc;

    GameObject& deathFx = s.create("FrogDeathFX", &env);
    deathFx.add<eng::ParticleSystem>().rateOverTime = 40.0f;
    deathFx.setActive(false);

    h.prMan = &prMan;
    h.world = &world;
    h.environment = &env;
    h.crocPool = &crocPool;
    h.deathFx = &deathFx;
}

}  // namespace lily::content
