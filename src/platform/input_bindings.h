// Keyboard and gamepad bindings: the game hands a scene a table that says which button of the
// scene each key and pad button presses, and the window presses it. The keys and pad buttons
// have the engine's own names here; the window maps SDL's to them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace eng {

class Scene;
class Button;

// The keys a player may bind. Escape is not among them: it always goes back one step (and
// cancels a rebinding); nor are the desktop's own keys (F3, F11, F12).
enum class Key : std::uint8_t {
    None,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    S,
    W,
    Space,
    B,
    C,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    T,
    U,
    V,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Enter,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Count  // not a key: the number of them
};
enum class PadButton : std::uint8_t {
    None,
    DpadLeft,
    DpadRight,
    DpadUp,
    DpadDown,
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    Start,
    LeftStick,
    RightStick,
    Count  // not a button: the number of them
};

// How a key or a pad button is shown to the player beside the control it works: "←", "A",
// "Space"; the d-pad as a cross with its arrow, the face buttons by their letters. None gives
// "".
std::string_view keyLabel(Key key);
std::string_view padLabel(PadButton pad);
// The names a settings file keeps them under ("Left", "A", "Digit1", "DpadLeft"), and back;
// None is "" both ways; an unknown name gives false.
std::string_view keyName(Key key);
std::string_view padName(PadButton pad);
bool keyFromName(std::string_view name, Key& out);
bool padFromName(std::string_view name, PadButton& out);

// One control pressed from the keyboard or a gamepad: the object whose Button the inputs click
// (a path as Scene::find takes it), and up to two keys and two pad buttons (None: unused).
struct InputBinding {
    std::string_view object;
    std::array<Key, 2> keys{};
    std::array<PadButton, 2> padButtons{};
};

// A scene's table of bindings and the buttons they found in it. The table is the scene's own
// copy: the player may give a row other keys while the scene lives.
class InputBindings {
  public:
    // The rows' object paths must outlive the scene (constants of the game).
    void set(std::span<const InputBinding> table) {
        table_.assign(table.begin(), table.end());
        ++revision_;
    }
    // Finds every binding's button in `scene`. A binding whose object is missing, or has no
    // Button, is an error (logged with its path) and its inputs press nothing. False when any
    // was missing.
    bool resolve(const Scene& scene);

    // The button `binding` presses in this scene: nullptr when no row of this table names
    // its object, or its button was missing.
    Button* button(const InputBinding& binding) const;
    Button* forKey(Key key) const;
    Button* forPad(PadButton pad) const;

    std::span<const InputBinding> rows() const { return table_; }
    // Gives row `row` these keys and pad buttons (a row past the table's end changes nothing).
    void setInputs(std::size_t row, const std::array<Key, 2>& keys,
                   const std::array<PadButton, 2>& pads);
    // Counts the changes of setInputs, so what shows the keys knows when to write them again.
    std::uint32_t revision() const { return revision_; }

  private:
    std::vector<InputBinding> table_;
    std::uint32_t revision_ = 0;
    std::vector<Button*> buttons_;  // one per row of table_, after resolve
};

}  // namespace eng
