/*
 * Changes key and pad bindings by exchange, so the place that loses an input takes the one it
 * replaces. Listen marks a row and arms the engine's input capture; update polls that capture,
 * hands the result to rebindKey or rebindPad, and on a change keep stores the whole table. At
 * start-up awake brings the stored choices back through applyStoredControls, which checks a copy
 * of the table before it touches the live one. show ends each update and redraws only when the
 * bindings, the language or the wait has changed.
 */
#include "flow/controls_page.h"

#include <string>

#include "flow/player_choices.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "startup/screen_resolutions.h"

namespace lily {

namespace {

// A row's two inputs as the file keeps them: "Left,A", "Space," (the second unused).
template <class Input, class Name>
std::string inputsText(const std::array<Input, 2>& inputs, Name name) {
    return std::string(name(inputs[0])) + "," + std::string(name(inputs[1]));
}

template <class Input, class FromName>
bool parseInputs(const std::string& text, std::array<Input, 2>& out, FromName fromName) {
    // Exactly one comma is required, so "Left" and "Left,A,B" both fail here.
    const auto comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
        return false;
    // The first place may already be written when the second name fails, so the caller must drop
    // `out` on false; applyStoredControls parses into a copy that it abandons.
    return fromName(std::string_view(text).substr(0, comma), out[0]) &&
           fromName(std::string_view(text).substr(comma + 1), out[1]);
}

std::string keysName(std::string_view id) {
    return "keys." + std::string(id);
}
std::string padsName(std::string_view id) {
    return "pads." + std::string(id);
}

// Row `row`'s first input becomes `input`; whichever place (in this row or another) held it
// takes the old first input.
template <class Input, class Get>
bool rebind(eng::InputBindings& bindings, std::size_t row, Input input, Get get) {
    if (row >= bindings.rows().size() || input == Input::None)
        return false;
    // The exchange is worked out on a copy, so each live row can be compared with its new state
    // below and only changed rows are written.
    std::vector<eng::InputBinding> rows(bindings.rows().begin(), bindings.rows().end());
    auto& mine = get(rows[row]);
    if (mine[0] == input)
        return false;
    const Input old = mine[0];
    // With rows {Left, A} and {Right, D}, giving D to the first makes them {D, A} and {Right,
    // Left}. Giving A to the first row swaps its own places to {A, Left}. An old input of None is
    // passed on too and leaves the other place empty.
    for (auto& r : rows) {
        for (Input& in : get(r)) {
            if (in == input)
                in = old;
        }
    }
    mine[0] = input;
    // A row never holds one input twice (its old first one may have come back to it).
    if (mine[1] == mine[0])
        mine[1] = Input::None;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].keys != bindings.rows()[i].keys ||
            rows[i].padButtons != bindings.rows()[i].padButtons)
            bindings.setInputs(i, rows[i].keys, rows[i].padButtons);
    }
    return true;
}

}  // namespace

bool rebindKey(eng::InputBindings& bindings, std::size_t row, eng::Key key) {
    return rebind(
        bindings, row, key, [](eng::InputBinding & b) -> auto& { return b.keys; });
}

bool rebindPad(eng::InputBindings& bindings, std::size_t row, eng::PadButton pad) {
    return rebind(
        bindings, row, pad, [](eng::InputBinding & b) -> auto& { return b.padButtons; });
}

bool applyStoredControls(const eng::Services& services, eng::InputBindings& bindings) {
    std::vector<eng::InputBinding> rows(bindings.rows().begin(), bindings.rows().end());
    // Logs the reason and returns false, so each failed check can leave before a live row is
    // written.
    auto refuse = [](const std::string& why) {
        LOG_WARN("player settings: %s; the default controls are used", why.c_str());
        return false;
    };
    for (std::size_t i = 0; i < rows.size() && i < kControlActions.size(); ++i) {
        const std::string_view id = kControlActions[i].id;
        // A missing entry is no error: the row keeps the inputs copied from the table.
        if (const std::string* v = services.playerSettings.get(keysName(id))) {
            if (!parseInputs(*v, rows[i].keys, eng::keyFromName))
                return refuse("the keys of " + std::string(id) + " are not keys (" + *v + ")");
        }
        if (const std::string* v = services.playerSettings.get(padsName(id))) {
            if (!parseInputs(*v, rows[i].padButtons, eng::padFromName))
                return refuse("the pad buttons of " + std::string(id) + " are not pad buttons (" +
                              *v + ")");
        }
    }
    // One key for one action: a file that gives a key to two would leave one of them dead.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each pair of places is compared once: within a row l starts after k, in later rows at 0.
        // A row that names one input twice, such as "Left,Left", is refused as well, while None
        // may repeat because it marks an unused place.
        for (std::size_t k = 0; k < 2; ++k) {
            for (std::size_t j = i; j < rows.size(); ++j) {
                for (std::size_t l = (j == i ? k + 1 : 0); l < 2; ++l) {
                    const eng::Key a = rows[i].keys[k], b = rows[j].keys[l];
                    if (a != eng::Key::None && a == b)
                        return refuse("the key " + std::string(eng::keyName(a)) +
                                      " is given to two actions");
                    const eng::PadButton p = rows[i].padButtons[k], q = rows[j].padButtons[l];
                    if (p != eng::PadButton::None && p == q)
                        return refuse("the pad button " + std::string(eng::padName(p)) +
                                      " is given to two actions");
                }
            }
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].keys != bindings.rows()[i].keys ||
            rows[i].padButtons != bindings.rows()[i].padButtons)
            bindings.setInputs(i, rows[i].keys, rows[i].padButtons);
    }
    return true;
}

// Entries are named by the action's id, not its row number, so kControlActions and the binding
// rows must stay in the same order.
void storeControls(eng::Services& services, const eng::InputBindings& bindings) {
    for (std::size_t i = 0; i < bindings.rows().size() && i < kControlActions.size(); ++i) {
        const eng::InputBinding& row = bindings.rows()[i];
        services.playerSettings.set(keysName(kControlActions[i].id),
                                    inputsText(row.keys, eng::keyName));
        services.playerSettings.set(padsName(kControlActions[i].id),
                                    inputsText(row.padButtons, eng::padName));
    }
}

void ControlsPage::awake() {
    // The result can be ignored, because a refusal leaves the bindings as they were.
    applyStoredControls(engine().services, scene().inputBindings());
}

void ControlsPage::Listen(std::int32_t row, bool pad) {
    if (row < 0 || static_cast<std::size_t>(row) >= kControlRows)
        return;
    waitingRow = row;
    waitingForPad = pad;
    // Cleared before arming, so an input left from an earlier capture cannot be taken for this
    // one.
    engine().input.capture = {};
    engine().input.capture.waiting = true;
}

void ControlsPage::Defaults() {
    eng::InputBindings& bindings = scene().inputBindings();
    // Written straight to the rows, since rebinding them one by one would exchange inputs between
    // them.
    for (std::size_t i = 0; i < kControlRows; ++i)
        bindings.setInputs(i, kControlBindings[i].keys, kControlBindings[i].padButtons);
    keep();
}

void ControlsPage::keep() {
    eng::Services& services = engine().services;
    // storeControls must come first: it fills the settings that keepPlayerSettings then keeps.
    storeControls(services, scene().inputBindings());
    keepPlayerSettings(services);
}

void ControlsPage::update() {
    eng::Input::Capture& capture = engine().input.capture;
    if (waitingRow >= 0) {
        // A page that has gone stops waiting; so does a wait someone else took over.
        if (capture.waiting && group != nullptr && group->alpha < 1.0f)
            capture.waiting = false;
        // Answered and abandoned waits both end here. If the capture holds None, the rebind
        // returns false and nothing is stored.
        if (!capture.waiting) {
            const auto row = static_cast<std::size_t>(waitingRow);
            waitingRow = -1;
            eng::InputBindings& bindings = scene().inputBindings();
            const bool changed = waitingForPad ? rebindPad(bindings, row, capture.pad)
                                               : rebindKey(bindings, row, capture.key);
            capture = {};
            if (changed)
                keep();
        }
    }
    show();
}

void ControlsPage::show() {
    const eng::InputBindings& bindings = scene().inputBindings();
    const std::int32_t lang =
        screenRes != nullptr ? screenRes->languageDefault : ScreenResolutions::kEnglish;
    // Row and device are packed into one number for the comparison below: row 3 gives 6 for its
    // keys and 7 for its pad buttons, and -1 means no wait. shownWaiting_ starts at -2, which
    // matches none of these, so the first call draws everything.
    const std::int32_t waiting = waitingRow < 0 ? -1 : waitingRow * 2 + (waitingForPad ? 1 : 0);
    if (bindings.revision() == shownRevision_ && lang == shownLanguage_ && waiting == shownWaiting_)
        return;
    shownRevision_ = bindings.revision();
    shownLanguage_ = lang;
    shownWaiting_ = waiting;
    const bool zh = lang == ScreenResolutions::kChinese;
    // Gives "Left / A" for two labels and the bare label when the other is empty, so no stray
    // slash shows.
    auto join = [](std::string_view a, std::string_view b) {
        if (b.empty())
            return std::string(a);
        if (a.empty())
            return std::string(b);
        return std::string(a) + " / " + std::string(b);
    };
    for (std::size_t i = 0; i < kControlRows && i < bindings.rows().size(); ++i) {
        const eng::InputBinding& row = bindings.rows()[i];
        const bool rowWaits = static_cast<std::size_t>(waitingRow) == i && waitingRow >= 0;
        if (keyCells[i] != nullptr) {
            keyCells[i]->setText(rowWaits && !waitingForPad ? "..."
                                                            : join(eng::keyLabel(row.keys[0]),
                                                                   eng::keyLabel(row.keys[1])));
        }
        if (padCells[i] != nullptr) {
            padCells[i]->setText(
                rowWaits && waitingForPad
                    ? "..."
                    : join(eng::padLabel(row.padButtons[0]), eng::padLabel(row.padButtons[1])));
        }
    }
    if (status == nullptr)
        return;
    if (waitingRow < 0) {
        status->setText(zh ? "点一个按键或按钮来更换它" : "Press a key or button to change it");
    } else {
        const ControlAction& a = kControlActions[static_cast<std::size_t>(waitingRow)];
        std::string line = zh ? std::string(a.chinese) + ": " : std::string(a.english) + ": ";
        if (waitingForPad)
            line +=
                zh ? "按下手柄上的新按钮 (Back 取消)" : "press the new pad button (Back cancels)";
        else
            line += zh ? "按下新的键 (Esc 取消)" : "press the new key (Esc cancels)";
        status->setText(line);
    }
}

void ControlsPage::describe(eng::FieldTable& t) {
    t.addRef("screenRes", screenRes);
    t.addRef("group", group);
    // The getters hold a reference to the member array, so they read the pointers as they are at
    // the time and must not outlive the page.
    auto cells = [&t](const char* name, std::array<eng::Text*, kControlRows>& a) {
        t.addArray(
            name,
            [&a](std::size_t i) {
                return eng::FieldTable::refValue(static_cast<const eng::Component*>(a[i]));
            },
            {}, [] { return kControlRows; });
    };
    cells("keyCells", keyCells);
    cells("padCells", padCells);
    t.addRef("status", status);
    t.add("waitingRow", waitingRow);
    t.add("waitingForPad", waitingForPad);
}

}  // namespace lily
