// The ghost of a river's best run and the death replay, on the main scene with a save store:
// a stored path is followed in the run's time; a new best keeps its path and a lower score does
// not; a stored path that cannot be read is ignored with a log line and the run goes on; the
// replay plays the death at half speed and gives the prompt back as it was.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "content/main_scene.h"
#include "persist/ghost_table.h"
#include "persist/save_and_load.h"
#include "persist/save_dump.h"
#include "persist/save_tables.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/render_components.h"
#include "run/ghost_run.h"
#include "run/main_control.h"
#include "run/run_recording.h"
#include "support/error_watch.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"
#include "world/procedural_manager.h"

namespace lily::testing {
namespace {

class GhostRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        errorWatch.start();
        eng::setLogLevel(eng::LogLevel::Error);
        store = std::make_unique<eng::KeyValueStore>(tmp.path(), lily::saveTables());
        ASSERT_TRUE(store->persistent());
        boot();
    }
    void TearDown() override {
        enginePtr.reset();
        store.reset();
        errorWatch.stop();
        eng::setLogLevel(eng::LogLevel::Info);
    }
    void boot() {
        enginePtr = std::make_unique<eng::Engine>(7);
        engine().services.store = store.get();
        app::registerScenes(engine());
        ASSERT_TRUE(lily::testing::loadAsReturningPlayer(engine()));
        scene = engine().scene();
        mc = scene->findObjectOfType<MainControl>(true);
        sl = scene->findObjectOfType<SaveAndLoad>(true);
        ghost = scene->findObjectOfType<GhostRun>(true);
        ASSERT_NE(ghost, nullptr);
        // The pool settles, as before any run.
        seconds(0.15 + (content::scene_values::kBlockCount + 2) / 60.0);
    }
    // Starts a run as a player does, on river `seed`.
    void startRun(std::int64_t seed) {
        ASSERT_TRUE(app::startRun(engine()));
        frames(1);
        ASSERT_TRUE(ghost->recording);
        // The river's seed is the run's; set here, the run begins again on it.
        mc->riverSeed = seed;
        ghost->beginRun();
    }
    eng::Engine& engine() { return *enginePtr; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame();
    }
    void seconds(double s) {
        const double end = engine().time.time + s - 1e-9;
        while (engine().time.time < end) engine().frame();
    }
    eng::GameObject* find(const char* path) { return scene->find(path); }
    eng::CanvasGroup& prompt() { return *find("UI/DeathPrompt")->getComponent<eng::CanvasGroup>(); }
    eng::Button& button(const char* path) { return *find(path)->getComponent<eng::Button>(); }
    // The frog jumps into the left lane, where at the start no pad lies; landed on a pad there
    // it waits for the camera. Either way the prompt opens.
    void die() {
        eng::Button& left = button("UI/Controls/Lane0");
        for (int i = 0; i < 120 && !left.interactable; ++i) frames(1);
        ASSERT_TRUE(left.interactable);
        engine().queueClick(left);
        for (int i = 0; i < 60 * 30 && !(mc->died && prompt().alpha == 1.0f); ++i) frames(1);
        ASSERT_EQ(prompt().alpha, 1.0f);
        ASSERT_TRUE(mc->died);
    }
    void storePath(std::int64_t seed, const RunRecording& r) {
        std::vector<std::uint8_t> bytes;
        r.encode(bytes);
        ASSERT_TRUE(sl->SaveRunBest(seed, r.score, false, bytes, 0));
    }

    ErrorWatch errorWatch;
    TempDir tmp{"lilyhop-ghost"};
    std::unique_ptr<eng::KeyValueStore> store;
    std::unique_ptr<eng::Engine> enginePtr;
    eng::Scene* scene = nullptr;
    MainControl* mc = nullptr;
    SaveAndLoad* sl = nullptr;
    GhostRun* ghost = nullptr;
};

TEST_F(GhostRunTest, TheGhostFollowsTheStoredPathInTheRunsTime) {
    RunRecording best;
    best.seed = 99;
    best.score = 40;
    best.frog = 1;
    for (int i = 0; i < 60; ++i) {
        best.add({0.3f * static_cast<float>(i % 3), 0.0f, 5.0f + 0.1f * static_cast<float>(i)},
                 i % 5 == 0 ? FrogState::Landed : FrogState::Hopping);
    }
    storePath(99, best);
    startRun(99);
    ASSERT_TRUE(ghost->hasBest);
    EXPECT_EQ(ghost->bestScore, 40);
    eng::GameObject* g = find("World/GhostRun/GhostFrog");
    const auto* look = g->getComponent<eng::MeshRenderer>();
    for (int step = 0; step < 5; ++step) {
        frames(7);
        SCOPED_TRACE(ghost->runTime);
        ASSERT_TRUE(ghost->ghostShown);
        RunSample s;
        ASSERT_TRUE(best.at(ghost->runTime, s));
        EXPECT_NEAR(g->position().x, s.position.x, 1e-4f);
        EXPECT_NEAR(g->position().z, s.position.z, 1e-4f);
    }
    // The best run's own frog, see-through.
    EXPECT_EQ(look->model, ghost->frogModels[1]);
    EXPECT_LT(look->tint.w, 1.0f);
    // The switch hides it at once, and brings it back.
    eng::Toggle& off = *sl->userPrefsToggle[GhostRun::kGhostOffPref];
    off.setIsOn(true);
    frames(1);
    EXPECT_TRUE(sl->savedUserPrefs[GhostRun::kGhostOffPref]);
    EXPECT_FALSE(ghost->ghostShown);
    EXPECT_FALSE(g->activeSelf());
    off.setIsOn(false);
    frames(1);
    EXPECT_TRUE(ghost->ghostShown);
    // Past the end of the stored path it goes.
    seconds(best.duration() + 0.2);
    EXPECT_FALSE(ghost->ghostShown);
}

TEST_F(GhostRunTest, ANewBestKeepsItsPathWithTheBestScoreAndALowerOneDoesNot) {
    startRun(5);
    EXPECT_FALSE(ghost->hasBest);
    seconds(0.5);
    die();
    EXPECT_EQ(ghost->bestsSaved, 1);
    std::vector<std::uint8_t> bytes;
    std::int64_t score = -1;
    ASSERT_TRUE(lily::GhostTable(*store).get(5, bytes, &score));
    RunRecording kept;
    std::string why;
    ASSERT_TRUE(kept.decode(bytes, why)) << why;
    EXPECT_EQ(kept.seed, 5);
    EXPECT_EQ(kept.score, score);
    EXPECT_GT(kept.size(), 5u);
    EXPECT_EQ(kept[kept.size() - 1].state, FrogState::Dead);
    EXPECT_EQ(kept[0].state, FrogState::Landed);
    // The dump shows it as the game reads it.
    std::ostringstream dump;
    dumpSave(*store, SaveAndLoad::standardKey, dump);
    EXPECT_NE(dump.str().find("Ghost of river 5 = score " + std::to_string(score) + ", " +
                              std::to_string(bytes.size()) + " bytes   (" +
                              std::to_string(kept.size()) + " samples)"),
              std::string::npos)
        << dump.str();
    // The same river again, no better: the stored path stays, and the ghost shows it.
    engine().queueClick(button("UI/DeathPrompt/Restart"));
    frames(3);
    ASSERT_TRUE(ghost->recording);
    mc->riverSeed = 5;
    ghost->beginRun();
    EXPECT_TRUE(ghost->hasBest);
    EXPECT_EQ(ghost->bestScore, score);
    frames(2);
    EXPECT_TRUE(ghost->ghostShown);
    die();
    EXPECT_EQ(ghost->bestsSaved, 1);
    EXPECT_EQ(lily::GhostTable(*store).list().size(), 1u);
}

TEST_F(GhostRunTest, ARunUnderWayWhenTheGameClosesKeepsItsPath) {
    startRun(8);
    seconds(1.0);
    ASSERT_FALSE(mc->died);
    engine().applicationQuit();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(lily::GhostTable(*store).get(8, bytes, nullptr));
    RunRecording kept;
    std::string why;
    ASSERT_TRUE(kept.decode(bytes, why)) << why;
    EXPECT_NEAR(kept.duration(), ghost->runTime, 1.0f / RunRecording::kRate);
}

// The best score (and on the day's river the day's best) and the river's ghost are kept in
// agreement for every way a run ends: by a death, on the way home from the pause screen, and
// with the game closing mid-run.
TEST_F(GhostRunTest, EveryWayARunEndsKeepsTheBestScoreWithItsGhost) {
    enum class End { Death, PauseHome, Quit };
    struct Case {
        const char* name;
        End end;
        bool daily;
    };
    const Case cases[] = {
        {"death", End::Death, false},         {"pause home", End::PauseHome, false},
        {"quit", End::Quit, false},           {"daily death", End::Death, true},
        {"daily home", End::PauseHome, true}, {"daily quit", End::Quit, true},
    };
    const std::string day = "2026-12-23";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enginePtr.reset();
        store.reset();
        store = std::make_unique<eng::KeyValueStore>(tmp.path() / c.name, lily::saveTables());
        boot();
        startRun(31);
        mc->dailyRiver = c.daily;
        mc->dailyDate = day;
        seconds(0.5);
        // A score the run reached, as its label shows it.
        mc->scoreVal = 12;
        mc->lilyScore->setText("12");
        if (c.end == End::Death) {
            die();
        } else {
            if (c.end == End::PauseHome) {
                engine().queueClick(button("UI/HUD/PauseButton"));
                frames(2);
                engine().queueClick(button("UI/Pause/Panel/Card/Home"));
                frames(2);
            }
        }
        engine().applicationQuit();
        std::vector<std::uint8_t> bytes;
        std::int64_t ghostScore = -1;
        ASSERT_TRUE(lily::GhostTable(*store).get(31, bytes, &ghostScore));
        EXPECT_EQ(ghostScore, 12);
        // A new start reads the best score and the day's best back from the store.
        enginePtr.reset();
        boot();
        EXPECT_EQ(sl->highScoreUI->text, std::to_string(ghostScore));
        if (c.daily) {
            EXPECT_EQ(sl->DayBestOf(day), ghostScore);
        }
    }
}

TEST_F(GhostRunTest, AStoredPathThatCannotBeReadIsIgnoredWithALogLineAndTheRunGoesOn) {
    std::vector<std::uint8_t> good;
    RunRecording r;
    r.seed = 12;
    r.score = 30;
    r.add({0, 0, 1}, FrogState::Landed);
    r.add({0, 0, 2}, FrogState::Hopping);
    r.encode(good);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> damaged = good;
    damaged[RunRecording::kHeaderBytes + 2] ^= 0xFF;
    std::vector<std::uint8_t> older = good;
    older[4] = 0;
    const Case cases[] = {
        {"damaged", damaged},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"an older format", older},
        {"another river's", good},  // stored under seed 13, it names river 12
        {"nothing at all", {}},
    };
    std::int64_t seed = 13;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(lily::GhostTable(*store).set(seed, 30, false, c.bytes));
        errorWatch.expectError("ghost of river " + std::to_string(seed) + " ignored");
        mc->riverSeed = seed;
        ghost->beginRun();
        EXPECT_FALSE(ghost->hasBest);
        EXPECT_FALSE(ghost->ghostShown);
        ++seed;
    }
    EXPECT_EQ(ghost->ghostsIgnored, 5);
    // The run plays on, and its death replaces the path that could not be read.
    startRun(seed - 1);
    seconds(0.3);
    die();
    EXPECT_EQ(ghost->bestsSaved, 1);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(lily::GhostTable(*store).get(seed - 1, bytes, nullptr));
    std::string why;
    EXPECT_TRUE(r.decode(bytes, why)) << why;
}

TEST_F(GhostRunTest, TheReplayPlaysTheDeathAtHalfSpeedAndGivesThePromptBackAsItWas) {
    // The camera death's step, as the driver reads it.
    eng::FieldTable fields;
    mc->describe(fields);
    auto deathCall = [&] { return fields.find("deathCall")->get(0).text; };
    startRun(3);
    seconds(GhostRun::kReplayBefore + 0.5);
    EXPECT_FALSE(button("UI/DeathPrompt/Replay").interactable) << "no death to show yet";
    die();
    ASSERT_TRUE(ghost->deathKept);
    eng::GameObject& cam = *mc->mainCam;
    const eng::Vec3 camBefore = cam.localPosition();
    const float scale = engine().time.timeScale;
    eng::Button& replay = button("UI/DeathPrompt/Replay");
    eng::Button& revive = button("UI/DeathPrompt/ReviveFlies");
    ASSERT_TRUE(replay.acceptsPointer());
    engine().queueClick(replay);
    frames(1);
    ASSERT_TRUE(ghost->replaying);
    // The picture is the replay's: the prompt steps aside and cannot be pressed.
    EXPECT_EQ(prompt().alpha, 0.0f);
    EXPECT_FALSE(revive.acceptsPointer());
    EXPECT_TRUE(find("World/GhostRun/ReplayFrog")->activeSelf());
    EXPECT_TRUE(find("UI/ReplayCaption")->activeSelf());
    EXPECT_GT(ghost->replayLength, GhostRun::kReplayBefore - 0.1f);
    // The crocodile that rose for the frog is in the picture at the end.
    bool crocSeen = false;
    int framesPlayed = 1;
    while (ghost->replaying && framesPlayed < 60 * 20) {
        frames(1);
        ++framesPlayed;
        if (!ghost->replaying)
            break;
        // The replay looks through its own camera: the game's stays where the death left it,
        // so the run's death check does not see it move up to the frog and die a second time.
        ASSERT_NE(ghost->replayCamera, nullptr);
        EXPECT_TRUE(ghost->replayCamera->gameObject()->activeInHierarchy());
        EXPECT_FALSE(cam.getComponent<eng::Camera>()->enabled);
        EXPECT_GT(glm::distance(ghost->replayCamera->gameObject()->position(), cam.position()),
                  0.5f);
        EXPECT_EQ(cam.localPosition(), camBefore);
        EXPECT_EQ(deathCall(), "false");
        EXPECT_EQ(prompt().alpha, 0.0f);
        crocSeen = crocSeen || find("World/GhostRun/ReplayCroc_0")->activeSelf();
    }
    EXPECT_TRUE(crocSeen);
    // Half speed: twice the window's length in frames of 1/60 s.
    EXPECT_NEAR(framesPlayed / 60.0, 2.0 * ghost->replayLength, 2.0 / 60.0);
    EXPECT_EQ(ghost->replaysPlayed, 1);
    // The prompt as it was: shown, pressable, the camera where the death left it, the time
    // scale untouched, the frog still dead.
    frames(1);
    EXPECT_EQ(prompt().alpha, 1.0f);
    EXPECT_TRUE(revive.acceptsPointer());
    EXPECT_EQ(cam.localPosition(), camBefore);
    EXPECT_TRUE(cam.getComponent<eng::Camera>()->enabled);
    EXPECT_FALSE(ghost->replayCamera->gameObject()->activeInHierarchy());
    EXPECT_EQ(deathCall(), "false");
    EXPECT_EQ(engine().time.timeScale, scale);
    EXPECT_TRUE(mc->died);
    EXPECT_FALSE(find("World/GhostRun/ReplayFrog")->activeSelf());
    EXPECT_FALSE(find("UI/ReplayCaption")->activeSelf());
    // And the prompt's rules are its own: a revive for flies goes through.
    sl->mainFliesUI->setText("450");
    engine().queueClick(revive);
    frames(2);
    EXPECT_FALSE(mc->died);
    EXPECT_EQ(mc->flyMultiplier, 500);
}

}  // namespace
}  // namespace lily::testing
