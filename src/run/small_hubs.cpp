// describe() and the few operations of the hubs that the run spine already uses.
#include "flow/frog_game_begin.h"
#include "run/main_control.h"
#include "run/function_calls.h"
#include "startup/variable_manager.h"
#include "world/player_death.h"

namespace lily {


FunctionCalls::FunctionCalls() {
    registerRunCalls();
    registerFlowCalls();
}

void FunctionCalls::describe(eng::FieldTable& t) { t.addRef("varManager", varManager); }

}  // namespace lily
