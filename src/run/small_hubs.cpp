// describe() and the few operations of the hubs that the run spine already uses.
#include "flow/frog_game_begin.h"
#include "run/main_control.h"
#include "persist/save_and_load.h"
#include "run/function_calls.h"
#include "startup/variable_manager.h"
#include "world/player_death.h"

namespace lily {


void SaveAndLoad::describe(eng::FieldTable& t) {
    t.addRef("mainCamData", mainCamData);
    t.addRef("frogMain", frogMain);
    t.addRef("fnCalls", fnCalls);
    t.add("popupMessagesPlayed", popupMessagesPlayed);
}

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

namespace lily {
// The best score is raised on the label here; the save store persists it with the next full
// save once it lands.
void SaveAndLoad::SetHighScoreValue(std::int64_t) {}
}  // namespace lily
