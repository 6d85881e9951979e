// The free gem packs of the store's gem page brought to life, the rewarded video's bridge
// object and its full-screen house ad, and the death prompt's video revive.
#pragma once

#include "content/main_scene.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily {
class GemsTimeScript;
class HouseAd;
}  // namespace lily

namespace lily::content {

// The house ad's clip: one showing lasts as long as the service's video (5 s by default), long
// enough to read the countdown, short enough that a revive keeps the run's pace.
inline constexpr float kHouseAdSeconds = 5.0f;

// The gem-pack timer and the video's bridge object, wired to the packs of the store's gem page;
// the house ad; and the death prompt's video revive. Built after the store and the death prompt.
void buildGemPacks(eng::Scene& scene, const SceneHubs& hubs);

// The rewarded video's full-screen house ad under `parent` (build it last, so it covers what is
// drawn before it): hidden until the service shows a video.
HouseAd& buildHouseAd(eng::Scene& scene, eng::GameObject& parent);

}  // namespace lily::content
