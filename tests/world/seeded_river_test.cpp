// Seeded rivers: the blocks of a run are laid from the run's seed and their number in the run,
// so two runs on a seed meet the same blocks whatever the frog does, "play this river again"
// lays the same river once more, and the day's river is the same for everyone on a date.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

#include "app/autopilot.h"
#include "persist/gems_time_script.h"
#include "shared/river_seed.h"
#include "startup/variable_manager.h"
#include "support/main_scene_fixture.h"
#include "world/array_holder.h"
#include "world/creature_spawn.h"
#include "world/id_0.h"

namespace lily::testing {
namespace {

using std::chrono::year_month_day;

// What a lay of block n put on the river, as far as the run's state allows a comparison.
struct Lay {
    std::int64_t seed = 0;
    float padA = 0.0f, padB = 0.0f;  // the two pads' lanes (block-local x)
    int crocRoll = 0;
    bool koi = false;
    std::vector<float> trees;  // the large land items: scale when shown, else 0
    // State at the lay, which decides what else can be compared.
    int score = 0;
    bool underwaterSet = false;
    bool setUnderwater = false;
    int layout = -1;  // the bank layout shown (above water)
    float whirlpoolX = 0.0f;
    int gemPlaced = -1;
    bool flyGroupShown = false;
};

class SeededRiverTest : public MainSceneTest {
  protected:
    // Lays seen so far, by block number, of the river on `seed` only.
    std::map<std::int64_t, Lay> lays;
    std::vector<std::int32_t> relaysSeen;

    // Looks at every block once a frame: a block whose lay count moved was laid this frame.
    void watchLays() {
        relaysSeen.resize(pm->generateItems.size(), -1);
        for (std::size_t i = 0; i < pm->generateItems.size(); ++i) {
            Procedural_block& b = *pm->generateItems[i];
            if (b.relays == relaysSeen[i])
                continue;
            relaysSeen[i] = b.relays;
            if (b.relays == 0)
                continue;
            Lay l;
            l.seed = mc->riverSeed;
            l.padA = b.blockItems[0]->localPosition().x;
            l.padB = b.blockItems[1]->localPosition().x;
            l.crocRoll = b.lilyItem_0->crocRoll;
            l.koi = b.crSpwn->gameObject()->activeSelf();
            for (auto* set : {&b.largeTreeItemsLeft, &b.largeTreeItemsRight}) {
                for (eng::GameObject* o : *set)
                    l.trees.push_back(o->activeSelf() ? o->localScale().x : 0.0f);
            }
            l.score = mc->scoreVal;
            l.underwaterSet = mc->underwaterSet;
            l.setUnderwater = mc->setUnderwater;
            for (std::size_t k = 0; k < b.landSegments.size(); ++k) {
                if (b.landSegments[k]->gameObject()->activeSelf())
                    l.layout = static_cast<int>(k);
            }
            l.whirlpoolX = b.whirlpoolSpawn->localPosition().x;
            l.gemPlaced = b.gemPlaced;
            l.flyGroupShown = b.flyGroupShown;
            lays.emplace(b.layNumber, l);
        }
    }
    // Before the pool's start-up: the first river is laid from `seed`.
    void layFirstRiverFrom(std::int64_t seed) {
        mc->riverSeed = seed;
        mc->keepRiver = true;
    }
    // The autopilot plays on this seed's river for `s` seconds, watching every lay.
    void autoplay(std::uint64_t pilotSeed, double s) {
        app::Autopilot pilot(engine(), pilotSeed);
        settlePool();
        watchLays();
        app::startRun(engine(), 60 * 60, [this] {
            engine().frame();
            watchLays();
        });
        const double end = engine().time.time + s;
        while (engine().time.time < end) {
            pilot.beforeFrame();
            engine().frame();
            watchLays();
        }
    }
};

// Compares the lays both runs made of the same block numbers; returns how many were compared,
// and how many of those one run laid under water and the other above it.
struct Compared {
    int blocks = 0;
    int acrossTheSurface = 0;
};

Compared compareLays(const std::map<std::int64_t, Lay>& a, const std::map<std::int64_t, Lay>& b,
                     std::int64_t seed) {
    Compared c;
    for (const auto& [n, x] : a) {
        auto it = b.find(n);
        if (it == b.end() || x.seed != seed || it->second.seed != seed)
            continue;
        const Lay& y = it->second;
        SCOPED_TRACE(::testing::Message() << "block " << n);
        ++c.blocks;
        if (x.setUnderwater != y.setUnderwater)
            ++c.acrossTheSurface;
        EXPECT_EQ(x.padA, y.padA);
        EXPECT_EQ(x.padB, y.padB);
        EXPECT_EQ(x.crocRoll, y.crocRoll);
        EXPECT_EQ(x.koi, y.koi);
        EXPECT_EQ(x.trees, y.trees);
        if (!x.underwaterSet && !y.underwaterSet) {
            EXPECT_EQ(x.layout, y.layout);
        }
        // From score 6 every lay places the whirlpool, in the same lane on both runs.
        if (x.score >= 6 && y.score >= 6) {
            EXPECT_EQ(x.whirlpoolX, y.whirlpoolX);
        }
        // The gem is placed (or not) alike on both sides of the surface; which candidate
        // depends on which set the frog's side of it uses.
        EXPECT_EQ(x.gemPlaced >= 0, y.gemPlaced >= 0);
        if (x.setUnderwater == y.setUnderwater) {
            EXPECT_EQ(x.gemPlaced, y.gemPlaced);
        }
        if (!x.setUnderwater && !y.setUnderwater && x.score >= 2 && y.score >= 2) {
            EXPECT_EQ(x.flyGroupShown, y.flyGroupShown);
        }
    }
    return c;
}

constexpr std::int64_t kSeed = 123456789;

TEST_F(SeededRiverTest, TwoRunsOnASeedWithDifferentPressesMeetTheSameBlocks) {
    // Two autopilots of their own seeds press different lanes at different moments, dive into
    // different whirlpools and die differently.
    std::map<std::int64_t, Lay> first;
    std::vector<std::int32_t> firstPresses;
    for (std::uint64_t pilot : {1u, 2u}) {
        reset();
        lays.clear();
        relaysSeen.clear();
        layFirstRiverFrom(kSeed);
        autoplay(pilot, 240.0);
        if (pilot == 1u) {
            first = lays;
            continue;
        }
        const Compared c = compareLays(first, lays, kSeed);
        // The runs went far enough on the seed to mean something, and at least one block was
        // laid while one frog swam and the other hopped.
        EXPECT_GE(c.blocks, 40);
        EXPECT_GE(c.acrossTheSurface, 1);
    }
}

TEST_F(SeededRiverTest, ARunStartsTheBlockNumbersAgainAndPlayThisRiverAgainKeepsTheSeed) {
    layFirstRiverFrom(kSeed);
    settlePool();
    watchLays();
    // The start block keeps the scene's layout; the others count on from 1.
    EXPECT_EQ(pm->generateItems[0]->layNumber, 0);
    EXPECT_EQ(pm->generateItems[1]->layNumber, 1);
    EXPECT_EQ(pm->blockSeq, static_cast<std::int64_t>(pm->generateItems.size()));
    const std::map<std::int64_t, Lay> menuRiver = lays;

    // Play this river again: the restart lays blocks 1.. of the same seed again.
    eng::GameObject* again = scene->find("UI/DeathPrompt/RiverCard/PlayAgain");
    ASSERT_NE(again, nullptr);
    again->getComponent<eng::Button>()->click();
    lays.clear();
    settlePool();
    watchLays();
    EXPECT_EQ(mc->riverSeed, kSeed);
    EXPECT_EQ(compareLays(menuRiver, lays, kSeed).blocks,
              static_cast<int>(pm->generateItems.size()) - 1);

    // A plain restart draws a fresh nine-digit seed, and lays another river.
    eng::GameObject* restart = scene->find("UI/DeathPrompt/Restart");
    restart->getComponent<eng::Button>()->click();
    settlePool();
    EXPECT_NE(mc->riverSeed, kSeed);
    EXPECT_GE(mc->riverSeed, kFirstFreshRiverSeed);
    EXPECT_LT(mc->riverSeed, kFreshRiverSeedEnd);
    EXPECT_FALSE(mc->dailyRiver);
    int samePads = 0;
    for (std::size_t i = 1; i < pm->generateItems.size(); ++i) {
        const Procedural_block& b = *pm->generateItems[i];
        const Lay& l = menuRiver.at(b.layNumber);
        samePads += (b.blockItems[0]->localPosition().x == l.padA &&
                     b.blockItems[1]->localPosition().x == l.padB)
                        ? 1
                        : 0;
    }
    // One block in nine keeps both lanes by chance; every block would mean the same river.
    EXPECT_LT(samePads, static_cast<int>(pm->generateItems.size()) - 1);
}

// The settings are the command line's, global: each case sets the date and clears it after.
struct DateSetting {
    explicit DateSetting(year_month_day d) { riverSettings.date = d; }
    ~DateSetting() { riverSettings.date.reset(); }
};

TEST_F(SeededRiverTest, TheDailyRiverIsTheSameOnADateAndAnotherOnTheNext) {
    using namespace std::chrono;
    struct Case {
        year_month_day day;
        std::int64_t seed;
    };
    const Case cases[] = {
        {2026y / December / 23, 20261223},
        {2026y / December / 23, 20261223},
        {2026y / December / 24, 20261224},
    };
    std::vector<std::map<std::int64_t, Lay>> rivers;
    for (const Case& c : cases) {
        SCOPED_TRACE(isoDate(c.day));
        DateSetting date(c.day);
        reset();
        lays.clear();
        relaysSeen.clear();
        settlePool();
        // The daily button lays the day's river in place of the menu's, then starts the run.
        scene->find("UI/Menu/Daily")->getComponent<eng::Button>()->click();
        EXPECT_EQ(mc->riverSeed, c.seed);
        EXPECT_TRUE(mc->dailyRiver);
        EXPECT_EQ(mc->dailyDate, isoDate(c.day));
        settlePool();
        watchLays();
        std::map<std::int64_t, Lay> river;
        for (const auto& [n, l] : lays) {
            if (l.seed == c.seed)
                river.emplace(n, l);
        }
        EXPECT_EQ(river.size(), pm->generateItems.size() - 1);
        rivers.push_back(river);
    }
    // The same date twice: the same river, block by block.
    EXPECT_EQ(compareLays(rivers[0], rivers[1], 20261223).blocks,
              static_cast<int>(rivers[0].size()));
    int samePads = 0;
    for (const auto& [n, l] : rivers[0]) {
        const Lay& m = rivers[2].at(n);
        samePads += (l.padA == m.padA && l.padB == m.padB) ? 1 : 0;
    }
    EXPECT_LT(samePads, static_cast<int>(rivers[0].size()));
}

// The day of the day's river: the --date setting, else the last successful time check's date,
// else the device's. A failed check after a successful one leaves the checked date.
TEST_F(SeededRiverTest, TheDaysDateComesFromTheSettingTheTimeCheckOrTheDevice) {
    using namespace std::chrono;
    GemsTimeScript& clock = *mc->saveLoad->gemtimeScr;
    const year_month_day device{floor<days>(system_clock::now())};
    clock.checksAnswered = 0;
    const year_month_day before = mc->TodayUtc();
    // The device's date, read a moment apart: either side of midnight is the same test.
    EXPECT_TRUE(before == device || before == year_month_day{sys_days{device} + days{1}});

    clock.newDateTime = sys_days{2031y / March / 4} + 23h + 59min;
    clock.checksAnswered = 1;
    clock.checksFailed = 3;
    EXPECT_EQ(mc->TodayUtc(), 2031y / March / 4);
    {
        DateSetting date(2026y / December / 23);
        EXPECT_EQ(mc->TodayUtc(), 2026y / December / 23);
    }
    EXPECT_EQ(mc->TodayUtc(), 2031y / March / 4);
}

// The rolls still come at their chances: a crocodile waits at a rising pad with probability
// (spawnCrocChance + 1) %, and under water a bubble wall stands in 40 % of the blocks. The
// blocks are laid from the seed's streams, block after block, as a long run lays them.
TEST_F(SeededRiverTest, CrocodilePadsAndBubbleWallsComeAtTheirChances) {
    settlePool();
    Procedural_block& b = *pm->generateItems[4];
    mc->spawnCrocUnderwaterChance = 1000;  // no underwater crocodiles woken by the lays
    mc->spawnKoiChance = 99;  // the koi stays, rather than starting a swim on every lay
    constexpr int kLays = 4000;
    int crocs = 0;
    int walls = 0;
    const int crocChance = mc->spawnCrocChance;
    mc->setUnderwater = true;
    for (int i = 0; i < kLays; ++i) {
        b.SetLilyPositions();
        crocs += b.lilyItem_0->crocRoll <= crocChance ? 1 : 0;
        walls += b.bubbleWall->activeSelf() ? 1 : 0;
    }
    mc->setUnderwater = false;
    const double crocShare = static_cast<double>(crocs) / kLays;
    const double wallShare = static_cast<double>(walls) / kLays;
    // Four standard deviations of a share of 4000 draws is at most 3.2 points.
    EXPECT_NEAR(crocShare, (crocChance + 1) / 100.0, 0.032);
    EXPECT_NEAR(wallShare, 0.40, 0.032);
}

}  // namespace
}  // namespace lily::testing
