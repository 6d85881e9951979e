// The history on the real scene: a run ends for good at the death prompt's restart (with its
// death's cause), the way home or the game closing during it, and a revive goes on with the
// same run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "persist/run_history.h"
#include "persist/save_and_load.h"
#include "persist/save_tables.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "run/main_control.h"
#include "run/run_history_keeper.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"
#include "world/procedural_manager.h"

namespace lily::testing {
namespace {

// Plays runs on the loaded scene and reads back what the save keeps of them. SetUp builds an
// engine over a store in a temporary folder and finds the scene's objects; a test then starts a
// run, steps frames until the death prompt is up, and leaves it through a button. The records are
// read through sl, so the whole way from the end of a run to the stored row is covered. The
// history must stay empty for as long as the prompt could still revive the frog.
class Keeper : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::setLogLevel(eng::LogLevel::Error);
        store = std::make_unique<eng::KeyValueStore>(tmp.path(), saveTables());
        engine = std::make_unique<eng::Engine>(5);
        engine->services.store = store.get();
        app::registerScenes(*engine);
        ASSERT_TRUE(lily::testing::loadAsReturningPlayer(*engine));
        scene = engine->scene();
        mc = scene->findObjectOfType<MainControl>(true);
        sl = scene->findObjectOfType<SaveAndLoad>(true);
        keeper = scene->findObjectOfType<RunHistoryKeeper>(true);
        ASSERT_NE(keeper, nullptr);
    }
    // The log level is process-wide, so it is put back for the tests that follow.
    void TearDown() override { eng::setLogLevel(eng::LogLevel::Info); }
    // Frames until the death prompt is fully up (the frog left where it is: the camera
    // catches it).
    void dieAndWaitForThePrompt() {
        auto* prompt = scene->find("UI/DeathPrompt")->getComponent<eng::CanvasGroup>();
        // Gives up after 3600 frames; the asserts below then tell a frog that never died from a
        // prompt that never finished fading in.
        for (int i = 0; i < 60 * 60 && !(mc->died && prompt->alpha >= 1.0f); ++i) engine->frame();
        ASSERT_TRUE(mc->died);
        ASSERT_GE(prompt->alpha, 1.0f);
    }
    void click(const char* path) {
        // The click is only queued; the frame after it delivers it, so callers can check the
        // result at once.
        engine->queueClick(*scene->find(path)->getComponent<eng::Button>());
        engine->frame();
    }

    TempDir tmp{"lilyhop-keeper"};
    // Members are destroyed in reverse order: the engine, which holds a raw pointer to the store,
    // goes first, then the store, then its folder.
    std::unique_ptr<eng::KeyValueStore> store;
    std::unique_ptr<eng::Engine> engine;
    eng::Scene* scene = nullptr;
    MainControl* mc = nullptr;
    SaveAndLoad* sl = nullptr;
    RunHistoryKeeper* keeper = nullptr;
};

TEST_F(Keeper, ARunIsKeptWhenItEndsForGoodAndNotBefore) {
    ASSERT_TRUE(app::startRun(*engine));
    engine->frame();
    EXPECT_TRUE(keeper->running);
    dieAndWaitForThePrompt();
    EXPECT_TRUE(sl->LoadRunHistory(10).empty()) << "the prompt may still revive the frog";
    // Text and seed are copied before the click, because Restart leads on to the next run.
    const std::string shown = mc->lilyScore->text;
    const std::int64_t seed = mc->riverSeed;
    click("UI/DeathPrompt/Restart");
    std::vector<RunRecord> runs = sl->LoadRunHistory(10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(std::to_string(runs[0].score), shown);
    EXPECT_EQ(runs[0].cause, RunEnd::Camera);
    EXPECT_EQ(runs[0].revives, 0);
    EXPECT_EQ(runs[0].seed, seed);
    EXPECT_GT(runs[0].playedMs, 0);
    EXPECT_GT(runs[0].ended, 1700000000) << "when: a unix time";

    // The next run, ended by the game closing: alive.
    for (int i = 0; i < 600 && !keeper->running; ++i) engine->frame();
    ASSERT_TRUE(keeper->running);
    engine->frame();
    engine->applicationQuit();
    runs = sl->LoadRunHistory(10);
    ASSERT_EQ(runs.size(), 2u);
    // The newest run comes first, so index 0 is now the one that quitting ended.
    EXPECT_EQ(runs[0].cause, RunEnd::NoDeath);
    EXPECT_EQ(sl->LoadRunTotals().byCause[static_cast<std::size_t>(RunEnd::Camera)], 1);
}

TEST_F(Keeper, ARevivedRunGoesOnAsOneRunAndCountsItsRevive) {
    ASSERT_TRUE(app::startRun(*engine));
    dieAndWaitForThePrompt();
    // Flies pay for the revive.
    sl->mainFliesUI->setText("100000");
    click("UI/DeathPrompt/ReviveFlies");
    // The revive may take several frames after the click; 120 is the limit.
    for (int i = 0; i < 120 && mc->died; ++i) engine->frame();
    ASSERT_FALSE(mc->died) << "the revive did not happen";
    EXPECT_TRUE(keeper->running);
    EXPECT_TRUE(sl->LoadRunHistory(10).empty());
    dieAndWaitForThePrompt();
    click("UI/DeathPrompt/Home");
    const std::vector<RunRecord> runs = sl->LoadRunHistory(10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].revives, 1);
    // The second death's cause is left open; it only has to be a death.
    EXPECT_NE(runs[0].cause, RunEnd::NoDeath);
}

}  // namespace
}  // namespace lily::testing
