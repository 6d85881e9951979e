/*
 * Turns a table of input bindings into button pointers for one scene, then answers lookups by row,
 * key or pad button. resolve fills buttons_ in step with table_, so one index serves both, and the
 * lookups are linear scans over that pair. Before resolve the list is empty and each lookup gives
 * nullptr; after a new set, resolve must run again before any lookup. The label functions stand
 * apart and share no state.
 */
#include "platform/input_bindings.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace eng {

bool InputBindings::resolve(const Scene& scene) {
    // Clears pointers from an earlier resolve, so none into a former scene survives.
    buttons_.assign(table_.size(), nullptr);
    bool all = true;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const std::string_view path = table_[i].object;
        GameObject* o = scene.find(path);
        buttons_[i] = o != nullptr ? o->getComponent<Button>() : nullptr;
        if (buttons_[i] == nullptr) {
            // The path is a string_view with no promised terminator, hence the explicit length.
            LOG_ERROR("scene %s: a key binding names %.*s, %s", scene.name().c_str(),
                      int(path.size()), path.data(),
                      o == nullptr ? "which is not in the scene" : "which has no button");
            // The loop goes on, so one run logs every broken row.
            all = false;
        }
    }
    return all;
}

Button* InputBindings::button(const InputBinding& binding) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Compares addresses, not contents: a copy of a row finds nothing.
        if (&table_[i] == &binding)
            return buttons_[i];
    }
    return nullptr;
}

Button* InputBindings::forKey(Key key) const {
    // None also fills spare slots: with keys {Space, None}, searching for it would press that
    // row's button.
    if (key == Key::None)
        return nullptr;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const auto& keys = table_[i].keys;
        // The first row listing the key decides, even when its button is null; later rows are not
        // tried.
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            return buttons_[i];
    }
    return nullptr;
}

Button* InputBindings::forPad(PadButton pad) const {
    // Same guard as in forKey, since unused pad slots hold None too.
    if (pad == PadButton::None)
        return nullptr;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const auto& pads = table_[i].padButtons;
        if (std::find(pads.begin(), pads.end(), pad) != pads.end())
            return buttons_[i];
    }
    return nullptr;
}

std::string_view keyLabel(Key key) {
    // No default case, so compilers can warn when a new Key lacks a label.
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
        case Key::None:
            break;
    }
    return "";
}

std::string_view padLabel(PadButton pad) {
    switch (pad) {
        case PadButton::DpadLeft:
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
        case PadButton::None:
            break;
    }
    return "";
}

}  // namespace eng
