// The achievements page: each achievement's progress from the stored counters, or the day it
// was earned; the day is recorded when it is earned and kept through a save and a load.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game.h"
#include "flow/achievements_page.h"
#include "persist/save_and_load.h"
#include "persist/save_codec.h"
#include "persist/save_tables.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "run/main_control.h"
#include "shared/river_seed.h"
#include "store/game_center.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"

namespace lily::testing {
namespace {

// A whole game on the save files of one directory. The store is handed to the engine before the
// scene loads, so loading reads that directory, and two of these built one after the other on the
// same path act as a quit and a restart. The store is declared before the engine, so it is
// destroyed after the engine that points to it.
struct Game {
    explicit Game(const std::filesystem::path& dir) : store(dir, saveTables()) {
        engine.services.store = &store;
        app::registerScenes(engine);
        // A constructor cannot hold a fatal gtest assertion, so the result is kept and each test
        // asserts it before it follows the pointers.
        ok = lily::testing::loadAsReturningPlayer(engine);
        engine.frame();
        sl = engine.scene()->findObjectOfType<SaveAndLoad>(true);
        mc = engine.scene()->findObjectOfType<MainControl>(true);
        gc = engine.scene()->findObjectOfType<GameCenter>(true);
    }
    eng::KeyValueStore store;
    eng::Engine engine{3};
    bool ok = false;
    SaveAndLoad* sl = nullptr;
    MainControl* mc = nullptr;
    GameCenter* gc = nullptr;
};

class Achievements : public ::testing::Test {
  protected:
    // The log level is global to the process, so TearDown puts Info back for the tests that
    // follow.
    void SetUp() override { eng::setLogLevel(eng::LogLevel::Error); }
    void TearDown() override { eng::setLogLevel(eng::LogLevel::Info); }
    TempDir tmp{"lilyhop-achievements"};
};

TEST_F(Achievements, ProgressComesFromTheCountersAndTheDayOnceEarned) {
    Game g(tmp.path());
    ASSERT_TRUE(g.ok);
    // The fraction is cut off, not rounded: 640.7 shows as 640, and 4999.9 below as 4,999, so a
    // goal of 5,000 does not look reached early.
    g.mc->flyAmountDaz = 640.7f;
    g.mc->flyAmountRerir = 12345.0f;  // past the goal (not yet reported): shown at the goal
    g.mc->forwardDistORerir = 4999.9f;
    g.sl->equiAcc[3] = true;
    g.sl->equiAcc[5] = true;
    // A flag without a day gives the bare "Earned" line; index 6 has both and shows its day.
    g.sl->achievementsSaved[3] = true;  // earned before the days were kept
    g.sl->achievementsSaved[6] = true;
    g.sl->achievementDates[6] = "2027-01-02";
    struct Case {
        std::size_t index;
        bool chinese;
        const char* want;
    };
    // Index 7 has 12345 against a goal of 10,000 and is held at the goal. Index 12 gives an empty
    // line.
    const Case cases[] = {
        {1, false, "Flies caught as Daz: 640 / 1,000"},
        {1, true, "彦抓到的苍蝇: 640 / 1,000"},
        {7, false, "Flies caught as Rerir: 10,000 / 10,000"},
        {10, false, "Swum as O'Rerir: 4,999 / 5,000"},
        {5, false, "Accessories worn: 2 / 3"},
        {0, false, "Not earned yet"},  // a score in one run: nothing is counted
        {3, false, "\u2605 Earned"},
        {6, false, "\u2605 Earned on 2027-01-02"},
        {6, true, "\u2605 已获得于 2027-01-02"},
        {12, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(AchievementsPage::progressLine(c.index, *g.sl, *g.mc, c.chinese), c.want);
    }
}

TEST_F(Achievements, TheDayOfAnEarnedAchievementIsKeptThroughASaveAndALoad) {
    // system_clock counts in UTC, so the day compared here is the UTC day.
    const std::string today = isoDate(std::chrono::year_month_day(
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())));
    {
        // The inner scope destroys the first game before the second one opens the same directory.
        Game g(tmp.path());
        ASSERT_TRUE(g.ok);
        g.gc->AchvForAll(4);
        ASSERT_TRUE(g.sl->achievementsSaved[4]);
        EXPECT_EQ(g.sl->achievementDates[4], today);
        g.sl->achievementDates[4] = "2026-12-31";  // a day before, so the reload cannot guess it
        g.gc->AchvForAll(4);
        EXPECT_EQ(g.sl->achievementDates[4], "2026-12-31") << "earned once: the first day stays";
        g.engine.applicationQuit();
    }
    Game again(tmp.path());
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.sl->achievementsSaved[4]);
    EXPECT_EQ(again.sl->achievementDates[4], "2026-12-31");
    // A neighbour that was not earned stays empty, so the days come back at their own places.
    EXPECT_EQ(again.sl->achievementDates[5], "");
}

TEST(DateList, WhatIsWrittenReadsBackAndADamagedPieceIsNoDate) {
    // Four places give four pieces, each closed by a comma. 30 February and plain text are written
    // as empty pieces, which leaves one date and four commas.
    std::vector<std::string> days{"2027-01-02", "", "2027-02-30", "nonsense"};
    EXPECT_EQ(encodeDateList(days), u"2027-01-02,,,,");
    struct Case {
        const char16_t* stored;
        std::size_t pieces;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {u"2027-01-02,,2026-12-31,", 3, {"2027-01-02", "", "2026-12-31", "kept"}},
        {u"2027-13-01,x,", 2, {"", "", "kept", "kept"}},
        {u"", 0, {"kept", "kept", "kept", "kept"}},
        {u"2027-01-02", 0, {"kept", "kept", "kept", "kept"}},  // no comma: no piece
        {u",,,,,,", 4, {"", "", "", ""}},                      // more pieces than places
    };
    for (const Case& c : cases) {
        // The filler shows which places were written: a damaged piece clears its place to empty,
        // while a place without a piece keeps "kept". Six commas against four places stop at 4.
        std::vector<std::string> got(4, "kept");
        EXPECT_EQ(decodeDateList(c.stored, got), c.pieces);
        EXPECT_EQ(got, c.want);
    }
}

}  // namespace
}  // namespace lily::testing
