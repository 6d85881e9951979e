// The balance report reads autoplay transcripts as the game prints them, and its table and chart
// say what they held.
#include <gtest/gtest.h>

#include <sstream>

#include "app/balance.h"

namespace lily::app::balance {
namespace {

// Two novice autoplays and one expert one, as `--autoplay` prints them (lines cut short where
// the report reads nothing).
constexpr const char* kNoviceA =
    "lilyhop info: save store: /tmp/x/save.db\n"
    "run 1: score=40 deaths=2 revives=1 end=\"fell into the water\" then restart\n"
    "run 2: score=10 deaths=1 revives=0 end=\"bitten on a pad\" then home\n"
    "run 3: score=30 deaths=0 revives=0 end=\"still hopping\" (under way)\n"
    "autoplay: runs=2 deaths=3 revives=1 videos=0 softLocks=0 end=\"still hopping\" "
    "deathsByCause=\"fell into the water=2, bitten on a pad=1\" bought=\"\"\n"
    "autoplay paths: skill=novice reviveFlies=1 reviveGems=0 reviveVideo=0 reviveRerir=0 "
    "replay=1 fliesEarned=90 gemsEarned=4\n"
    "frames=37000 time=618.100 score=30 rigZ=40.00 speed=1.00 died=false\n";
// This transcript omits the replay key, the bought list and the save store and frames lines that
// the first has, so reading must not depend on them. Its heron cause is one the report has no
// column for.
constexpr const char* kNoviceB =
    "run 1: score=20 deaths=3 revives=2 end=\"eaten underwater\" then play again stuck\n"
    "run 2: score=0 deaths=0 revives=0 end=\"still hopping\" (under way)\n"
    "autoplay: runs=1 deaths=4 revives=2 videos=1 softLocks=1 end=\"still hopping\" "
    "deathsByCause=\"eaten underwater=2, caught by the camera=1, swallowed by a heron=1\"\n"
    "autoplay paths: skill=novice reviveFlies=0 reviveGems=1 reviveVideo=1 reviveRerir=0 "
    "fliesEarned=30 gemsEarned=2\n";
// The summary says runs=0 although a run line stands above it, since that run was still under way.
// The table test expects 1 (1) for this level, so runs are counted from the run lines rather than
// from the summary.
constexpr const char* kExpert =
    "run 1: score=900 deaths=0 revives=0 end=\"still hopping\" (under way)\n"
    "autoplay: runs=0 deaths=0 revives=0 softLocks=0 end=\"still hopping\" deathsByCause=\"\"\n"
    "autoplay paths: skill=expert reviveFlies=0 reviveGems=0 reviveVideo=0 reviveRerir=0 "
    "fliesEarned=0 gemsEarned=0\n";

// Feeds the transcripts to addTranscript in the order given, each as 10 minutes of play, which is
// where the rates in the table test come from. A refused transcript fails the test but does not
// stop the loop.
std::vector<Level> read(std::initializer_list<const char*> transcripts) {
    std::vector<Level> levels;
    for (const char* t : transcripts) {
        std::istringstream in(t);
        std::string error;
        EXPECT_TRUE(addTranscript(levels, in, 10.0, error)) << error;
    }
    return levels;
}

TEST(Balance, TranscriptsAddUpByLevel) {
    // The expert transcript sits between the two novice ones, so the second novice has to find its
    // level by name. Levels keep the order in which they first appear.
    const std::vector<Level> levels = read({kNoviceA, kExpert, kNoviceB});
    // Fatal on purpose, because the lines below index levels[0] and levels[1].
    ASSERT_EQ(levels.size(), 2u);
    const Level& novice = levels[0];
    EXPECT_EQ(novice.name, "novice");
    EXPECT_EQ(levels[1].name, "expert");
    EXPECT_EQ(novice.autoplays, 2);
    // Two transcripts of 10 minutes each.
    EXPECT_DOUBLE_EQ(novice.minutes, 20.0);
    // Scores follow transcript order, three from the first novice and two from the second, and
    // each entry of cut belongs to the score at the same index.
    EXPECT_EQ(novice.scores, (std::vector<int>{40, 10, 30, 20, 0}));
    EXPECT_EQ(novice.cut, (std::vector<bool>{false, false, true, false, true}));
    EXPECT_EQ(novice.cutRuns, 2);
    // camera, fall, pad, underwater; a cause the report does not know is kept apart.
    EXPECT_EQ(novice.deaths, (std::array<int, 4>{1, 2, 1, 2}));
    // The heron death is counted here, so the four known causes add up to 6 while the level has 7
    // deaths.
    EXPECT_EQ(novice.otherDeaths, 1);
    // The order is flies, gems, video, rerir: one by flies in the first novice transcript, one
    // each by gems and video in the second.
    EXPECT_EQ(novice.revives, (std::array<int, 4>{1, 1, 1, 0}));
    EXPECT_EQ(novice.fliesEarned, 120);
    EXPECT_EQ(novice.gemsEarned, 6);
    EXPECT_EQ(novice.softLocks, 1);
    EXPECT_EQ(levels[1].scores, (std::vector<int>{900}));
}

TEST(Balance, AnUnfinishedTranscriptIsRefusedAndAddsNothing) {
    struct Case {
        const char* transcript;
        const char* error;
    };
    // Each transcript lacks one thing the reader needs: the summary line, the paths line, the
    // skill key, or a numeric score.
    const Case cases[] = {
        {"run 1: score=4 deaths=1\n", "no summary line"},
        {"autoplay: runs=0 deathsByCause=\"\"\n", "no paths line"},
        {"autoplay: runs=0\nautoplay paths: reviveFlies=0\n", "names no level"},
        {"run 1: score=x deaths=1\nautoplay: runs=0\nautoplay paths: skill=novice\n",
         "without a score"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transcript);
        std::vector<Level> levels;
        std::istringstream in(c.transcript);
        std::string error;
        EXPECT_FALSE(addTranscript(levels, in, 10.0, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The last case does name its level, yet no level may be left behind, so a refusal must
        // not leave a half-filled entry.
        EXPECT_TRUE(levels.empty());
    }
}

// The rank is q times (n - 1) on the sorted values, interpolated between neighbours. For {4, 1, 3,
// 2} at 0.25 it is 0.75, which lies between 1 and 2 and gives 1.75. An empty list gives 0.
TEST(Balance, QuartilesLieBetweenTheClosestRanks) {
    struct Case {
        std::vector<int> values;
        double q, expected;
    };
    const Case cases[] = {
        {{}, 0.5, 0.0},           {{7}, 0.25, 7.0},           {{4, 1, 3, 2}, 0.25, 1.75},
        {{4, 1, 3, 2}, 0.5, 2.5}, {{4, 1, 3, 2}, 0.75, 3.25}, {{10, 0, 5}, 0.5, 5.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(quantile(c.values, c.q), c.expected) << c.q;
}

// The row of the table whose first cell starts with `what`.
std::string row(const std::string& table, const std::string& what) {
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| " + what, 0) == 0)
            return line;
    }
    // Returned in place of an empty string, so a failed comparison names the row that was not
    // found.
    return "no row " + what;
}

TEST(Balance, TheTableSaysWhatTheRunsHeld) {
    const std::string t = table(read({kNoviceA, kNoviceB, kExpert}));
    EXPECT_NE(t.find("| | novice | expert |"), std::string::npos) << t;
    EXPECT_EQ(row(t, "runs"), "| runs (still under way at the end) | 5 (2) | 1 (1) |");
    // The novice scores sort to 0, 10, 20, 30, 40, so the quartiles fall exactly on ranks 1, 2 and
    // 3. A single score is its own quartile.
    EXPECT_EQ(row(t, "run score"),
              "| run score: lower quartile, median, upper quartile | 10, 20, 30 | 900, 900, 900 |");
    // 7 deaths (the unknown cause too) in 20 minutes: 21 an hour.
    EXPECT_EQ(row(t, "deaths per hour"), "| deaths per hour | 21.0 | 0.0 |");
    EXPECT_EQ(row(t, "deaths: eaten underwater"), "| deaths: eaten underwater | 2 | 0 |");
    EXPECT_EQ(row(t, "revives: gems"), "| revives: gems | 1 | 0 |");
    // 120 flies over 20 minutes.
    EXPECT_EQ(row(t, "flies earned per minute"), "| flies earned per minute | 6.0 | 0.0 |");
    // Davo's 1,500 flies at 6 a minute; an expert who earned nothing never gets there.
    EXPECT_EQ(row(t, "minutes of play to earn Davo"),
              "| minutes of play to earn Davo (1,500 flies) | 250 | never |");
    EXPECT_EQ(row(t, "soft-locks"), "| soft-locks | 1 | 0 |");
}

TEST(Balance, TheChartDrawsABarForEveryCauseThatKilled) {
    // Only the camera killed: its colour covers a bar as well as the legend's square, the other
    // causes' colours only their squares.
    const char* cameraOnly =
        "run 1: score=12 deaths=1 revives=0 end=\"caught by the camera\" then restart\n"
        "autoplay: runs=1 softLocks=0 deathsByCause=\"caught by the camera=5\"\n"
        "autoplay paths: skill=casual fliesEarned=3 gemsEarned=0\n";
    const content::raster::Image img = chart(read({cameraOnly}));
    ASSERT_GT(img.width, 0);
    ASSERT_EQ(img.rgb.size(), static_cast<std::size_t>(img.width * img.height * 3));
    // Counts exact colour matches over three bytes a pixel, so a blended edge pixel would not
    // count.
    auto pixelsOf = [&](std::array<std::uint8_t, 3> c) {
        std::size_t n = 0;
        for (std::size_t i = 0; i + 2 < img.rgb.size(); i += 3) {
            if (img.rgb[i] == c[0] && img.rgb[i + 1] == c[1] && img.rgb[i + 2] == c[2])
                ++n;
        }
        return n;
    };
    const std::size_t legendSquare = 18 * 18;
    // The threshold is 6,480 pixels, far more than the 324 of the legend's square, so only a real
    // bar can pass.
    EXPECT_GT(pixelsOf({214, 96, 77}), 20 * legendSquare);  // the camera's bar
    // Equality also shows that a cause with no deaths draws not even a sliver of a bar.
    EXPECT_EQ(pixelsOf({67, 147, 195}), legendSquare);      // no fall
    EXPECT_EQ(pixelsOf({120, 170, 60}), legendSquare);      // no bite on a pad
    EXPECT_EQ(pixelsOf({40, 60, 120}), legendSquare);       // none underwater
}

}  // namespace
}  // namespace lily::app::balance
