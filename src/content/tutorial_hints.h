// The line under a tutorial popup's message that says how to do it at a desktop: the lane keys
// (or pad buttons) for the hops, pressing one twice for the high jump, and dragging with the
// mouse for the swim. After a touch it stays empty: the message already speaks of the screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/object.h"
#include "platform/ui.h"
#include "shared/control_bindings.h"

namespace lily {
class MainControl;
class Variable_Manager;
}  // namespace lily

namespace lily::content {

class TutorialHints : public eng::Behaviour {
  public:
    const char* typeName() const override { return "TutorialHints"; }
    void describe(eng::FieldTable& t) override;
    void update() override;

    MainControl* mainControl = nullptr;      // its message label and table say which popup shows
    Variable_Manager* varManager = nullptr;  // its screenRes gives the language
    eng::Text* hint = nullptr;
    // What the hint was last written for: the message, the input device and the language.
    std::string shownMessage;
    std::int32_t shownDevice = -1;
    std::int32_t shownLanguage = 0;

    // The hint for message `index` of the tutorial table, for a player on `device` (as
    // Input::lastDevice) in `language`, with the keys of `rows` (the scene's, which the player
    // may have changed); empty when the message needs none.
    static std::string hintFor(int index, std::int32_t device, std::int32_t language,
                               std::span<const eng::InputBinding> rows = kControlBindings);

  private:
    std::uint32_t shownRevision_ = 0;  // of the scene's bindings
};

}  // namespace lily::content
