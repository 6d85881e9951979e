/*
 * Turns a key or pad button into the Button it presses in one scene. resolve() fills buttons_ with
 * one entry per row of table_, and the lookups walk both by the same index. Before the first
 * resolve() they find nothing, and it has to run again after set() replaces the table. setInputs()
 * changes a row in place and keeps its button, so a rebinding needs no new resolve().
 */
#include "platform/input_bindings.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace eng {

bool InputBindings::resolve(const Scene& scene) {
    buttons_.assign(table_.size(), nullptr);
    bool all = true;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const std::string_view path = table_[i].object;
        GameObject* o = scene.find(path);
        buttons_[i] = o != nullptr ? o->getComponent<Button>() : nullptr;
        if (buttons_[i] == nullptr) {
            LOG_ERROR("scene %s: a key binding names %.*s, %s", scene.name().c_str(),
                      int(path.size()), path.data(),
                      o == nullptr ? "which is not in the scene" : "which has no button");
            all = false;
        }
    }
    return all;
}

Button* InputBindings::button(const InputBinding& binding) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Matched by path alone, so a row still finds its button after its keys have changed.
        if (table_[i].object == binding.object)
            return buttons_[i];
    }
    return nullptr;
}

void InputBindings::setInputs(std::size_t row, const std::array<Key, 2>& keys,
                              const std::array<PadButton, 2>& pads) {
    if (row >= table_.size())
        return;
    table_[row].keys = keys;
    table_[row].padButtons = pads;
    ++revision_;
}

Button* InputBindings::forKey(Key key) const {
    // None fills unused slots; without this test it would match the first row with a free one.
    if (key == Key::None)
        return nullptr;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const auto& keys = table_[i].keys;
        // The first row holding the key decides, even when its button is null.
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            return buttons_[i];
    }
    return nullptr;
}

Button* InputBindings::forPad(PadButton pad) const {
    if (pad == PadButton::None)
        return nullptr;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const auto& pads = table_[i].padButtons;
        if (std::find(pads.begin(), pads.end(), pad) != pads.end())
            return buttons_[i];
    }
    return nullptr;
}

}  // namespace eng
