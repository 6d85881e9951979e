// The way into a run: the menu, the cinematic and its skip, the first tutorial popup's gate,
// the countdown's timing and texts, mid-run popups, and the camera profiles.
#include <string>
#include <vector>

#include "content/intro_content.h"
#include "run/function_calls.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"
#include "support/main_scene_fixture.h"
#include "world/player_death.h"

namespace lily::testing {
namespace {

// Drives the menu, the cinematic and the countdown with presses and frames as a player would, and
// reads the result from the scene's objects. SetUp looks up every pointer afresh, so a test can
// rebuild the scene halfway with reset() and then SetUp(), in that order; pointers a test took
// itself before that are no longer valid.
class IntroFlow : public MainSceneTest {
  protected:
    void SetUp() override {
        // English whatever the machine's locale, so the texts compared below are known.
        ScreenResolutions::setStartupLanguage(ScreenResolutions::kEnglish);
        MainSceneTest::SetUp();
        vm = scene->findObjectOfType<Variable_Manager>(true);
        screenRes = scene->findObjectOfType<ScreenResolutions>(true);
        ASSERT_NE(vm, nullptr);
        ASSERT_NE(screenRes, nullptr);
        // The popup sound and the countdown's ticks both play on this one source, so its play
        // count and last clip tell which of them was heard.
        sfx = mc->saveLoad->gameObject()->getComponent<eng::AudioSource>();
        ASSERT_NE(sfx, nullptr);
        // The button is found upwards from its label.
        cont = mc->continueMessage->gameObject()->getComponentInParent<eng::Button>();
        ASSERT_NE(cont, nullptr);
        skip = fgB->skipIntro->getComponent<eng::Button>();
        ASSERT_NE(skip, nullptr);
    }
    void TearDown() override {
        // The startup language is static and outlives the engine, so it is put back to 0 for the
        // tests that follow.
        ScreenResolutions::setStartupLanguage(0);
        MainSceneTest::TearDown();
    }
    // A press as a player's: delivered in the next frame.
    void press(eng::Button& b) {
        // Fails here, with the button's path, when the button is hidden or disabled, instead of
        // later for want of an effect.
        ASSERT_TRUE(b.acceptsPointer()) << b.gameObject()->path();
        engine().queueClick(b);
        frames(1);
    }
    // Frames until `done` holds; false after `limit` frames.
    template <class F>
    bool until(F done, int limit = 60 * 40) {
        for (int i = 0; i < limit && !done(); ++i) frames(1);
        return done();
    }
    // Play, then skip the cinematic, up to the hand-over at the end of the cinematic.
    void playAndSkip() {
        press(*vm->playBtn);
        ASSERT_TRUE(fgB->skipIntro->activeSelf());
        press(*skip);
        ASSERT_FALSE(fgB->skipIntro->activeSelf());
    }
    bool popupShows() const { return mc->buttonPopup->activeSelf(); }
    // The routine is looked up by its name as text. If it is renamed, this turns false without a
    // compile error, and the checks that no countdown runs would pass for nothing.
    bool countingDown() const { return fgB->isRoutineRunning("CountDownTime"); }
    const std::string& countText() const { return fgB->cntDwnTxtMain->text; }
    eng::GameObject* countPanel() const { return fgB->cntDwnTxtMain->gameObject()->parent(); }

    Variable_Manager* vm = nullptr;
    ScreenResolutions* screenRes = nullptr;
    eng::AudioSource* sfx = nullptr;
    eng::Button* cont = nullptr;
    eng::Button* skip = nullptr;
};

TEST_F(IntroFlow, MenuLoopsUntilPlayIsPressed) {
    frames(1);
    EXPECT_TRUE(fgB->introPD->isPlaying());
    EXPECT_FALSE(fgB->maincamHolder->activeSelf());
    EXPECT_FALSE(fgB->liliesScore->activeSelf());
    EXPECT_EQ(mc->volm->profile, vm->ppProfileIntro);
    // The lane controls stay locked in the menu and are released only when the river starts to
    // move.
    for (eng::Button* b : fgB->controlBtns) EXPECT_FALSE(b->interactable);
    // Past the end of the menu section the time goes back to 0 and the menu plays on.
    seconds(30.0);
    EXPECT_LT(fgB->introPD->time(), content::intro_times::kMenuLoop);
    EXPECT_TRUE(fgB->introPD->isPlaying());
    EXPECT_FALSE(pm->moveEnviro);
    EXPECT_FALSE(countingDown());
    // The store, the frog screen and the settings page open from the menu.
    for (eng::Button* b : {vm->mainStoreButton, vm->frogButton, vm->settingsButton}) {
        EXPECT_TRUE(b->gameObject()->activeInHierarchy());
        EXPECT_TRUE(b->acceptsPointer());
    }
}

TEST_F(IntroFlow, FirstRunShowsPopupZeroThenContinueCountsDown) {
    press(*vm->playBtn);
    // Play jumps the timeline to 25.1 and skip jumps it to 41.2. The tolerance of 0.05 leaves room
    // for the frame that has run since the jump.
    EXPECT_NEAR(fgB->introPD->time(), 25.1, 0.05);
    EXPECT_FALSE(vm->enableCinematics);
    EXPECT_TRUE(fgB->skipIntro->activeSelf());
    press(*skip);
    EXPECT_NEAR(fgB->introPD->time(), 41.2, 0.05);

    // Taken before the wait, so the popup must add exactly one sound between here and its opening.
    std::uint64_t playsBefore = sfx->playCount();
    ASSERT_TRUE(until([&] { return popupShows(); }));
    EXPECT_EQ(sfx->playCount(), playsBefore + 1);
    EXPECT_EQ(sfx->lastOneShot(), mc->clips[9]);
    // The flag is set when the popup opens, not when it is closed with continue.
    EXPECT_TRUE(mc->saveLoad->popupMessagesPlayed[0]);
    EXPECT_FALSE(mc->mainTitle->gameObject()->activeSelf());  // popup 0 has no title
    // The title's text is filled in although its object is hidden.
    EXPECT_EQ(mc->mainTitle->text, mc->messages[0]);
    EXPECT_EQ(mc->mainMessage->text, mc->messages[0]);
    EXPECT_EQ(mc->continueMessage->text, mc->messages[2]);
    EXPECT_TRUE(fgB->vP->isPlaying());
    ASSERT_NE(fgB->vP->clip, nullptr);
    EXPECT_EQ(fgB->vP->clip->name, "tutorial_tap_lanes");
    // Post-processing is switched off on the intro camera while the popup shows, and continue
    // switches it on again.
    EXPECT_FALSE(fgB->saveLoad->introCamData->renderPostProcessing);
    EXPECT_FALSE(pm->moveEnviro);
    EXPECT_FLOAT_EQ(pm->speed, 0.8f);

    // No countdown while the popup holds the game; the video's clock runs.
    double videoAt = fgB->vP->time();
    seconds(6.0);
    EXPECT_FALSE(countingDown());
    EXPECT_FALSE(countPanel()->activeSelf());
    EXPECT_FALSE(pm->moveEnviro);
    // Not equal, rather than greater, so the check also holds if the clip starts over within the
    // six seconds.
    EXPECT_NE(fgB->vP->time(), videoAt);

    press(*cont);
    EXPECT_FALSE(popupShows());
    EXPECT_TRUE(countingDown());
    EXPECT_EQ(countText(), "3");
    EXPECT_TRUE(fgB->saveLoad->introCamData->renderPostProcessing);
    EXPECT_FALSE(fgB->vP->enabled);
    // Five seconds are enough for a countdown that takes four.
    ASSERT_TRUE(until([&] { return pm->moveEnviro; }, 60 * 5));
    EXPECT_TRUE(fgB->initialStart);
}

TEST_F(IntroFlow, CountdownShowsOneStepASecondAndTheRunBeginsAfterGo) {
    // With popup 0 already seen and the cinematic off, Play leads straight to the countdown, so
    // the time read after the press is the moment "3" appears.
    mc->saveLoad->popupMessagesPlayed[0] = true;
    vm->enableCinematics = false;
    std::uint64_t pulses = engine().services.hapticPulses;
    press(*vm->playBtn);
    const double t0 = engine().time.time;
    ASSERT_TRUE(countingDown());

    struct Step {
        double at;  // seconds after the press was delivered
        const char* text;
        int clip;  // the clip of the step, on the save hub's source
    };
    const Step steps[] = {{0.0, "3", 0}, {1.0, "2", 0}, {2.0, "1", 0}, {3.0, "GO", 11}};
    const double frame = 1.0 / 60.0;
    for (const Step& s : steps) {
        // Goes frame by frame to the step's time and checks that the text does not come early.
        // From "3" to "2" that is 60 frames with 59 checks, as the last frame is the step itself.
        // The 1e-6 absorbs the rounding of added frame times, which could otherwise cost one frame
        // more.
        while (engine().time.time < t0 + s.at - 1e-6) {
            frames(1);
            if (engine().time.time < t0 + s.at - 1e-6) {
                EXPECT_NE(countText(), s.text) << "early at " << engine().time.time - t0;
            }
        }
        EXPECT_EQ(countText(), s.text) << "at " << s.at;
        EXPECT_EQ(sfx->lastOneShot(), mc->clips[static_cast<std::size_t>(s.clip)]) << s.text;
        EXPECT_FALSE(pm->moveEnviro) << s.text;
        EXPECT_TRUE(countPanel()->activeSelf());
    }
    // One pulse for each of "3", "2", "1" and "GO"; the start of the run adds none by this point.
    EXPECT_EQ(engine().services.hapticPulses, pulses + 4);
    // Still "GO" one frame before the fourth second; the run begins at 4 s.
    while (engine().time.time < t0 + 4.0 - frame - 1e-6) frames(1);
    EXPECT_FALSE(pm->moveEnviro);
    for (eng::Button* b : fgB->controlBtns) EXPECT_FALSE(b->interactable);
    frames(1);
    EXPECT_TRUE(pm->moveEnviro);
    for (eng::Button* b : fgB->controlBtns) EXPECT_TRUE(b->interactable);
    EXPECT_TRUE(fgB->initialStart);
    EXPECT_FALSE(countPanel()->activeSelf());
    EXPECT_TRUE(fgB->liliesScore->activeSelf());
    EXPECT_TRUE(fgB->maincamHolder->activeSelf());
    EXPECT_FALSE(fgB->intro->activeSelf());
    EXPECT_TRUE(fgB->controlHolder->activeSelf());
    EXPECT_EQ(fgB->anim->currentStateName(), "controllerPopup");
}

TEST_F(IntroFlow, LaterStartsCountDownAtOnce) {
    struct Case {
        bool cinematics;  // first start after launch (the cinematic plays) or after going home
        double timelineAtCountdown;
    };
    // The cinematic's end and the start after going home reach the countdown at different points
    // of the timeline, each held to within one frame.
    for (Case c : {Case{true, 55.31}, Case{false, 57.316}}) {
        SCOPED_TRACE(c.cinematics ? "after launch" : "after home");
        reset();
        SetUp();
        // Set after SetUp(), because the flags belong to the scene just built; set earlier they
        // would be lost with the old one.
        mc->saveLoad->popupMessagesPlayed[0] = true;
        vm->enableCinematics = c.cinematics;
        std::uint64_t plays = sfx->playCount();
        press(*vm->playBtn);
        // With the cinematic on, the countdown has to wait for the timeline even after a skip.
        // With it off, it runs in the same frame as the press.
        if (c.cinematics) {
            EXPECT_FALSE(countingDown());
            press(*skip);
            ASSERT_TRUE(until([&] { return countingDown(); }));
        }
        EXPECT_TRUE(countingDown());
        EXPECT_NEAR(fgB->introPD->time(), c.timelineAtCountdown, 1.0 / 60.0 + 1e-6);
        EXPECT_FALSE(popupShows());
        EXPECT_EQ(countText(), "3");
        EXPECT_EQ(sfx->lastOneShot(), mc->clips[0]);  // the tick, not the popup's sound
        // One sound since the press: the first tick. A popup opening on the way would have added
        // its own.
        EXPECT_EQ(sfx->playCount(), plays + 1);
        ASSERT_TRUE(until([&] { return pm->moveEnviro; }, 60 * 5));
        // The intro camera's closing section has switched the look to the run's.
        EXPECT_EQ(mc->volm->profile, vm->ppProfileMain);
    }
}

TEST_F(IntroFlow, GoReadsInTheLanguageOfTheScreen) {
    struct Case {
        std::int32_t lang;
        const char* go;
    };
    for (Case c : {Case{1, "GO"}, Case{2, "开始"}}) {
        reset();
        SetUp();
        // Changed before the press, so the language is in force when the last step is written.
        screenRes->languageDefault = c.lang;
        mc->saveLoad->popupMessagesPlayed[0] = true;
        vm->enableCinematics = false;
        press(*vm->playBtn);
        ASSERT_TRUE(
            until([&] { return countText() != "3" && countText() != "2" && countText() != "1"; },
                  60 * 4));
        EXPECT_EQ(countText(), c.go) << c.lang;
    }
}

TEST_F(IntroFlow, StartRunDrivesThePlayersPath) {
    ASSERT_TRUE(app::startRun(engine()));
    EXPECT_TRUE(pm->moveEnviro);
    EXPECT_TRUE(fgB->initialStart);
    // startRun also gets past the first popup, so tests that begin with it find popup 0 already
    // seen.
    EXPECT_TRUE(mc->saveLoad->popupMessagesPlayed[0]);
    EXPECT_FALSE(popupShows());
    EXPECT_FALSE(vm->playBtn->gameObject()->activeInHierarchy());
    EXPECT_TRUE(fgB->mainCam->activeSelf());
    // Once running, a second call changes nothing.
    double t = engine().time.time;
    EXPECT_TRUE(app::startRun(engine()));
    // The exact same time proves that the second call ran no frame.
    EXPECT_EQ(engine().time.time, t);
}

// Starts from a run that has been moving for half a second, so a popup here interrupts the river
// and not the intro.
class MidRunPopup : public IntroFlow {
  protected:
    void SetUp() override {
        IntroFlow::SetUp();
        ASSERT_TRUE(app::startRun(engine()));
        mc->setJetpack = true;  // the frog may fall behind: these tests watch the popup only
        frames(30);
    }
};

TEST_F(MidRunPopup, BubblesFreezeTheCrocodilesAndContinueResumesAtOnce) {
    // The sixth argument is the index of the popup's seen flag, here 4. Of the popups opened in
    // these tests, this is the one that also stops the crocodiles.
    mc->pScr->PlayVideoPopup(1, 9, 10, 3, 4, 4, 1, mc->saveLoad->mainCamData);
    EXPECT_TRUE(popupShows());
    EXPECT_TRUE(mc->mainTitle->gameObject()->activeSelf());
    EXPECT_EQ(mc->mainTitle->text, "Bubbles");
    EXPECT_EQ(fgB->vP->clip->name, "tutorial_bubbles");
    EXPECT_FALSE(mc->saveLoad->mainCamData->renderPostProcessing);
    EXPECT_TRUE(fgB->bubbles);
    for (CrocUnderwater* c : pm->crcUndwtr) EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(pm->moveEnviro);
    // The camera travels with the run, so an unchanged z over a second shows that it stands still
    // as well.
    float camZ0 = camZ();
    seconds(1.0);
    EXPECT_FLOAT_EQ(camZ(), camZ0);

    press(*cont);
    // Continue in the middle of a run goes on in the same frame; only the popup before the start
    // leads to a countdown.
    EXPECT_FALSE(countingDown());
    EXPECT_FALSE(countPanel()->activeSelf());
    EXPECT_TRUE(pm->moveEnviro);
    // The river restarts at the popup's speed and has crept for the one frame since.
    EXPECT_NEAR(pm->speed, 0.8f + 0.1f / 60.0f, 1e-5f);
    EXPECT_TRUE(mc->saveLoad->mainCamData->renderPostProcessing);
    EXPECT_FALSE(fgB->bubbles);
    for (CrocUnderwater* c : pm->crcUndwtr) EXPECT_TRUE(c->enabled());
    for (eng::Button* b : fgB->controlBtns) EXPECT_TRUE(b->interactable);
    // One more frame is run before the camera is compared with where it stood.
    frames(1);
    EXPECT_GT(camZ(), camZ0);
}

TEST_F(MidRunPopup, WhirlpoolsAtScoreEightOpenOnceAndOtherPopupsLeaveCrocodilesAlone) {
    // The popup hangs on the score alone: setting the value is enough, and the next frame opens
    // it.
    mc->scoreVal = 8;
    frames(1);
    EXPECT_TRUE(popupShows());
    EXPECT_EQ(mc->mainTitle->text, "Whirlpools");
    EXPECT_EQ(mc->mainMessage->text, mc->messages[6]);
    EXPECT_EQ(mc->continueMessage->text, "Good Luck");
    EXPECT_FALSE(fgB->bubbles);
    // The river is held, but the crocodiles stay enabled, unlike under the bubbles popup.
    for (CrocUnderwater* c : pm->crcUndwtr) EXPECT_TRUE(c->enabled());
    press(*cont);
    EXPECT_TRUE(pm->moveEnviro);
    // Still at score 8: it does not open again.
    std::uint64_t plays = sfx->playCount();
    frames(5);
    EXPECT_FALSE(popupShows());
    EXPECT_EQ(sfx->playCount(), plays);
}

TEST_F(MidRunPopup, APopupAlreadySeenChangesNothing) {
    for (int flag = 0; flag < 5; ++flag)
        mc->saveLoad->popupMessagesPlayed[static_cast<std::size_t>(flag)] = true;
    // Speed, sound count and title are kept from before the calls, since opening a popup would
    // change them: it sets the speed, plays a clip and writes the title.
    const float speed = pm->speed;
    const std::uint64_t plays = sfx->playCount();
    const std::string title = mc->mainTitle->text;
    for (int flag = 0; flag < 5; ++flag) {
        mc->pScr->PlayVideoPopup(1, 7, 1, 3, flag, flag, 1, mc->saveLoad->mainCamData);
        EXPECT_TRUE(pm->moveEnviro) << flag;
        EXPECT_FALSE(popupShows()) << flag;
    }
    EXPECT_FLOAT_EQ(pm->speed, speed);
    EXPECT_EQ(sfx->playCount(), plays);
    EXPECT_EQ(mc->mainTitle->text, title);
    EXPECT_FALSE(fgB->bubbles);
    EXPECT_TRUE(mc->saveLoad->mainCamData->renderPostProcessing);
    // A flag index that names no popup is refused, with an error, without touching anything.
    expectError("there is no tutorial popup 5");
    expectError("there is no tutorial popup -1");
    mc->pScr->PlayVideoPopup(1, 7, 1, 3, 1, 5, 1, mc->saveLoad->mainCamData);
    mc->pScr->PlayVideoPopup(1, 7, 1, 3, 1, -1, 1, mc->saveLoad->mainCamData);
    EXPECT_TRUE(pm->moveEnviro);
    // A refused index must not make the list of flags longer, as it holds one flag for each popup.
    EXPECT_EQ(mc->saveLoad->popupMessagesPlayed.size(), 5u);
}

TEST_F(IntroFlow, PopupTextsFollowTheLanguage) {
    struct Case {
        std::int32_t lang;
        const char* title;
        const char* cont;
    };
    for (Case c : {Case{1, "Croc Alert", "Good Luck"}, Case{2, "鳄鱼警报", "祝好运"}}) {
        reset();
        SetUp();
        // Sets the message texts for the language, so it has to come before the popup that shows
        // them.
        vm->SetLangStrings(c.lang);
        // Opened straight from the menu, without a run, as only the texts and the clip are
        // compared.
        mc->pScr->PlayVideoPopup(1, 7, 1, 3, 1, 1, 1, mc->saveLoad->mainCamData);
        EXPECT_EQ(mc->mainTitle->text, c.title);
        EXPECT_EQ(mc->continueMessage->text, c.cont);
        EXPECT_EQ(mc->mainMessage->text,
                  c.lang == 2 ? vm->messagesChinese[1] : vm->messsagesEng[1]);
        // The video is the same in both languages; only the texts change.
        EXPECT_EQ(fgB->vP->clip->name, "tutorial_high_jump");
    }
}

TEST_F(IntroFlow, CountdownLabelThatIsNotANumberEndsTheCount) {
    mc->saveLoad->popupMessagesPlayed[0] = true;
    vm->enableCinematics = false;
    press(*vm->playBtn);
    // The count keeps its state in the label: each second it reads the text back to find the next
    // step. A text that is no number goes straight to "GO", and the run begins a second later, so
    // nothing else may write to this label during a count.
    fgB->cntDwnTxtMain->setText("oops");
    seconds(1.0);
    EXPECT_EQ(countText(), "GO");
    seconds(1.0);
    EXPECT_TRUE(pm->moveEnviro);
    // A second continue while counting does not start a second count.
    reset();
    SetUp();
    mc->saveLoad->popupMessagesPlayed[0] = true;
    vm->enableCinematics = false;
    press(*vm->playBtn);
    // Two counts on the same label would each take a step, and "3" would be down to "1" after one
    // second. "2" shows that only one is running.
    fgB->CountDownIntr(fgB->cntDwnTxtMain);
    seconds(1.0);
    EXPECT_EQ(countText(), "2");
}

TEST_F(IntroFlow, ProfileSwitchesAndFrogSelectionCameraMoves) {
    // These methods sit on the timeline's object and are called directly here, so the switches are
    // checked without playing the cinematic.
    auto* fc = scene->find("World/Intro/IntroTimeline")->getComponent<FunctionCalls>();
    ASSERT_NE(fc, nullptr);
    fc->SwitchIntroCamToMainProfile();
    EXPECT_EQ(mc->volm->profile->name, "run");
    fc->SwitchMainToIntroProfile();
    EXPECT_EQ(mc->volm->profile->name, "intro");
    auto* camAnim = scene->find("World/Intro/IntroCamera")->getComponent<eng::Animator>();
    fc->StartFrogSelected(camAnim);
    EXPECT_EQ(camAnim->currentStateName(), "IntroCamFrogSelect");
    fc->StartFrogDeselected(camAnim);
    EXPECT_EQ(camAnim->currentStateName(), "IntroCamFrogDeselect");
    fgB->ShowButtonUIDone(fgB->anim);
    EXPECT_EQ(fgB->anim->currentStateName(), "controllerPopup");
    // A normalized time of 1 is the end of the animation: the controls are put in their final
    // place at once, without the pop-up movement being played.
    EXPECT_GE(fgB->anim->normalizedTime(), 1.0f);
    // Two values are first set to what a death or a popup video may leave behind, so the call has
    // to change them for the checks to pass.
    fgB->saveLoad->mainCamData->renderPostProcessing = false;
    fgB->vpDeath->enabled = true;
    fgB->RenderPostProcessingTrue(true);
    EXPECT_TRUE(fgB->saveLoad->mainCamData->renderPostProcessing);
    EXPECT_TRUE(fgB->saveLoad->introCamData->renderPostProcessing);
    EXPECT_FALSE(fgB->vpDeath->enabled);
    // The argument true also asks for the run's look, which differs from the intro profile chosen
    // further up.
    EXPECT_EQ(mc->volm->profile, vm->ppProfileMain);
    EXPECT_EQ(vm->ppUnderwater->name, "underwater");
}

}  // namespace
}  // namespace lily::testing
