/*
 * Turns the scene's input bindings into short label texts and shows the set that fits the device
 * used last. The texts are cached per lane when the component wakes and again when the bindings'
 * revision changes, so a frame without a change costs two comparisons and sets no text.
 */
#include "content/lane_control_hints.h"

#include "platform/fields.h"

namespace lily::content {

namespace {

// Tests the text so far, not the index, before adding a separator: labels "", "A", "B" give "A /
// B", and all-empty labels give "".
template <class Input, std::size_t N, class Label>
std::string hint(const std::array<Input, N>& inputs, Label label) {
    std::string out;
    for (Input in : inputs) {
        const std::string_view l = label(in);
        if (l.empty())
            continue;
        if (!out.empty())
            out += " / ";
        out += l;
    }
    return out;
}

}  // namespace

std::string keyHint(const eng::InputBinding& row) {
    return hint(row.keys, eng::keyLabel);
}

std::string padHint(const eng::InputBinding& row) {
    return hint(row.padButtons, eng::padLabel);
}

void LaneControlHints::awake() {
    takeBindings();
}

void LaneControlHints::takeBindings() {
    const eng::InputBindings& bindings = scene().inputBindings();
    takenRevision_ = bindings.revision();
    for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
        // Row number is lane number here; a lane beyond the scene's rows falls back to the
        // built-in binding.
        const eng::InputBinding& row =
            lane < bindings.rows().size() ? bindings.rows()[lane] : kControlBindings[lane];
        keys_[lane] = keyHint(row);
        pads_[lane] = padHint(row);
    }
}

void LaneControlHints::update() {
    const eng::InputDevice device = engine().input.lastDevice;
    // Checked before the device, since a rebinding on the same device would otherwise leave old
    // labels showing.
    if (scene().inputBindings().revision() != takenRevision_) {
        takeBindings();
        show(device);
    } else if (static_cast<std::int32_t>(device) != shownDevice) {
        show(device);
    }
}

void LaneControlHints::show(eng::InputDevice device) {
    // Recorded even when a label is null, so one assigned later stays unfilled until the next
    // change.
    shownDevice = static_cast<std::int32_t>(device);
    for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
        eng::Text* t = hints[lane];
        if (t == nullptr)
            continue;
        // A mouse is a desktop's too: its player has the keys at hand.
        switch (device) {
            case eng::InputDevice::Keyboard:
            case eng::InputDevice::Mouse:
                t->setText(keys_[lane]);
                break;
            case eng::InputDevice::Gamepad:
                t->setText(pads_[lane]);
                break;
            case eng::InputDevice::Touch:
                t->setText("");
                break;
        }
    }
}

void LaneControlHints::describe(eng::FieldTable& t) {
    // The lambda captures this, so the table must not outlive the component.
    t.addArray(
        "hints",
        [this](std::size_t i) {
            return eng::FieldTable::refValue(static_cast<const eng::Component*>(hints[i]));
        },
        {}, [] { return kLaneCount; });
    t.add("shownDevice", shownDevice);
}

}  // namespace lily::content
