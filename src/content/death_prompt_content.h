// The death prompt: the panel that every death opens, with the run's score and the best score,
// the revives (flies, gems, Rerir's free revive, a watched video) with their prices, restart and
// home.
#pragma once

#include <cstdint>

#include "content/main_scene.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily::content {

// Scene values of the revive prices: the first revive of a run costs this many flies or gems,
// and every paid revive makes the next one in that currency five times dearer. A good run
// catches about a hundred flies and a gem on every third block or so, so the first revive is
// within reach after a decent run and the third (2500 flies or 125 gems) is a real choice.
inline constexpr std::int32_t kFirstFlyRevivePrice = 100;
inline constexpr std::int32_t kFirstGemRevivePrice = 5;

// Built where the interface is made, before the menus and the save hub's wiring (both look the
// prompt up).
void buildDeathPrompt(eng::Scene& scene, SceneHubs& hubs);
// The gem total the save hub's wiring puts on the prompt gets its place and its icon.
void decorateDeathPromptTotals(eng::Scene& scene, const SceneHubs& hubs);
// The way home reaches the intro set, its camera and the menu: wired once those exist.
void wireDeathPromptWayHome(eng::Scene& scene, const SceneHubs& hubs);

// Keeps what the prompt shows up to date while it shows: the score and the best score, the
// price of each revive and the one after it, the captions in the current language, and
// whether Rerir's free revive may be used.
class DeathPromptView : public eng::Behaviour {
  public:
    const char* typeName() const override { return "DeathPromptView"; }
    void describe(eng::FieldTable& t) override;
    void update() override;

    MainControl* mainControl = nullptr;
    Variable_Manager* varManager = nullptr;
    FunctionCalls* fnCalls = nullptr;  // the prompt's own command object
    eng::CanvasGroup* group = nullptr;
    eng::Text* score = nullptr;
    eng::Text* best = nullptr;
    eng::Text* scoreCaption = nullptr;
    eng::Text* bestCaption = nullptr;
    eng::Text* flyLadder = nullptr;  // the fly price after the next one
    eng::Text* gemLadder = nullptr;
    eng::Text* rerirCaption = nullptr;
    eng::Text* videoCaption = nullptr;
    eng::Button* rerirButton = nullptr;
    bool showing = false;  // the prompt's alpha was above 0 in the last frame

  private:
    void refreshCaptions();
    std::int32_t shownFly_ = -1;
    std::int32_t shownGem_ = -1;
};

}  // namespace lily::content
