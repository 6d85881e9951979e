// The controls page of the settings: each action with its keys and its pad buttons. A press on
// a row's key (or pad) cell waits for the next key (or pad button), which replaces the row's
// first one; a key another action had goes to that action in exchange, so no key ever does two
// things. "Defaults" puts every row back. The choices are kept in the player's settings file
// and come back at the next start; a damaged choice gives the default controls and a log line.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input_bindings.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "shared/control_bindings.h"

namespace eng {
struct Services;
}

namespace lily {

class ScreenResolutions;

// Gives row `row` the key (or pad button) `input` in its first place; the row that had it
// takes the row's old first input in its place. False when nothing changed (a row past the
// table, None, or the input already first in the row).
bool rebindKey(eng::InputBindings& bindings, std::size_t row, eng::Key key);
bool rebindPad(eng::InputBindings& bindings, std::size_t row, eng::PadButton pad);

// The stored choices applied to `bindings` (rows keep their defaults where none is stored).
// False, with one log line, when a stored choice is damaged: an unknown key, or a key given to
// two actions; then every row keeps its default.
bool applyStoredControls(const eng::Services& services, eng::InputBindings& bindings);
// Writes every row's choice into the services' settings (not yet to the file).
void storeControls(eng::Services& services, const eng::InputBindings& bindings);

class ControlsPage : public eng::Behaviour {
  public:
    const char* typeName() const override { return "ControlsPage"; }
    void describe(eng::FieldTable& t) override;
    void awake() override;
    void update() override;

    const ScreenResolutions* screenRes = nullptr;
    eng::CanvasGroup* group = nullptr;  // the page's: a wait ends when the page goes
    // Per row: the cells that show its keys and its pad buttons.
    std::array<eng::Text*, kControlRows> keyCells{};
    std::array<eng::Text*, kControlRows> padCells{};
    eng::Text* status = nullptr;  // what the page waits for
    // The row waiting for its new key or pad button, -1 for none; and which of the two.
    std::int32_t waitingRow = -1;
    bool waitingForPad = false;

    // A press on a row's key cell (pad false) or pad cell: the next key or pad button is its.
    void Listen(std::int32_t row, bool pad);
    // Every row back to its default keys and pad buttons, kept so.
    void Defaults();

  private:
    void show();
    void keep();
    std::uint32_t shownRevision_ = 0xffffffffu;
    std::int32_t shownLanguage_ = 0;
    std::int32_t shownWaiting_ = -2;
};

}  // namespace lily
