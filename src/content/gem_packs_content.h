// The free gem packs on the gem page, the rewarded video's bridge object and its full-screen
// house ad, and the death prompt's video revive.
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

// The four pack buttons with their lock badges, and the no-internet badge, under `parent` (the
// store's gem page); wires them into `timer`.
void buildGemPackPanels(eng::Scene& scene, eng::GameObject& parent, GemsTimeScript& timer);

// The gem-pack timer and the video's bridge object, the gem page with its packs (opened from the
// main menu's store button while the store has no gem page of its own), the house ad, and the
// death prompt's video revive. Built after the death prompt and the menu.
void buildGemPacks(eng::Scene& scene, const SceneHubs& hubs);

// The rewarded video's full-screen house ad under `parent` (build it last, so it covers what is
// drawn before it): hidden until the service shows a video.
HouseAd& buildHouseAd(eng::Scene& scene, eng::GameObject& parent);

// Keeps the gem page's captions in the current language while it shows, and the gem total in
// view, so a claim is seen to pay.
class GemPageView : public eng::Behaviour {
  public:
    const char* typeName() const override { return "GemPageView"; }
    void describe(eng::FieldTable& t) override;
    void onEnable() override;
    void update() override;

    Variable_Manager* varManager = nullptr;
    eng::Text* gemsTotal = nullptr;  // the HUD's gem label, the only copy of the total
    eng::Text* gemsShown = nullptr;
    eng::Text* title = nullptr;
    eng::Text* offline = nullptr;
    std::vector<eng::Text*> lockCaptions;
    std::vector<eng::Text*> waitCaptions;
};

}  // namespace lily::content
