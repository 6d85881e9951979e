// The lane buttons and the keys and gamepad buttons that press them, lane by lane (left,
// middle, right). The interface builder names the buttons after this table, the scene hands it
// to the engine (the window presses what it binds), and the autopilot and the automation driver
// press the lanes through it, so the names are written once.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/input_bindings.h"
#include "platform/scene.h"

namespace lily {

inline constexpr std::size_t kLaneCount = 3;

inline constexpr std::array<eng::InputBinding, kLaneCount> kLaneBindings{{
    {"UI/Controls/Lane0",
     {eng::Key::Left, eng::Key::A},
     {eng::PadButton::DpadLeft, eng::PadButton::X}},
    {"UI/Controls/Lane1",
     {eng::Key::Down, eng::Key::S},
     {eng::PadButton::DpadDown, eng::PadButton::A}},
    {"UI/Controls/Lane2",
     {eng::Key::Right, eng::Key::D},
     {eng::PadButton::DpadRight, eng::PadButton::B}},
}};

// The name of a lane button's object: the last part of its path in the table.
constexpr std::string_view laneButtonName(std::size_t lane) {
    const std::string_view path = kLaneBindings[lane].object;
    return path.substr(path.rfind('/') + 1);
}

// The button of `lane` in `scene`: nullptr for a lane that is not 0, 1 or 2, or a scene that
// does not bind the lanes.
inline eng::Button* laneButton(const eng::Scene& scene, int lane) {
    if (lane < 0 || static_cast<std::size_t>(lane) >= kLaneCount)
        return nullptr;
    return scene.inputBindings().button(kLaneBindings[static_cast<std::size_t>(lane)]);
}

}  // namespace lily
