// The command class bound to interface controls, timeline signals and trigger volumes. Each
// subsystem defines the operations that belong to it in its own function_calls_*.cpp.
#pragma once

#include <cstdint>

#include "platform/object.h"

namespace lily {

class Variable_Manager;

class FunctionCalls : public eng::Behaviour {
public:
    const char* typeName() const override { return "FunctionCalls"; }
    void describe(eng::FieldTable& t) override;

    Variable_Manager* varManager = nullptr;

    // Music theme 0..4 (settings and audio); silent until the music player lands.
    void SoundThemeSwitch(std::int32_t theme);
};

}  // namespace lily
