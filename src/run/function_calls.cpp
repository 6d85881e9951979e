// The command class: its construction registers the operations each subsystem calls by name.
#include "run/function_calls.h"

namespace lily {

FunctionCalls::FunctionCalls() {
    registerRunCalls();
    registerFlowCalls();
}

void FunctionCalls::describe(eng::FieldTable& t) { t.addRef("varManager", varManager); }

}  // namespace lily
