/*
 * Keeps the hint line under a tutorial popup in step with the message on screen. Each update
 * compares the message text, last input device, language and binding revision with the values of
 * the last write, and stops there if all four match. Otherwise it stores the new values, finds the
 * message's index in the main control's table and lets the static hintFor choose the words.
 * hintFor holds no state, and its answer depends on its arguments alone.
 */
#include "content/tutorial_hints.h"

#include "content/lane_control_hints.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "run/main_control.h"
#include "shared/control_bindings.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"

namespace lily::content {

namespace {

// The entries of the tutorial table whose popups teach a control.
constexpr int kLanesMessage = 0;      // tap a lane button
// These numbers are positions in mainControl->messages, so reordering that table means changing
// them too.
constexpr int kHighJumpMessage = 1;   // tap one twice
constexpr int kSwimMessage = 5;       // drag on the two halves
constexpr int kWhirlpoolMessage = 6;  // hop into the whirlpool's lane
constexpr int kBubblesMessage = 10;   // swim into the bubbles

// Takes row i as the binding of lane i, so the lane rows must come first and in lane order. A
// shorter list gives fewer hints and an empty one an empty string.
std::string laneInputs(bool pad, std::span<const eng::InputBinding> rows) {
    std::string out;
    for (std::size_t lane = 0; lane < kLaneCount && lane < rows.size(); ++lane) {
        if (!out.empty())
            out += "   ";
        out += pad ? padHint(rows[lane]) : keyHint(rows[lane]);
    }
    return out;
}

}  // namespace

std::string TutorialHints::hintFor(int index, std::int32_t device, std::int32_t language,
                                   std::span<const eng::InputBinding> rows) {
    // Touch leaves before the bindings are read; any device other than touch and gamepad gets the
    // keyboard wording.
    const auto d = static_cast<eng::InputDevice>(device);
    if (d == eng::InputDevice::Touch)
        return {};
    const bool zh = language == ScreenResolutions::kChinese;
    const bool pad = d == eng::InputDevice::Gamepad;
    switch (index) {
        case kLanesMessage:
        case kWhirlpoolMessage:
            if (pad)
                return (zh ? "手柄: " : "Gamepad: ") + laneInputs(true, rows);
            return (zh ? "键盘: " : "Keys: ") + laneInputs(false, rows);
        case kHighJumpMessage:
            if (pad)
                return zh ? "快速按两次同一个按钮" : "Press a lane's button twice, quickly";
            return zh ? "快速按两次同一个键" : "Press a lane's key twice, quickly";
        case kSwimMessage:
        case kBubblesMessage:
            // Underwater the keys do nothing: the swim is steered by dragging, and a mouse
            // drags as a finger does.
            return zh ? "用鼠标: 按住左键在屏幕左半边或右半边拖动"
                      : "With a mouse: hold the button and drag on the left or right half";
        default:
            return {};
    }
}

// Until the control, its message label and the hint label are all set, nothing is written or
// remembered, so the first complete update still does the work.
void TutorialHints::update() {
    if (mainControl == nullptr || hint == nullptr || mainControl->mainMessage == nullptr)
        return;
    const std::string& message = mainControl->mainMessage->text;
    const auto device = static_cast<std::int32_t>(engine().input.lastDevice);
    const std::int32_t language = varManager != nullptr && varManager->screenRes != nullptr
                                      ? varManager->screenRes->languageDefault
                                      : ScreenResolutions::kEnglish;
    const eng::InputBindings& bindings = scene().inputBindings();
    if (message == shownMessage && device == shownDevice && language == shownLanguage &&
        bindings.revision() == shownRevision_)
        return;
    shownRevision_ = bindings.revision();
    shownMessage = message;
    shownDevice = device;
    shownLanguage = language;
    // Stays -1 when the text matches no entry, which hintFor answers with an empty string and so
    // clears the old hint. With duplicate texts the first entry wins.
    int index = -1;
    for (std::size_t i = 0; i < mainControl->messages.size(); ++i) {
        if (mainControl->messages[i] == message) {
            index = static_cast<int>(i);
            break;
        }
    }
    hint->setText(hintFor(index, device, language, bindings.rows()));
}

void TutorialHints::describe(eng::FieldTable& t) {
    t.addRef("mainControl", mainControl);
    t.addRef("varManager", varManager);
    t.addRef("hint", hint);
    t.add("shownMessage", shownMessage);
    t.add("shownDevice", shownDevice);
    t.add("shownLanguage", shownLanguage);
}

}  // namespace lily::content
