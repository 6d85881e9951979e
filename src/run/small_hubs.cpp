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

void FrogGameBegin::describe(eng::FieldTable& t) {
    t.addRefs("controlBtns", controlBtns);
    t.addRef("vpDeath", vpDeath);
    t.add("initialStart", initialStart);
}

void FrogGameBegin::ResetButtonInteractive() {
    for (eng::Button* b : controlBtns) b->interactable = false;
}

void FrogGameBegin::ResetButtonInteractiveTrue() {
    for (eng::Button* b : controlBtns) b->interactable = true;
}

void Variable_Manager::describe(eng::FieldTable& t) { t.addRef("mainControl", mainControl); }

}  // namespace lily
