// "Main_Scene", built in code: every object, its hierarchy, the references between behaviours
// and every scene value. Nothing is created or destroyed once it is built.
#pragma once

#include "platform/scene.h"

namespace lily {
class MainControl;
class Procedural_Manager;
class SaveAndLoad;
class Variable_Manager;
class FrogGameBegin;
class FunctionCalls;
class GameCenter;
}  // namespace lily

namespace lily::content {

// Scene values shared with tests and the driver.
namespace scene_values {
inline constexpr int kBlockCount = 12;            // blocks in the pool: 60 units of river
inline constexpr float kBlockLength = 5.0f;       // units along z
inline constexpr float kLaneSpacing = 1.2f;       // units across x between lanes
inline constexpr int kUnderwaterCrocs = 4;        // size of the underwater crocodile pool
inline constexpr float kSpawnTriggerZ = -14.0f;   // rig-local z of the block-spawn trigger
}  // namespace scene_values

void buildMainScene(eng::Scene& scene);

// The hubs of the scene, handed to the builders of each part of the scene once they exist.
struct SceneHubs {
    MainControl* mainControl = nullptr;
    Procedural_Manager* prMan = nullptr;
    SaveAndLoad* saveLoad = nullptr;
    Variable_Manager* varManager = nullptr;
    FrogGameBegin* frogGameBegin = nullptr;
    FunctionCalls* fnCalls = nullptr;
    GameCenter* gameCenter = nullptr;
    eng::GameObject* ui = nullptr;   // the interface canvas
    eng::GameObject* hud = nullptr;  // the in-run display under it
};

// Parts of "Main_Scene" built in their own files, called in this order after the river, the
// rig, the frog and the interface are in place.
void buildIntroAndMenu(eng::Scene& scene, const SceneHubs& hubs);  // intro_content.cpp
void wireSaveAndLoad(eng::Scene& scene, const SceneHubs& hubs);    // save_content.cpp
// Build index 0: the loading scene that opens "Main_Scene" at once.
void buildLoaderScene(eng::Scene& scene);

}  // namespace lily::content
