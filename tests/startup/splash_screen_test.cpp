// Splash and scene loading on the real scenes: the splash's load and its bar, the progress handed
// over through "val", the overlay's climb, the start-up music, the privacy page of a first start
// (and none for a returning player), the full reset's new start, and the bad values "val" may hold.
#include "startup/splash_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game.h"
#include "persist/gems_time_script.h"
#include "persist/save_and_load.h"
#include "persist/save_tables.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/media.h"
#include "run/main_control.h"
#include "startup/variable_manager.h"
#include "support/error_watch.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"

namespace lily::testing {
namespace {

class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::setLogLevel(eng::LogLevel::Error);
        errors.start();
    }
    void TearDown() override {
        enginePtr.reset();
        store.reset();
        errors.stop();
        eng::setLogLevel(eng::LogLevel::Info);
    }
    // A fresh engine on the store (none: nothing is saved), at build index 0.
    void boot(bool withStore = true) {
        enginePtr.reset();
        if (withStore && store == nullptr)
            store = std::make_unique<eng::KeyValueStore>(dir.path(), lily::saveTables());
        enginePtr = std::make_unique<eng::Engine>(7);
        engine().services.store = withStore ? store.get() : nullptr;
        app::registerScenes(engine());
        engine().loadScene(0);
    }
    eng::Engine& engine() { return *enginePtr; }
    eng::Scene& scene() { return *engine().scene(); }
    SplashScreen* splash() { return scene().findObjectOfType<SplashScreen>(true); }
    eng::GameObject* privacyPage() { return scene().find("UI/PrivacyPage"); }
    // Frames until "Main_Scene" has replaced the splash; how many it took.
    int untilMainScene() {
        int n = 0;
        while (scene().name() != "Main_Scene" && n < 600) {
            engine().frame();
            ++n;
        }
        return n;
    }
    // Frames until the overlay has gone; how many it took.
    int untilOverlayGone() {
        int n = 0;
        while (splash()->loadingSceneCanvasExists && n < 3000) {
            engine().frame();
            ++n;
        }
        return n;
    }

    ErrorWatch errors;
    TempDir dir{"lilyhop-startup"};
    std::unique_ptr<eng::KeyValueStore> store;
    std::unique_ptr<eng::Engine> enginePtr;
};

TEST_F(Startup, TheSplashLoadsTheMainSceneAndHandsItsProgressOver) {
    boot();
    ASSERT_EQ(scene().name(), "Splash");
    EXPECT_EQ(engine().activeSceneIndex(), 0);
    SplashScreen* s = splash();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->saveLoad, nullptr);  // the splash never reads the save hub
    engine().frame();
    EXPECT_TRUE(s->loadScene);
    EXPECT_TRUE(s->isRoutineRunning("LoadNewScene"));
    // Nothing is loaded in the first tenth of a second, so the splash shows at once.
    for (int i = 0; i < 5; ++i) engine().frame();
    EXPECT_FALSE(engine().services.preferences.hasKey(SplashScreen::kProgressPreference));
    // The bar climbs 1.5 a frame behind a load that reports progress faster.
    float lastValue = s->value;
    float lastProgress = 0.0f;
    while (scene().name() == "Splash") {
        lastValue = s->value;
        lastProgress = s->loadProgress;
        engine().frame();
    }
    EXPECT_GT(lastProgress, lastValue);
    EXPECT_LE(lastValue, 1.5f * 4);
    // The main scene starts its bar from the stored progress, not from the splash's bar.
    const float stored = engine().services.preferences.getFloat("val");
    EXPECT_FLOAT_EQ(stored, 90.0f);
    SplashScreen* m = splash();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->value, stored);
    EXPECT_FALSE(m->loadScene);
    // From 90 the climb takes 100 frames, 0.15 a frame.
    EXPECT_EQ(untilOverlayGone(), 100);
    EXPECT_FALSE(m->loadScene);  // the main scene's instance never starts a load
    EXPECT_FALSE(m->loading_holder->activeSelf());
    EXPECT_GE(m->loadingSlider->value(), SplashScreen::kOverlayEnd);
}

TEST_F(Startup, TheOverlayStartsTheMusicAndTakesPressesUntilItGoes) {
    boot();
    untilMainScene();
    MainControl* mc = scene().findObjectOfType<MainControl>(true);
    ASSERT_NE(mc, nullptr);
    EXPECT_FALSE(mc->mainTheme->isPlaying());  // silent until the overlay's first frame
    engine().frame();
    EXPECT_TRUE(splash()->setSounds);
    engine().frame();
    EXPECT_TRUE(mc->mainTheme->isPlaying());
    EXPECT_EQ(mc->mainTheme->clip, mc->saveLoad->gameMusicThemes[0]);
    // The overlay is the topmost canvas, and its cover takes the presses.
    eng::GameObject* cover = scene().find("Loading/Picture");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->getComponent<eng::Button>()->acceptsPointer());
    untilOverlayGone();
    EXPECT_FALSE(cover->activeInHierarchy());
}

TEST_F(Startup, AFirstStartOpensThePrivacyPageAndAReturningPlayerSeesNone) {
    boot();
    ASSERT_TRUE(app::loadMainScene(engine()));
    auto* sl = scene().findObjectOfType<SaveAndLoad>(true);
    auto* vm = scene().findObjectOfType<Variable_Manager>(true);
    auto* timer = scene().findObjectOfType<GemsTimeScript>(true);
    ASSERT_FALSE(sl->hasAcceptedTerms());
    ASSERT_NE(privacyPage(), nullptr);
    EXPECT_TRUE(privacyPage()->activeInHierarchy());
    EXPECT_TRUE(vm->otherToggle->isOn());  // reached through the settings' other tab
    eng::Button* accept = scene().find("UI/PrivacyPage/Card/Accept")->getComponent<eng::Button>();
    EXPECT_TRUE(accept->acceptsPointer());
    EXPECT_FALSE(scene().find("UI/PrivacyPage/Card/Close")->activeSelf());
    EXPECT_EQ(timer->checksWithheld, 1);
    // Accepted as a player accepts: the page, the settings and the store close, the menu comes
    // back, and the flag is stored.
    ASSERT_TRUE(app::acceptPrivacyPage(engine()));
    EXPECT_TRUE(sl->hasAcceptedTerms());
    EXPECT_FALSE(privacyPage()->activeSelf());
    EXPECT_TRUE(vm->playBtn->acceptsPointer());
    EXPECT_TRUE(vm->audioToggle->isOn());
    // The next start is a returning player's: no page.
    engine().applicationQuit();
    boot();
    ASSERT_TRUE(app::loadMainScene(engine()));
    EXPECT_FALSE(privacyPage()->activeSelf());
    EXPECT_TRUE(scene().findObjectOfType<Variable_Manager>(true)->playBtn->acceptsPointer());
    // The settings' privacy button still shows the page, to read and close.
    auto* vm2 = scene().findObjectOfType<Variable_Manager>(true);
    vm2->privacyButton->click();
    EXPECT_TRUE(privacyPage()->activeSelf());
    EXPECT_FALSE(scene().find("UI/PrivacyPage/Card/Accept")->activeSelf());
    scene().find("UI/PrivacyPage/Card/Close")->getComponent<eng::Button>()->click();
    EXPECT_FALSE(privacyPage()->activeSelf());
}

TEST_F(Startup, WithoutAStoreTheReturningPlayerFixtureHasNoPage) {
    boot(false);
    ASSERT_TRUE(loadAsReturningPlayer(engine()));
    EXPECT_FALSE(privacyPage()->activeSelf());
    EXPECT_TRUE(scene().findObjectOfType<Variable_Manager>(true)->playBtn->acceptsPointer());
}

TEST_F(Startup, EnablingTheMainInstanceAgainRereadsValButKeepsTheOverlayAway) {
    boot();
    ASSERT_TRUE(loadAsReturningPlayer(engine()));
    SplashScreen* m = splash();
    engine().services.preferences.setFloat("val", 42.0f);
    m->gameObject()->setActive(false);
    m->gameObject()->setActive(true);
    EXPECT_FLOAT_EQ(m->value, 42.0f);
    for (int i = 0; i < 10; ++i) engine().frame();
    EXPECT_FALSE(m->loading_holder->activeSelf());
    EXPECT_FLOAT_EQ(m->value, 42.0f);
}

TEST_F(Startup, AStoredProgressOutsideAPercentIsBroughtInside) {
    struct Case {
        float stored;
        float start;
    };
    const Case cases[] = {{-1e9f, 0.0f}, {250.0f, 100.0f}, {104.0f, 100.0f}, {12.5f, 12.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        boot(false);
        untilMainScene();
        // The handed-over value, altered before the main scene's instance reads it again.
        SplashScreen* m = splash();
        engine().services.preferences.setFloat("val", c.stored);
        m->gameObject()->setActive(false);
        m->gameObject()->setActive(true);
        EXPECT_FLOAT_EQ(m->value, c.start);
        const int frames = untilOverlayGone();
        EXPECT_LT(frames, 800);
        EXPECT_FALSE(m->loadingSceneCanvasExists);
    }
}

TEST_F(Startup, TheFullResetStartsAgainFromTheSplash) {
    boot();
    ASSERT_TRUE(loadAsReturningPlayer(engine()));
    auto* sl = scene().findObjectOfType<SaveAndLoad>(true);
    ASSERT_TRUE(sl->hasAcceptedTerms());
    sl->DeleteAndResetGame();
    engine().frame();
    EXPECT_EQ(scene().name(), "Splash");
    EXPECT_EQ(engine().activeSceneIndex(), 0);
    // The whole sequence again, as a first start: the privacy page comes back.
    ASSERT_TRUE(app::loadMainScene(engine()));
    EXPECT_FALSE(scene().findObjectOfType<SaveAndLoad>(true)->hasAcceptedTerms());
    EXPECT_TRUE(privacyPage()->activeSelf());
}

}  // namespace
}  // namespace lily::testing
