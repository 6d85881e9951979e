// A run is added to the history whole: a game killed (SIGKILL) while it adds runs over and over
// comes back with a history whose every row is whole and in order, up to the last run that
// finished, and a save that still opens as the game's.
#include <gtest/gtest.h>

#include <vector>

#include "persist/run_history.h"
#include "platform/log.h"
#include "support/kill_during_writes.h"
#include "support/temp_dir.h"

namespace lily::testing {
namespace {

// Every field of run n says n, so a row put together from two runs shows.
RunRecord runNumber(std::int64_t n) {
    RunRecord r;
    r.ended = n;
    r.seed = n;
    r.score = n;
    r.flies = 3 * n;
    r.gems = 5 * n;
    r.distance = 7 * n;
    r.playedMs = 11 * n;
    r.cause = static_cast<RunEnd>(n % static_cast<std::int64_t>(kRunEndCount));
    return r;
}

TEST(RunHistoryKill, AKillDuringTheWriteOfARunLeavesAWholeHistory) {
    eng::setLogLevel(eng::LogLevel::Error);
    for (int delayUs : kKillDelaysUs) {
        SCOPED_TRACE(delayUs);
        TempDir tmp("lilyhop-historykill");
        ASSERT_FALSE(tmp.path().empty());
        const std::string dir = tmp.str();
        {
            SavedGame g(dir);
            ASSERT_TRUE(g.ok);
            ASSERT_TRUE(g.sl->SaveRunHistory(runNumber(1)));
        }
        ASSERT_TRUE(killDuringWrites(dir, delayUs, [](SavedGame& g, std::int64_t n) {
            g.sl->SaveRunHistory(runNumber(n));
        })) << "the child could not add a run, or did not die of the kill";

        SavedGame after(dir);
        ASSERT_TRUE(after.ok);
        EXPECT_EQ(after.store.fileState(), eng::KeyValueStore::FileState::Ours);
        EXPECT_TRUE(after.store.setAsidePath().empty()) << "the save was taken for damaged";
        const std::vector<RunRecord> runs = after.sl->LoadRunHistory(RunHistory::kRunsKept);
        ASSERT_GE(runs.size(), 2u);  // the child's first run had finished
        const std::int64_t newest = runs.front().score;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const std::int64_t n = newest - static_cast<std::int64_t>(i);
            const RunRecord want = runNumber(n);
            EXPECT_EQ(runs[i].score, n) << "a run is missing or out of order";
            EXPECT_EQ(runs[i].flies, want.flies);
            EXPECT_EQ(runs[i].playedMs, want.playedMs);
            EXPECT_EQ(runs[i].cause, want.cause);
        }
        EXPECT_EQ(after.sl->LoadRunTotals().runs, static_cast<std::int64_t>(runs.size()));
    }
    eng::setLogLevel(eng::LogLevel::Info);
}

}  // namespace
}  // namespace lily::testing
