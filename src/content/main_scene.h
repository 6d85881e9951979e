// "Main_Scene", built in code: every object, its hierarchy, the references between behaviours
// and every scene value. Nothing is created or destroyed once it is built.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"
#include "shared/river.h"

namespace lily {
class MainControl;
class Procedural_Manager;
class Procedural_block;
class SaveAndLoad;
class Variable_Manager;
class FrogGameBegin;
class FunctionCalls;
class GameCenter;
class PlayerDeath;
}  // namespace lily

namespace lily::content {

// Scene values shared with tests and the driver.
namespace scene_values {
inline constexpr int kBlockCount = 12;       // blocks in the pool: 60 units of river
inline constexpr float kLaneSpacing = 1.2f;  // units across x between lanes
inline constexpr int kUnderwaterCrocs = 4;   // size of the underwater crocodile pool
inline constexpr float kSpawnTriggerZ =
    -10.0f;  // rig-local z of the block-spawn trigger (12 behind the camera)
// A block is scaled so that its block-local pad offsets become world distances: x 0.4 per lane
// step -> 1.2 units between lanes, z -0.5 -> 2.5 units between the two pads of a block.
inline constexpr eng::Vec3 kBlockScale{3.0f, 1.0f, 5.0f};
}  // namespace scene_values

void buildMainScene(eng::Scene& scene);

// The hubs of the scene and the holders its sections share, handed from builder to builder: each
// section's builder fills in what it makes that later sections reach.
struct SceneHubs {
    MainControl* mainControl = nullptr;
    Procedural_Manager* prMan = nullptr;
    SaveAndLoad* saveLoad = nullptr;
    Variable_Manager* varManager = nullptr;
    FrogGameBegin* frogGameBegin = nullptr;
    FunctionCalls* fnCalls = nullptr;
    GameCenter* gameCenter = nullptr;
    eng::GameObject* ui = nullptr;           // the interface canvas
    eng::GameObject* hud = nullptr;          // the in-run display under it
    eng::GameObject* world = nullptr;        // the river's world: origin at the frog's first pad
    eng::GameObject* environment = nullptr;  // the moving river under the world
    eng::GameObject* cameraRig = nullptr;    // the run camera's holder
    eng::GameObject* crocPool = nullptr;     // where the underwater crocodiles live
    eng::GameObject* deathFx = nullptr;      // the particles of a frog's death
    PlayerDeath* playerDeath = nullptr;      // the frog's own behaviour
};

// One river block with everything on it, at block-local layout index `index`
// (block_content.cpp).
Procedural_block& buildBlock(eng::Scene& scene, eng::GameObject& parent, int index, MainControl& mc,
                             Procedural_Manager& prMan);

// Sections of "Main_Scene" built in their own files, called in this order after the river, the
// rig, the frog and the interface are in place (main_scene_sections.h has the others).
void buildIntroAndMenu(eng::Scene& scene, const SceneHubs& hubs);  // intro_content.cpp
void wireSaveAndLoad(eng::Scene& scene, const SceneHubs& hubs);    // save_content.cpp
// The skill button and indicator, the free revive's fill, the jetpack's and the sun's animators
// (skills_content.cpp); after the save hub's wiring, which makes the accessories.
void buildSkills(eng::Scene& scene, const SceneHubs& hubs);
// Build index 0: the loading scene that opens "Main_Scene" at once.
void buildLoaderScene(eng::Scene& scene);

}  // namespace lily::content
