// The river of a run: its seed, and the day's river.
#include "persist/gems_time_script.h"
#include "persist/save_and_load.h"
#include "run/main_control.h"
#include "shared/river_seed.h"
#include "world/procedural_manager.h"

namespace lily {

void MainControl::NewRiver() {
    if (riverSettings.firstSeed) {
        riverSeed = *riverSettings.firstSeed;
        dailyRiver = false;
        dailyDate.clear();
        keepRiver = true;
        riverSettings.firstSeed.reset();  // the setting names the first river only
    }
    if (!keepRiver) {
        // Drawn from the game's own generator, so a headless session on a --seed meets the same
        // rivers run after run.
        riverSeed = engine().random.range(kFirstFreshRiverSeed, kFreshRiverSeedEnd);
        dailyRiver = false;
        dailyDate.clear();
    }
    keepRiver = false;
    if (prMan != nullptr)
        prMan->blockSeq = 1;
}

std::chrono::year_month_day MainControl::TodayUtc() const {
    using namespace std::chrono;
    if (riverSettings.date)
        return *riverSettings.date;
    const GemsTimeScript* clock = saveLoad != nullptr ? saveLoad->gemtimeScr : nullptr;
    if (clock != nullptr && clock->checksAnswered > 0)
        return year_month_day{floor<days>(clock->newDateTime)};
    return year_month_day{floor<days>(system_clock::now())};
}

}  // namespace lily
