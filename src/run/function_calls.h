// The command class bound to interface controls, timeline signals and trigger volumes. Each
// subsystem defines the operations that belong to it in its own function_calls_*.cpp; their
// declarations are grouped here by subsystem.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object.h"

namespace lily {

class Variable_Manager;

class FunctionCalls : public eng::Behaviour {
public:
    FunctionCalls();
    const char* typeName() const override { return "FunctionCalls"; }
    void describe(eng::FieldTable& t) override;

    Variable_Manager* varManager = nullptr;

    // ---- run: lane buttons and the pad-activation trigger (function_calls_run.cpp)

    // ---- flow: intro, countdown, restart and reset, menus, settings (function_calls_flow.cpp)

    // Music theme 0..4 (settings and audio); silent until the music player lands.
    void SoundThemeSwitch(std::int32_t theme);

    // ---- store: currencies, frogs, accessories, skins (function_calls_store.cpp)

private:
    // Each subsystem registers its operations that are called by name.
    void registerRunCalls();
    void registerFlowCalls();
};

}  // namespace lily
