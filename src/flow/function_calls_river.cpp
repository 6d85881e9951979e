// Which river the next run meets: the same one again, or the day's river.
#include "persist/save_and_load.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/river_seed.h"
#include "startup/variable_manager.h"
#include "world/procedural_manager.h"

namespace lily {

void FunctionCalls::PlayRiverAgain() {
    // The seed and the daily flag stay as they are: the day's river replayed is still that
    // day's river, and its best is still that day's.
    varManager->mainControl->keepRiver = true;
}

void FunctionCalls::PlayDailyRiver() {
    MainControl& mc = *varManager->mainControl;
    const std::chrono::year_month_day today = mc.TodayUtc();
    mc.riverSeed = dailyRiverSeed(today);
    mc.dailyRiver = true;
    mc.dailyDate = isoDate(today);
    mc.keepRiver = true;
    // Before the pool's start-up the river is not laid yet: the start-up lays the day's river.
    if (mc.prMan != nullptr && mc.prMan->isInvoking("StartOffEnv"))
        return;
    // A start-up lay still under way gives way to this one.
    if (mc.prMan != nullptr)
        mc.prMan->stopRoutine("SetEnvActive");
    // The menu's river was laid from another seed: lay it again, as the way home does.
    ResetEnviroToMainMenu(mc.saveLoad->environment);
}

}  // namespace lily
