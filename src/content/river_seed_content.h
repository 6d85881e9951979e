// The river's seed where the player sees it: the seed on the death prompt with its "play this
// river again" button, and the menu's daily button with the day's best.
#pragma once

#include <cstdint>
#include <string>

#include "content/main_scene.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily::content {

// Keeps the seed line of the prompt and the daily button's texts up to date, in the current
// language: the prompt's line while it shows, the menu's texts while the menu shows.
class RiverSeedView : public eng::Behaviour {
  public:
    const char* typeName() const override { return "RiverSeedView"; }
    void describe(eng::FieldTable& t) override;
    void update() override;

    MainControl* mainControl = nullptr;
    Variable_Manager* varManager = nullptr;
    eng::CanvasGroup* promptGroup = nullptr;  // the death prompt shows while its alpha is above 0
    eng::Text* seedLine = nullptr;            // "River 123456789" on the prompt
    eng::Text* againCaption = nullptr;        // the caption of "play this river again"
    eng::GameObject* menu = nullptr;
    eng::Text* dailyCaption = nullptr;  // the daily button's caption
    eng::Text* dailyBest = nullptr;     // the day's best under it

  private:
    // Writes `text` into `label` only when it differs, so a steady frame allocates nothing.
    static void show(eng::Text* label, const char* text);
    // The date the menu's day's best is of, recomputed once a second at most.
    std::string today_;
    double todayCheckedAt_ = -1.0;
};

}  // namespace lily::content
