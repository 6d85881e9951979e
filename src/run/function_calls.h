// The command class bound to interface controls, timeline signals and trigger volumes. Each
// subsystem defines the operations that belong to it in its own function_calls_*.cpp; their
// declarations are grouped here by subsystem.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object.h"
#include "platform/physics.h"

namespace lily {

class Variable_Manager;

class FunctionCalls : public eng::Behaviour {
public:
    FunctionCalls();
    const char* typeName() const override { return "FunctionCalls"; }
    void describe(eng::FieldTable& t) override;

    Variable_Manager* varManager = nullptr;

    // ---- run: lane buttons and the pad-activation trigger (function_calls_run.cpp)
    void onTriggerEnter(eng::Collider& other) override;  // the pad-activation trigger
    void AddTapCount(std::int32_t pos);
    void TouchControls(std::int32_t dir, bool doubleTap);
    void ActivateLily(float pos);
    // Frog skills and the revive: silent until they land.
    void CheckAchvForSkillButton(bool /*unlocked*/) {}
    void ResetFrog() {}

    // ---- flow: intro, countdown, restart and reset, menus, settings (function_calls_flow.cpp)

    // Music theme 0..4 (settings and audio); silent until the music player lands.
    void SoundThemeSwitch(std::int32_t theme);
    // One haptic pulse (unless haptics are switched off in the settings).
    void ApplyHaptics();

    // ---- store: currencies, frogs, accessories, skins (function_calls_store.cpp)

private:
    // Each subsystem registers its operations that are called by name.
    void registerRunCalls();
    void registerFlowCalls();
};

}  // namespace lily
