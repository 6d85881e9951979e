// The names of the keys and pad buttons: as the player sees them beside a control, and as a
// settings file or a script spells them. Apart from the bindings so that readers of those
// texts need nothing of the scene.
#include <iterator>     // Required for: std::size
#include <string_view>  // Required for: std::string_view

#include "platform/input_bindings.h"

namespace eng {

// The views returned here point into string literals, so they stay valid for the whole run. Space,
// Enter, Tab, Backspace and the modifiers need cases of their own because the default keeps just
// the last character of a name: Enter would show as "r".
std::string_view keyLabel(Key key) {
    switch (key) {
        case Key::Left:
            return "\u2190";
        case Key::Right:
            return "\u2192";
        case Key::Up:
            return "\u2191";
        case Key::Down:
            return "\u2193";
        case Key::A:
            return "A";
        case Key::D:
            return "D";
        case Key::S:
            return "S";
        case Key::W:
            return "W";
        case Key::Space:
            return "Space";
        case Key::Enter:
            return "Enter";
        case Key::Tab:
            return "Tab";
        case Key::Backspace:
            return "Backspace";
        case Key::LeftShift:
            return "L-Shift";
        case Key::RightShift:
            return "R-Shift";
        case Key::LeftCtrl:
            return "L-Ctrl";
        case Key::RightCtrl:
            return "R-Ctrl";
        case Key::LeftAlt:
            return "L-Alt";
        case Key::RightAlt:
            return "R-Alt";
        // Kept out of the default: both have an empty name, so size() - 1 would wrap around and
        // substr would throw.
        case Key::None:
        case Key::Count:
            break;
        // Digit7 is named "Digit7", six characters long, so substr(5) leaves "7"; B has a single
        // character, so substr(0) leaves it whole.
        default:
            // The letters and digits show as themselves.
            return keyName(key).substr(keyName(key).size() - 1);
    }
    return "";
}

namespace {
// The file names of the keys and pad buttons, in the order of their enums.
constexpr std::string_view kKeyNames[] = {
    "",          "Left",    "Right",   "Up",     "Down",      "A",         "D",          "S",
    "W",         "Space",   "B",       "C",      "E",         "F",         "G",          "H",
    "I",         "J",       "K",       "L",      "M",         "N",         "O",          "P",
    "Q",         "R",       "T",       "U",      "V",         "X",         "Y",          "Z",
    "Digit0",    "Digit1",  "Digit2",  "Digit3", "Digit4",    "Digit5",    "Digit6",     "Digit7",
    "Digit8",    "Digit9",  "Enter",   "Tab",    "Backspace", "LeftShift", "RightShift", "LeftCtrl",
    "RightCtrl", "LeftAlt", "RightAlt"};
// Stops the build when a key is added without a name. It compares counts alone, so two names in
// the wrong order would pass and give keys each other's names.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));
constexpr std::string_view kPadNames[] = {
    "",  "DpadLeft", "DpadRight",    "DpadUp",        "DpadDown", "A",         "B",
    "X", "Y",        "LeftShoulder", "RightShoulder", "Start",    "LeftStick", "RightStick"};
static_assert(std::size(kPadNames) == static_cast<std::size_t>(PadButton::Count));
}  // namespace

// The enum value is the index into the table. Count equals the table's size, so it fails the bound
// and gives an empty view, as does a larger value.
std::string_view keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : std::string_view();
}

std::string_view padName(PadButton pad) {
    const auto i = static_cast<std::size_t>(pad);
    return i < std::size(kPadNames) ? kPadNames[i] : std::string_view();
}

// The reverse of keyName: the index of an exact, case-sensitive match becomes the key, so "Space"
// at index 9 gives Key::Space. When nothing matches, out keeps what it held.
bool keyFromName(std::string_view name, Key& out) {
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i] == name) {
            out = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

// Takes the names of kPadNames, not the labels: "LeftShoulder" is found at index 9, while "LB" is
// unknown and leaves out unchanged.
bool padFromName(std::string_view name, PadButton& out) {
    for (std::size_t i = 0; i < std::size(kPadNames); ++i) {
        if (kPadNames[i] == name) {
            out = static_cast<PadButton>(i);
            return true;
        }
    }
    return false;
}

// Has no default, so a compiler that warns about unhandled enumerators can point out a new pad
// button without a label.
std::string_view padLabel(PadButton pad) {
    switch (pad) {
        case PadButton::DpadLeft:
            // The cross in front tells the d-pad from the arrow key, whose label is the arrow
            // alone.
            return "\u271A\u2190";
        case PadButton::DpadRight:
            return "\u271A\u2192";
        case PadButton::DpadUp:
            return "\u271A\u2191";
        case PadButton::DpadDown:
            return "\u271A\u2193";
        case PadButton::A:
            return "A";
        case PadButton::B:
            return "B";
        case PadButton::X:
            return "X";
        case PadButton::Y:
            return "Y";
        case PadButton::LeftShoulder:
            return "LB";
        case PadButton::RightShoulder:
            return "RB";
        case PadButton::Start:
            return "Start";
        case PadButton::LeftStick:
            return "LS";
        case PadButton::RightStick:
            return "RS";
        case PadButton::None:
        case PadButton::Count:
            break;
    }
    return "";
}

}  // namespace eng
