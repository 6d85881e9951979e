// The menus around a run: the settings page (sound switches and quality, with the privacy
// page's button), the pause screen, the main menu's slides and the play button's pulse.
#pragma once

#include "content/main_scene.h"
#include "platform/ui.h"

namespace lily {
class FunctionCalls;
}

namespace lily::content {

// Built once the intro, the menu, the death prompt and the save hub's wiring are in place:
// the settings switches become the save hub's settings toggles.
void buildMenus(eng::Scene& scene, const SceneHubs& hubs);

// A page of the menus: a dimmed backdrop over the screen, a card that bounces in and out, its
// title and its close button; hidden (alpha 0, no presses) until "UI_bounceIn" plays on
// `anim` (FunctionCalls::PlayUI_In).
struct MenuPage {
    eng::GameObject* page = nullptr;
    eng::GameObject* card = nullptr;
    eng::Animator* anim = nullptr;
    eng::CanvasGroup* group = nullptr;
    FunctionCalls* calls = nullptr;  // the page's own, which plays its states
};
MenuPage buildMenuPage(eng::Scene& scene, const SceneHubs& hubs, const char* name,
                       const char* titleEnglish, const char* titleChinese);
// A label in the player's language, rewritten when the language changes.
eng::Text& localisedLabel(eng::Scene& scene, const SceneHubs& hubs, eng::GameObject* parent,
                          const char* name, const char* english, const char* chinese,
                          eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size, float fontSize);

// The player's own pages, from the menu: the history of runs with its chart and the
// achievements with their progress; and the keeper that adds each finished run to the history.
// After the ghost (whose way-out hooks run first) and the menus.
void buildPlayerPages(eng::Scene& scene, const SceneHubs& hubs);

}  // namespace lily::content
