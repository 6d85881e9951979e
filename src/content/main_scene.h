// "Main_Scene", built in code: every object, its hierarchy, the references between behaviours
// and every scene value. Nothing is created or destroyed once it is built.
#pragma once

#include <array>

#include "platform/engine.h"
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

namespace eng {
class Animator;
class CanvasGroup;
class Timeline;
}  // namespace eng

namespace lily::content {

class StoreView;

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

// A panel of the interface that bounces in and out through its animator.
struct AnimatedPanel {
    eng::GameObject* object = nullptr;
    eng::Animator* anim = nullptr;
    eng::CanvasGroup* group = nullptr;
};

// What later sections reach of a section, recorded by the builder that makes it: a section is
// reached through these, never by the path of its objects, so a renamed object keeps its wiring.
struct DeathPromptParts {  // buildDeathPrompt
    eng::GameObject* prompt = nullptr;
    eng::GameObject* restart = nullptr;
    eng::GameObject* reviveVideo = nullptr;
    eng::GameObject* reviveRerir = nullptr;
    eng::GameObject* home = nullptr;
};
struct IntroParts {                     // buildIntroAndMenu
    eng::GameObject* intro = nullptr;   // the intro set in the world
    eng::GameObject* camera = nullptr;  // its camera
    eng::Timeline* timeline = nullptr;  // the cinematic
    eng::GameObject* menu = nullptr;    // the main menu
};
struct StoreParts {  // buildStore and the frog screen's builders
    StoreView* view = nullptr;
    AnimatedPanel store;
    AnimatedPanel storePrompt;  // the fly offers' prompt
    AnimatedPanel frogScreen;
    AnimatedPanel accessoryPage;
    AnimatedPanel buyPrompt;  // the frog screen's purchase prompt
    eng::GameObject* gemPage = nullptr;
    eng::GameObject* frogsButton = nullptr;  // the store's way to the frogs
};

// A part of a section built earlier, as a later section reaches it: an error naming the section
// and the part when its builder has not recorded it (the sections run in another order, or the
// builder no longer makes it).
void reportUnreached(const char* section, const char* name);
template <class T>
T* reached(T* part, const char* section, const char* name) {
    if (part == nullptr)
        reportUnreached(section, name);
    return part;
}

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
    eng::GameObject* ui = nullptr;             // the interface canvas
    eng::GameObject* hud = nullptr;            // the in-run display under it
    eng::GameObject* world = nullptr;          // the river's world: origin at the frog's first pad
    eng::GameObject* environment = nullptr;    // the moving river under the world
    eng::GameObject* cameraRig = nullptr;      // the run camera's holder
    eng::GameObject* crocPool = nullptr;       // where the underwater crocodiles live
    eng::GameObject* deathFx = nullptr;        // the particles of a frog's death
    PlayerDeath* playerDeath = nullptr;        // the frog's own behaviour (Daz's at build)
    std::array<PlayerDeath*, 4> frogDeaths{};  // each frog's, in frog-number order
    DeathPromptParts deathPrompt;
    IntroParts intro;
    StoreParts store;
};

// One river block with everything on it, at block-local layout index `index`
// (block_content.cpp).
Procedural_block& buildBlock(eng::Scene& scene, eng::GameObject& parent, int index, MainControl& mc,
                             Procedural_Manager& prMan);

// Sections of "Main_Scene" built in their own files, called in this order after the river, the
// rig, the frog and the interface are in place (main_scene_sections.h has the others).
void buildIntroAndMenu(eng::Scene& scene, SceneHubs& hubs);      // intro_content.cpp
void wireSaveAndLoad(eng::Scene& scene, const SceneHubs& hubs);  // save_content.cpp
// The skill button and indicator, the free revive's fill, the jetpack's and the sun's animators
// (skills_content.cpp); after the save hub's wiring, which makes the accessories.
void buildSkills(eng::Scene& scene, const SceneHubs& hubs);
// What an asynchronous load of "Main_Scene" prepares before its objects are built.
eng::ScenePreparation mainScenePreparation();

}  // namespace lily::content
