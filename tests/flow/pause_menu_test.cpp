// The pause screen on the real scene: it opens only during a run, stands the game still and
// saves as an application pause does, resumes where the run was, and leads home or to quitting.
#include <gtest/gtest.h>

#include <vector>

#include "app/autopilot.h"
#include "app/game.h"
#include "flow/pause_menu.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "startup/variable_manager.h"
#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

// The pause screen is looked up again for each test. An ASSERT that fails inside a helper leaves
// only that helper, so the test body still goes on after it.
class Pause : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        pause = scene->findObjectOfType<PauseMenu>(true);
        ASSERT_NE(pause, nullptr);
    }
    void startRun() {
        ASSERT_TRUE(app::startRun(engine(), 60 * 60));
        seconds(1.0);
    }
    eng::Button& buttonAt(const char* path) {
        return *scene->find(path)->getComponent<eng::Button>();
    }
    // The click goes through the engine's queue, so the button must accept the pointer first and
    // one frame must run before the effect can be checked. Whatever a test reads after press() is
    // already a frame later.
    void press(const char* path) {
        eng::Button& b = buttonAt(path);
        ASSERT_TRUE(b.acceptsPointer()) << path;
        engine().queueClick(b);
        frames(1);
    }
    PauseMenu* pause = nullptr;
};

TEST_F(Pause, NothingToPauseInTheMenu) {
    frames(2);
    EXPECT_FALSE(pause->pauseButton->activeSelf());
    // During a run Back() opens the panel. With no run, neither it nor an application pause may do
    // so or touch the time scale.
    pause->Back();
    engine().applicationPause(true);
    EXPECT_FALSE(pause->isPaused);
    EXPECT_EQ(engine().time.timeScale, 1.0f);
    engine().applicationPause(false);
}

TEST_F(Pause, TheRunStandsStillAndGoesOnFromTheSameMoment) {
    startRun();
    ASSERT_TRUE(pause->pauseButton->activeSelf());
    const int saves = mc->saveLoad->fullSaves;
    press("UI/HUD/PauseButton");
    // Read after the press, because the frame inside press() may still move the camera. The value
    // must then hold exactly through 120 frames at time scale 0 and grow again after Resume.
    const float rigZ = pm->mainCam->position().z;
    EXPECT_TRUE(pause->isPaused);
    EXPECT_TRUE(pause->panel->activeSelf());
    EXPECT_EQ(engine().time.timeScale, 0.0f);
    EXPECT_EQ(mc->saveLoad->fullSaves, saves + 1);  // as on an application pause
    for (eng::Button* b : fgB->controlBtns) EXPECT_FALSE(b->interactable);
    frames(120);
    EXPECT_EQ(pm->mainCam->position().z, rigZ);
    press("UI/Pause/Panel/Card/Resume");
    EXPECT_FALSE(pause->isPaused);
    EXPECT_FALSE(pause->panel->activeSelf());
    EXPECT_EQ(engine().time.timeScale, 1.0f);
    // Resuming saves too, so pause and resume add two. Counting from the total before the press
    // keeps earlier saves out of it.
    EXPECT_EQ(mc->saveLoad->fullSaves, saves + 2);
    frames(30);
    EXPECT_GT(pm->mainCam->position().z, rigZ);
}

TEST_F(Pause, LosingFocusPausesAndTheBackKeyWalksBack) {
    startRun();
    engine().applicationPause(true);
    EXPECT_TRUE(pause->isPaused);
    engine().applicationPause(false);  // focus back: the panel waits for the player
    EXPECT_TRUE(pause->isPaused);
    // Settings over the pause screen: it bounces in while the game's time stands still.
    press("UI/Pause/Panel/Card/Settings");
    // A page animated by the scaled time would never reach alpha 1 here.
    frames(40);
    auto* settings = scene->find("UI/Settings")->getComponent<eng::CanvasGroup>();
    EXPECT_EQ(settings->alpha, 1.0f);
    pause->Back();  // closes the settings page first
    frames(40);
    EXPECT_EQ(settings->alpha, 0.0f);
    EXPECT_TRUE(pause->isPaused);
    // With the settings closed Back() resumes, and the next call, with the run going, opens the
    // panel again.
    pause->Back();
    EXPECT_FALSE(pause->isPaused);
    pause->Back();
    EXPECT_TRUE(pause->isPaused);
}

TEST_F(Pause, NoPauseOverTheDeathPromptAndATimeScaleIsKept) {
    startRun();
    engine().time.timeScale = 0.25f;  // the bite's slow motion
    pause->Open();
    // Resume() must restore the scale that Open() found. Setting it to 1 would cut the slow motion
    // short.
    pause->Resume();
    EXPECT_EQ(engine().time.timeScale, 0.25f);
    engine().time.timeScale = 1.0f;
    // The prompt's alpha alone makes Open() refuse; the frog need not have died.
    pause->deathPrompt->alpha = 1.0f;
    pause->Open();
    EXPECT_FALSE(pause->isPaused);
}

TEST_F(Pause, HomeLeadsToTheMenuAndANewRunStarts) {
    startRun();
    pause->Open();
    press("UI/Pause/Panel/Card/Home");
    EXPECT_FALSE(pause->isPaused);
    // The time scale is back at once, before the 60 frames after which the menu is checked.
    EXPECT_EQ(engine().time.timeScale, 1.0f);
    frames(60);
    EXPECT_FALSE(pm->moveEnviro);
    EXPECT_TRUE(scene->find("UI/Menu")->activeSelf());
    EXPECT_FALSE(pause->pauseButton->activeSelf());
    ASSERT_TRUE(app::startRun(engine(), 60 * 60));
    EXPECT_TRUE(pm->moveEnviro);
}

TEST_F(Pause, HomeFromASwimLeavesNoHuntBehindAndTheNextRunStartsOnThePads) {
    startRun();
    app::Autopilot pilot(engine(), 7);
    // Plays for at most 18000 frames and stops once the frog is under water and the run is moving,
    // so Home() is called in the middle of a swim.
    for (int i = 0; i < 60 * 300 && !(mc->setUnderwater && pm->moveEnviro); ++i) {
        pilot.beforeFrame();
        frames(1);
    }
    ASSERT_TRUE(mc->setUnderwater) << "the autopilot found no whirlpool";
    pause->Open();
    pause->Home();
    frames(60);
    EXPECT_FALSE(pm->moveEnviro);
    EXPECT_FALSE(mc->died);
    EXPECT_FALSE(mc->setUnderwater);
    for (CrocUnderwater* c : pm->crcUndwtr) EXPECT_FALSE(c->gameObject()->activeSelf());
    ASSERT_TRUE(app::startRun(engine(), 60 * 60));
    // Two seconds let anything still pending from the swim show itself as a dive or a death.
    seconds(2.0);
    EXPECT_FALSE(mc->setUnderwater);
    EXPECT_FALSE(mc->died);
    EXPECT_TRUE(pm->moveEnviro);
}

TEST_F(Pause, QuitAsksTheWindowToClose) {
    startRun();
    pause->Open();
    // Checked first, so that the request can only come from the button.
    EXPECT_FALSE(engine().services.quitRequested);
    press("UI/Pause/Panel/Card/Quit");
    EXPECT_TRUE(engine().services.quitRequested);
}

// Escape (or a pad's Back) goes back one step: the page on top closes as its own close makes it
// close, then the page under it, until the menu shows again.
TEST_F(Pause, EscapeClosesThePageOnTopOneStepAtATime) {
    struct Step {
        const char* shows;  // the page (its canvas group) that shows before this Escape
        bool goes;          // this Escape closes it
    };
    struct Route {
        const char* what;
        std::vector<const char*> presses;
        std::vector<Step> escapes;
    };
    const Route routes[] = {
        {"the accessory page",
         {"UI/Menu/Frogs", "UI/Selector_Frogs/AccessoriesButton"},
         {{"UI/Selector_Frogs/Accessories_Page/AccessoryIntro", true},
          {"UI/Selector_Frogs/Accessories_Page", true},
          {"UI/Selector_Frogs", true}}},
        {"the store's prompt",
         {"UI/Menu/Store", "UI/Store/FlyPage/Offer_150"},
         {{"UI/Store/StorePrompt", true}, {"UI/Store", true}}},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        reset();
        SetUp();
        seconds(0.5);
        if (eng::GameObject* welcome = scene->find("UI/SavedProgress/WelcomePage"))
            welcome->setActive(false);
        for (const char* p : r.presses) {
            press(p);
            seconds(1.0);
        }
        for (const Step& st : r.escapes) {
            auto* group = scene->find(st.shows)->getComponent<eng::CanvasGroup>();
            ASSERT_EQ(group->alpha, 1.0f) << st.shows << " does not show";
            pause->Back();
            seconds(1.0);
            EXPECT_EQ(group->alpha, st.goes ? 0.0f : 1.0f) << st.shows;
        }
        EXPECT_TRUE(scene->find("UI/Menu")->activeInHierarchy()) << "the menu is not back";
        EXPECT_FALSE(pause->isPaused);
    }
}

}  // namespace
}  // namespace lily::testing
