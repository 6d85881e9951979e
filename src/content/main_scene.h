// "Main_Scene", built in code: every object, its hierarchy, the references between behaviours
// and every scene value. Nothing is created or destroyed once it is built.
#pragma once

#include "platform/scene.h"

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
// Build index 0: the loading scene that opens "Main_Scene" at once.
void buildLoaderScene(eng::Scene& scene);

}  // namespace lily::content
