// The buttons a keyboard or gamepad presses, and the keys and pad buttons that press them by
// default: the three lane buttons (left, middle, right), the skill button, then the pause key.
// The player may choose others on the controls page; the scene keeps its own copy. The builders
// name the buttons after this table, the main scene hands it to the engine (the window presses what
// it binds), and the autopilot and the automation driver press the lanes through it, so the names
// are written once.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/input_bindings.h"
#include "platform/scene.h"

namespace lily {

inline constexpr std::size_t kLaneCount = 3;
inline constexpr std::size_t kSkillButtonRow = kLaneCount;  // the row after the lanes'
inline constexpr std::size_t kPauseKeyRow = kSkillButtonRow + 1;
inline constexpr std::size_t kControlRows = kPauseKeyRow + 1;

inline constexpr std::array<eng::InputBinding, kControlRows> kControlBindings{{
    {"UI/Controls/Lane0",
     {eng::Key::Left, eng::Key::A},
     {eng::PadButton::DpadLeft, eng::PadButton::X}},
    {"UI/Controls/Lane1",
     {eng::Key::Down, eng::Key::S},
     {eng::PadButton::DpadDown, eng::PadButton::A}},
    {"UI/Controls/Lane2",
     {eng::Key::Right, eng::Key::D},
     {eng::PadButton::DpadRight, eng::PadButton::B}},
    {"UI/HUD/SkillButton",
     {eng::Key::Space, eng::Key::None},
     {eng::PadButton::LeftShoulder, eng::PadButton::RightShoulder}},
    // Pauses a run, resumes it, or closes the settings page over it, as Escape does.
    {"UI/Pause/PauseKey",
     {eng::Key::P, eng::Key::None},
     {eng::PadButton::Start, eng::PadButton::None}},
}};

// What each row does, as the controls page names it, and the name the settings file keeps its
// choice under (never change one: a kept choice would be lost).
struct ControlAction {
    std::string_view id;
    const char* english;
    const char* chinese;
};
inline constexpr std::array<ControlAction, kControlRows> kControlActions{{
    {"lane0", "Hop left", "跳到左边"},
    {"lane1", "Hop middle", "跳到中间"},
    {"lane2", "Hop right", "跳到右边"},
    {"skill", "Skill", "技能"},
    {"pause", "Pause", "暂停"},
}};

// The name of a bound button's object: the last part of its row's path.
constexpr std::string_view boundButtonName(std::size_t row) {
    const std::string_view path = kControlBindings[row].object;
    return path.substr(path.rfind('/') + 1);
}

// The button of `lane` in `scene`: nullptr for a lane that is not 0, 1 or 2, or a scene that
// does not bind the lanes.
inline eng::Button* laneButton(const eng::Scene& scene, int lane) {
    if (lane < 0 || static_cast<std::size_t>(lane) >= kLaneCount)
        return nullptr;
    return scene.inputBindings().button(kControlBindings[static_cast<std::size_t>(lane)]);
}

}  // namespace lily
