// The store's screens as the player moves between them, and what they say: one screen at a time
// (the store and the frog screen each take the other's place, and the menu's while they show),
// the screens' own captions in the current language (through their InterfaceCaptions), and the
// accessory and skin toggles
// labelled for the frog in view (name, and price while not owned). Texts are rewritten only
// when the language, the frog or what is owned changes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "content/interface_captions.h"
#include "content/main_scene.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily {
class Variable_Manager;
class FunctionCalls;
}  // namespace lily

namespace lily::content {

class StoreView : public eng::Behaviour {
  public:
    const char* typeName() const override { return "StoreView"; }
    void update() override;

    // The menu's buttons and the ways back open the screens through these.
    void openStore();
    void openFrogScreen();
    // The menu comes back when the screens close, if they took its place (the store also opens
    // over the death prompt, and then the prompt is what comes back).
    void backToMenu();

    Variable_Manager* varManager = nullptr;
    FunctionCalls* fnCalls = nullptr;       // writes the frog screen's texts and icons as it opens
    StoreParts screens;                     // the panels it moves between
    eng::GameObject* menu = nullptr;        // the main menu
    InterfaceCaptions* captions = nullptr;  // the screens' own captions
    bool menuHidden = false;                // the store or the frog screen took the menu's place
    std::array<eng::Text*, 3> accNames{}, accPrices{}, skinNames{}, skinPrices{};
    eng::Text* unlockPrice = nullptr;

  private:
    void leaveMenu();
    std::int32_t shownLang_ = -1;
    std::int32_t shownFrog_ = -1;
    std::int32_t shownAmount_ = -1;
    std::uint32_t shownOwned_ = 0xffffffffu;
};

}  // namespace lily::content
