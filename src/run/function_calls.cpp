// The command class: its construction registers the operations each subsystem calls by name.
#include "run/function_calls.h"

#include "startup/variable_manager.h"  // Required for: describing the references
#include "world/procedural_manager.h"

namespace lily {

FunctionCalls::FunctionCalls() {
    registerRunCalls();
    registerFlowCalls();
    registerSkillCalls();
}

void FunctionCalls::describe(eng::FieldTable& t) {
    t.addRef("varManager", varManager);
    t.addRef("envManager", envManager);
}

}  // namespace lily
