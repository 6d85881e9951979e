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

enum class Key : std::uint8_t { None, Left, Right, Up, Down, A, D, S, W, Space };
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
    RightShoulder
};

// How a key or a pad button is shown to the player beside the control it works: "←", "A",
// "Space"; the d-pad as a cross with its arrow, the face buttons by their letters. None gives
// "".
std::string_view keyLabel(Key key);
std::string_view padLabel(PadButton pad);

// One control pressed from the keyboard or a gamepad: the object whose Button the inputs click
// (a path as Scene::find takes it), and up to two keys and two pad buttons (None: unused).
struct InputBinding {
    std::string_view object;
    std::array<Key, 2> keys{};
    std::array<PadButton, 2> padButtons{};
};

// A scene's table of bindings and the buttons they found in it.
class InputBindings {
  public:
    // The table must outlive the scene (a constant of the game).
    void set(std::span<const InputBinding> table) { table_ = table; }
    // Finds every binding's button in `scene`. A binding whose object is missing, or has no
    // Button, is an error (logged with its path) and its inputs press nothing. False when any
    // was missing.
    bool resolve(const Scene& scene);

    // The button `binding` presses in this scene: nullptr when the binding is not one of this
    // table's rows, or its button was missing.
    Button* button(const InputBinding& binding) const;
    Button* forKey(Key key) const;
    Button* forPad(PadButton pad) const;

  private:
    std::span<const InputBinding> table_;
    std::vector<Button*> buttons_;  // one per row of table_, after resolve
};

}  // namespace eng
