// The history of runs: every run stored whole, the newest 1,000 kept, its totals and deaths by
// cause; the best and median of the recent runs; a save of the ghosts' schema gains the table
// and keeps everything, and a build that knows only the ghosts leaves a newer save alone.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "persist/ghost_table.h"
#include "persist/run_history.h"
#include "persist/save_tables.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace lily::testing {
namespace {

using eng::KeyValueStore;

// Builds a record whose other fields, apart from the cause, all follow from the score, so a test
// can rebuild the expected record from the score alone. For 777 that gives seed 877, not daily,
// frog 1, 2331 flies, 77 gems and no revives.
RunRecord run(std::int64_t score, RunEnd cause = RunEnd::Camera) {
    RunRecord r;
    r.ended = 1798000000 + score;
    r.seed = 100 + score;
    r.daily = score % 2 == 0;
    r.frog = static_cast<std::int32_t>(score % 4);
    r.score = score;
    r.flies = score * 3;
    r.gems = score / 10;
    r.distance = score * 2;
    r.playedMs = score * 1000;
    r.cause = cause;
    r.revives = static_cast<std::int32_t>(score % 3);
    return r;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class History : public ::testing::Test {
  protected:
    // The log level is shared by the whole process, so TearDown sets it back to Info for the tests
    // that run afterwards.
    void SetUp() override { eng::setLogLevel(eng::LogLevel::Error); }
    void TearDown() override { eng::setLogLevel(eng::LogLevel::Info); }
    TempDir tmp{"lilyhop-history"};
};

TEST_F(History, RunsComeBackWholeNewestFirstAndOnlyTheNewestThousandStay) {
    KeyValueStore store(tmp.path(), saveTables());
    RunHistory history(store);
    EXPECT_TRUE(history.newest(50).empty());
    EXPECT_EQ(history.totals().runs, 0);
    store.beginBatch();  // one transaction, so the test stays quick on a synced file
    // Adds five runs more than are kept, with scores rising in the order of adding. Every fifth
    // run ends without a death, which fixes the counts by cause checked below.
    for (std::int64_t i = 1; i <= RunHistory::kRunsKept + 5; ++i)
        history.add(run(i, i % 5 == 0 ? RunEnd::NoDeath : RunEnd::Underwater));
    ASSERT_TRUE(store.commitBatch());
    // Asks for more runs than can exist, so the size shows what the table holds and not the limit
    // of the query.
    const std::vector<RunRecord> all = history.newest(5000);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(RunHistory::kRunsKept));
    EXPECT_EQ(all.front().score, RunHistory::kRunsKept + 5);
    EXPECT_EQ(all.back().score, 6) << "the five oldest went";
    const RunRecord want = run(777, RunEnd::Underwater);
    // The newest run, score 1005, is at index 0, so score s is at 1005 - s and 777 is at 228.
    const RunRecord got = all[static_cast<std::size_t>(RunHistory::kRunsKept + 5 - 777)];
    EXPECT_EQ(got.ended, want.ended);
    EXPECT_EQ(got.seed, want.seed);
    EXPECT_EQ(got.daily, want.daily);
    EXPECT_EQ(got.frog, want.frog);
    EXPECT_EQ(got.flies, want.flies);
    EXPECT_EQ(got.gems, want.gems);
    EXPECT_EQ(got.distance, want.distance);
    EXPECT_EQ(got.playedMs, want.playedMs);
    EXPECT_EQ(got.cause, want.cause);
    EXPECT_EQ(got.revives, want.revives);

    // The totals cover only the runs still kept, scores 6 to 1005, so the sum of the flies starts
    // at 6 as well.
    const RunTotals t = history.totals();
    EXPECT_EQ(t.runs, RunHistory::kRunsKept);
    std::int64_t flies = 0;
    for (std::int64_t i = 6; i <= RunHistory::kRunsKept + 5; ++i) flies += i * 3;
    EXPECT_EQ(t.flies, flies);
    // The multiples of 5 from 10 to 1005 are 200 runs, and the other 800 ended underwater.
    EXPECT_EQ(t.byCause[static_cast<std::size_t>(RunEnd::NoDeath)], 200);
    EXPECT_EQ(t.byCause[static_cast<std::size_t>(RunEnd::Underwater)], 800);
    EXPECT_EQ(history.newest(3).size(), 3u);

    EXPECT_TRUE(history.clear());
    EXPECT_EQ(history.totals().runs, 0);
}

TEST(RecentScoresOf, BestAndMedianOfTheRuns) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> scores;  // newest first
        std::int64_t best, median, bestIndex;
    };
    // The even case sorts to 2, 4, 6, 8 and takes 4, not the average 5. With no runs, bestIndex is
    // -1, which can't be mistaken for the first run, while two zero scores still give index 0.
    const Case cases[] = {
        {"no runs", {}, 0, 0, -1},
        {"one run", {7}, 7, 7, 0},
        {"an odd count", {5, 1, 9}, 9, 5, 2},
        {"an even count takes the lower middle", {4, 8, 2, 6}, 8, 4, 1},
        {"a tie marks the newest best", {3, 9, 9, 1}, 9, 3, 1},
        {"all zero", {0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RunRecord> runs;
        // The runs go in as listed, and bestIndex is a position in that list. The end times made
        // by run() follow the score, so they don't match the newest-first order here.
        for (std::int64_t s : c.scores) runs.push_back(run(s));
        const RecentScores r = summarizeScores(runs);
        EXPECT_EQ(r.count, static_cast<std::int64_t>(c.scores.size()));
        EXPECT_EQ(r.best, c.best);
        EXPECT_EQ(r.median, c.median);
        EXPECT_EQ(r.bestIndex, c.bestIndex);
    }
}

TEST_F(History, ASaveOfTheGhostsSchemaGainsTheHistoryAndAnOlderBuildLeavesItAlone) {
    const std::filesystem::path file = tmp.path() / KeyValueStore::kFileName;
    // The tables of the build before the history: the ghosts alone.
    const KeyValueStore::Table ghostsOnly[] = {GhostTable::table()};
    {
        // Each store lives in its own block and is closed before the next one opens the file or
        // its bytes are read.
        KeyValueStore older(tmp.path(), ghostsOnly);
        ASSERT_EQ(older.mode(), KeyValueStore::Mode::Disk);
        older.set(u"A", u"5");
        ASSERT_TRUE(GhostTable(older).set(3, 40, false, std::vector<std::uint8_t>{1, 2}));
    }
    {
        KeyValueStore store(tmp.path(), saveTables());
        EXPECT_EQ(store.fileState(), KeyValueStore::FileState::Ours);
        EXPECT_TRUE(store.setAsidePath().empty());
        EXPECT_EQ(store.get(u"A"), u"5");
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(GhostTable(store).get(3, bytes, nullptr));
        EXPECT_TRUE(RunHistory(store).newest(10).empty());
        // Puts a run into the new table, so the upgraded file holds something the older build
        // knows nothing about.
        ASSERT_TRUE(RunHistory(store).add(run(12)));
    }
    const std::string upgraded = readFile(file);
    {
        // The build that knows only the ghosts: the file is a newer one's, left as it is.
        KeyValueStore older(tmp.path(), ghostsOnly);
        // The older build falls back to memory, so its set of "A" to "6" lasts only as long as
        // that store. The bytes on disk stay the same, and the next open still reads "5" and the
        // run with score 12.
        EXPECT_EQ(older.fileState(), KeyValueStore::FileState::Newer);
        EXPECT_EQ(older.mode(), KeyValueStore::Mode::Memory);
        older.set(u"A", u"6");
    }
    EXPECT_EQ(readFile(file), upgraded);
    KeyValueStore again(tmp.path(), saveTables());
    EXPECT_EQ(again.get(u"A"), u"5");
    ASSERT_EQ(RunHistory(again).newest(10).size(), 1u);
    EXPECT_EQ(RunHistory(again).newest(10)[0].score, 12);
}

}  // namespace
}  // namespace lily::testing
