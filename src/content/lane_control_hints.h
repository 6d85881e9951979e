// What the lane buttons say besides their arrows: the keys that press them on a desktop, or the
// pad buttons once a gamepad was used last, and nothing after a touch (the thumb is on them).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "shared/control_bindings.h"

namespace lily::content {

// "← / A": the labels of a row's inputs, the unused ones left out.
std::string keyHint(const eng::InputBinding& row);
std::string padHint(const eng::InputBinding& row);

class LaneControlHints : public eng::Behaviour {
  public:
    const char* typeName() const override { return "LaneControlHints"; }
    void describe(eng::FieldTable& t) override;
    void awake() override;
    void update() override;

    // The hint label of each lane button.
    std::array<eng::Text*, kLaneCount> hints{};
    // The device whose hints show (as Input::lastDevice); -1 before the first frame.
    std::int32_t shownDevice = -1;

  private:
    void show(eng::InputDevice device);
    void takeBindings();
    std::uint32_t takenRevision_ = 0;  // of the scene's bindings, which the player may change
    std::array<std::string, kLaneCount> keys_;
    std::array<std::string, kLaneCount> pads_;
};

}  // namespace lily::content
