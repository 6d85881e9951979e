// The best run of each river and its path, and the history of every run, kept beside the
// progress in the save store.
#include "persist/ghost_table.h"
#include "persist/run_history.h"
#include "persist/save_and_load.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "run/ghost_run.h"

namespace lily {

bool SaveAndLoad::SaveRunBest(std::int64_t seed, std::int64_t score, bool daily,
                              std::span<const std::uint8_t> recording, std::int64_t replayed) {
    eng::KeyValueStore* s = store();
    if (s == nullptr || !namesReady_)
        return false;
    // The best score the prompt shows already counts this run (the death raised the label).
    s->beginBatch();
    writeLabel(enc_high_score, highScoreUI);
    // A best of the day's river is the day's best as well: both go in with its path.
    if (daily)
        SaveDayBest();
    GhostTable ghosts(*s);
    ghosts.set(seed, score, daily, recording);
    // Bounded: the newest of the day's river, the newest of the others and the river last
    // played again stay.
    ghosts.trim(GhostRun::kKeptDailyGhosts, GhostRun::kKeptOtherGhosts, replayed);
    if (!s->commitBatch()) {
        LOG_WARN("save store: the best run of river %lld was not stored",
                 static_cast<long long>(seed));
        return false;
    }
    return true;
}

bool SaveAndLoad::LoadRunBest(std::int64_t seed, std::vector<std::uint8_t>& recording,
                              std::int64_t& score) {
    eng::KeyValueStore* s = store();
    if (s == nullptr)
        return false;
    return GhostTable(*s).get(seed, recording, &score);
}

bool SaveAndLoad::SaveRunHistory(const RunRecord& run) {
    eng::KeyValueStore* s = store();
    if (s == nullptr)
        return false;
    s->beginBatch();
    RunHistory(*s).add(run);
    if (!s->commitBatch()) {
        LOG_WARN("save store: the run that scored %lld was not added to the history",
                 static_cast<long long>(run.score));
        return false;
    }
    return true;
}

std::vector<RunRecord> SaveAndLoad::LoadRunHistory(int count) {
    eng::KeyValueStore* s = store();
    if (s == nullptr)
        return {};
    return RunHistory(*s).newest(count);
}

RunTotals SaveAndLoad::LoadRunTotals() {
    eng::KeyValueStore* s = store();
    if (s == nullptr)
        return {};
    return RunHistory(*s).totals();
}

}  // namespace lily
