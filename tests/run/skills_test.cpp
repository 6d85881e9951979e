/*
 * Drives the frogs' skills, the skill button's cooldown and the free revive's cooldown in a
 * running main scene, mostly by queued clicks and stepped frames. The fixture's start() resets the
 * scene, picks a frog and a skill, starts the run and fetches the button again, so a test can go
 * through several cases in its body. The tests then read the run controller's flags, the timer
 * fills and the river's speed. Where 90 or 100 seconds must pass, the river is stopped first so
 * that it does not end the run. The jetpack tests build on the same fixture and follow a flight
 * from lift-off to landing, death or restart.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/models.h"
#include "content/panel_animation.h"
#include "platform/render_components.h"
#include "run/function_calls.h"
#include "startup/variable_manager.h"
#include "support/main_scene_fixture.h"
#include "world/croc_surface.h"
#include "world/id_0.h"
#include "world/player_death.h"

namespace lily::testing {
namespace {

enum class Skill { None, Jetpack, Camouflage, Slowmo };

// A run under way with the frog and skill of the case, the skill button shown and usable as the
// countdown leaves it.
class Skills : public MainSceneTest {
  protected:
    // The scene must exist before start() can use it. The run begun here has no skill; tests that
    // need one call start() again.
    void SetUp() override {
        MainSceneTest::SetUp();
        start(Skill::None, 0);
    }
    // The frog and the skill flags go in after the reset and before the run starts, because the
    // countdown picks the button's icon from them. At most one flag is on.
    void start(Skill skill, int frog) {
        reset();
        settlePool();
        mc->saveLoad->frogNum = frog;
        mc->jetPackActive = skill == Skill::Jetpack;
        mc->camoflaugeActive = skill == Skill::Camouflage;
        mc->slowmoActive = skill == Skill::Slowmo;
        app::startRun(engine());
        frames(1);
        button = mc->saveLoad->davoSkillButton->getComponent<eng::Button>();
        // A failure here leaves only start(). During SetUp that also skips the test's body, but a
        // test that calls start() itself goes on.
        ASSERT_NE(button, nullptr);
    }
    // A press as a player's finger makes it, delivered in the next frame.
    void press() {
        engine().queueClick(*button);
        frames(1);
    }
    eng::CanvasGroup& prompt() { return *mc->fnCalls->varManager->deathPrmptCnGrp; }
    // Holds the death prompt at an alpha (its own animation would fade it back otherwise).
    void holdPrompt(float alpha) {
        // Nothing here switches the animation back on, so after one call the alpha stays at what
        // the test sets last.
        prompt().gameObject()->getComponent<content::PanelAnimation>()->setEnabled(false);
        prompt().alpha = alpha;
    }
    // The two timer images show the time left as a fill from 1 down to 0: this one for the skill
    // button, the other for the free revive.
    eng::Image& skillFill() { return *mc->timerImages[1]; }
    eng::Image& freeFill() { return *mc->timerImages[0]; }
    eng::Button& freeRevive() {
        return *mc->saveLoad->rerirSkillButton->getComponent<eng::Button>();
    }
    // Rerir's body as his model carries it (the scene may still hold a stand-in without one).
    int rerirSkin() {
        eng::GameObject* root = mc->saveLoad->frogRoot(2);
        auto* r = root->getComponent<eng::MeshRenderer>();
        // A renderer added here starts with its default skin. Tests read the skin before the
        // press, so they compare against whatever it was.
        if (r == nullptr)
            r = &root->add<eng::MeshRenderer>();
        return r->skin;
    }

    eng::Button* button = nullptr;
};

TEST_F(Skills, TheCountdownShowsTheIconOfTheFrogsSkillAndTheRunMakesItUsable) {
    struct Case {
        Skill skill;
        int frog;
        bool shown;
        const char* icon;  // the button's sprite
    };
    // Frog 0 has no skill, so its button is hidden and there is no icon to compare.
    const Case cases[] = {
        {Skill::None, 0, false, nullptr},
        {Skill::Jetpack, 1, true, "ability_jetpack"},
        {Skill::Camouflage, 2, true, "ability_camouflage"},
        {Skill::Slowmo, 3, true, "ability_slowmo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frog);
        start(c.skill, c.frog);
        EXPECT_EQ(button->gameObject()->activeSelf(), c.shown);
        if (c.icon != nullptr) {
            EXPECT_EQ(button->gameObject()->getComponent<eng::Image>()->sprite, c.icon);
        }
        // Holds for the hidden button too: being shown and being usable are separate.
        EXPECT_TRUE(button->interactable);
        // The start of the next countdown locks it again; the end of it does not release a
        // button that cools down or a skill that still runs.
        mc->fnCalls->CheckAchvForSkillButton(false);
        EXPECT_FALSE(button->interactable);
        // Stands in for a running skill without firing one. The flag alone must keep the release
        // call from unlocking the button.
        mc->isSlowmo = true;
        mc->fnCalls->CheckAchvForSkillButton(true);
        EXPECT_FALSE(button->interactable);
        mc->isSlowmo = false;
        mc->davoCooldown = true;
        mc->fnCalls->CheckAchvForSkillButton(true);
        EXPECT_FALSE(button->interactable);
        mc->davoCooldown = false;
        mc->fnCalls->CheckAchvForSkillButton(true);
        EXPECT_TRUE(button->interactable);
    }
}

TEST_F(Skills, APressWithNoSkillLocksTheButtonForNinetySecondsAndDoesNothingElse) {
    mc->saveLoad->davoSkillButton->setActive(true);  // as a scene could show it
    // Only the jetpack moves the landing spots, so an unchanged position shows that no flight
    // began.
    const eng::Vec3 spots = mc->jumpPoints->position();
    press();
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(mc->davoCooldown);
    EXPECT_FALSE(mc->isFlying);
    EXPECT_FALSE(mc->isCamoflauged);
    EXPECT_FALSE(mc->isSlowmo);
    EXPECT_FALSE(mc->abilityRunning->activeSelf());
    EXPECT_EQ(mc->jumpPoints->position(), spots);
    // One frame takes 1/60 of 90 seconds, about 0.0002 of the fill, well inside the tolerance.
    EXPECT_NEAR(skillFill().fillAmount, 1.0f, 0.001f);
    // The run stands still meanwhile; the river must not catch the frog in 90 s.
    pm->moveEnviro = false;
    seconds(45.0);
    EXPECT_NEAR(skillFill().fillAmount, 0.5f, 0.001f);
    // 45 + 44.9 = 89.9 seconds, just short of the release; the 0.15 seconds after it carry the
    // time past 90.
    seconds(44.9);
    EXPECT_FALSE(button->interactable);
    seconds(0.15);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(mc->davoCooldown);
}

TEST_F(Skills, TheCooldownWaitsForTheSurfaceAndThePopupAndPausesUnderThePrompt) {
    struct Case {
        bool underwater;
        bool popup;
        float promptAlpha;
        bool counts;    // timeRemaining goes down
        bool releases;  // the button comes back once the time is up
    };
    // Being underwater or having the popup open holds back only the release, while the time still
    // runs down. The prompt stops the time itself from an alpha of 0.05 on, so 0.049 still counts.
    const Case cases[] = {
        {false, false, 0.0f, true, true},    {true, false, 0.0f, true, false},
        {false, true, 0.0f, true, false},    {false, false, 0.049f, true, true},
        {false, false, 0.05f, false, false}, {false, false, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.underwater << c.popup << c.promptAlpha);
        start(Skill::None, 0);
        mc->saveLoad->davoSkillButton->setActive(true);
        press();
        pm->moveEnviro = false;
        // Shortens the 90 seconds, so that one second of frames is enough to run it out.
        mc->timeRemaining = 0.5f;
        mc->isUnderwater = c.underwater;
        mc->buttonPopup->setActive(c.popup);
        holdPrompt(c.promptAlpha);
        seconds(1.0);
        EXPECT_EQ(mc->timeRemaining < 0.5f, c.counts);
        EXPECT_EQ(button->interactable, c.releases);
        EXPECT_EQ(mc->davoCooldown, !c.releases);
        // Surfaced, the popup away and the prompt gone, the button comes back.
        mc->isUnderwater = false;
        mc->buttonPopup->setActive(false);
        holdPrompt(0.0f);
        // In the rows the prompt paused, the whole 0.5 seconds are still to run, which fits into
        // this second.
        seconds(1.0);
        EXPECT_TRUE(button->interactable);
    }
}

TEST_F(Skills, SlowMotionHoldsTheRiverAtHalfSpeedAndCountsDownInOneDigitBelowTen) {
    start(Skill::Slowmo, 3);
    press();
    EXPECT_TRUE(mc->isSlowmo);
    // The controller's own factor is 0.2, while the river is held at 0.5; the two values are
    // separate.
    EXPECT_EQ(mc->slowmoSpeed, 0.2f);
    EXPECT_TRUE(mc->abilityRunning->activeSelf());
    EXPECT_EQ(mc->abilityRunning->getComponent<eng::Image>()->sprite, "ability_slowmo");
    // Something raises the river: the next frame puts it back, prompt or not.
    pm->speed = 3.0f;
    frames(1);
    // The tolerance allows for the little the river speeds up by itself within a frame.
    EXPECT_NEAR(pm->speed, 0.5f, 0.02f);
    holdPrompt(1.0f);
    const float held = mc->skillTimer;
    pm->speed = 4.0f;
    // Under the prompt the river is still held back while the skill's time stands still, so a long
    // prompt uses up none of the skill.
    seconds(2.0);
    EXPECT_NEAR(pm->speed, 0.5f, 0.02f);
    EXPECT_EQ(mc->skillTimer, held);  // paused while the prompt shows
    holdPrompt(0.0f);
    // The frame takes off about 0.017, so 10.28 is shown as 10.
    mc->skillTimer = 10.3f;
    frames(1);
    EXPECT_EQ(mc->abilityText->text, "10");
    mc->skillTimer = 9.9f;
    frames(1);
    EXPECT_EQ(mc->abilityText->text, "10");  // 9.88 rounds to 10, but in one digit's format
    mc->skillTimer = 9.0f;
    frames(1);
    EXPECT_EQ(mc->abilityText->text, "9");
    // About 8.98 seconds are left after the last frame, so nine more end the skill.
    seconds(9.0);
    EXPECT_FALSE(mc->isSlowmo);
    EXPECT_EQ(mc->slowmoSpeed, 1.0f);
    EXPECT_FALSE(mc->abilityRunning->activeSelf());
    // The river is free again.
    pm->speed = 3.0f;
    frames(1);
    EXPECT_GT(pm->speed, 2.9f);
}

TEST_F(Skills, CamouflageSwapsRerirsSkinForTwentySecondsWithATwoDigitCountdown) {
    start(Skill::Camouflage, 2);
    // Read before the press, as the end of the skill must bring back this very skin.
    const int worn = rerirSkin();
    press();
    EXPECT_TRUE(mc->isCamoflauged);
    EXPECT_EQ(mc->abilityText->text, "20");
    EXPECT_EQ(rerirSkin(), content::kRerirCamouflageSkin);
    // The saved body material has to change together with the skin on the model, both here and
    // when the skill ends.
    EXPECT_EQ(mc->saveLoad->rerirBodyMaterial, mc->camoRerir);
    EXPECT_TRUE(mc->abilityRunning->activeSelf());
    EXPECT_FALSE(button->interactable);
    pm->moveEnviro = false;
    seconds(11.0);
    // Nine seconds are left, padded to two digits, where slow motion would show a single 9.
    EXPECT_EQ(mc->abilityText->text, "09");
    holdPrompt(0.5f);  // paused while the prompt shows
    // These 30 seconds are longer than the whole skill and must not count. The skill's own time is
    // 11 + 8.9 = 19.9 seconds at the next check and 20.1 at the last one.
    seconds(30.0);
    EXPECT_TRUE(mc->isCamoflauged);
    holdPrompt(0.0f);
    seconds(8.9);
    EXPECT_TRUE(mc->isCamoflauged);
    seconds(0.2);
    EXPECT_FALSE(mc->isCamoflauged);
    EXPECT_EQ(rerirSkin(), worn);
    EXPECT_EQ(mc->saveLoad->rerirBodyMaterial, mc->normalRerir);
    EXPECT_FALSE(mc->abilityRunning->activeSelf());
}

TEST_F(Skills, CamouflageAndSlowMotionMakeEveryHopOffACrocodilesPadAHighJump) {
    struct Case {
        Skill skill;
        int frog;
        bool fire;
        bool dies;
    };
    // Having the skill is not enough: camouflage that was not fired does not save the frog, and
    // neither does an unused jetpack.
    const Case cases[] = {
        {Skill::Camouflage, 2, true, false},
        {Skill::Slowmo, 3, true, false},
        {Skill::Camouflage, 2, false, true},
        {Skill::Jetpack, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frog);
        start(c.skill, c.frog);
        if (c.fire)
            press();
        // A crocodile waits at the pad the frog leaves.
        Procedural_block& blk = *pm->generateItems[1];
        ID_0* pad = blk.gameObject()->getComponentInChildren<ID_0>(true);
        ASSERT_NE(pad, nullptr);
        // Stages the crocodile by hand in the three places the hop depends on: the pad's flag, the
        // controller's current pad and the crocodile set for it.
        pad->hasCroc = true;
        mc->currentLilyID = pad;
        mc->setCroc = blk.crocSpawn;
        // The second argument asks for an ordinary hop, so a frog that survives owes it to the
        // skill. No frame runs before the check: SetJump decides the death itself.
        mc->SetJump(mc->posVal, false);
        EXPECT_EQ(mc->died, c.dies);
    }
}

TEST_F(Skills, TheFreeRevivesFillEmptiesOverNinetySecondsAndTheButtonReturnsAfterAHundred) {
    mc->saveLoad->frogNum = 2;
    pm->moveEnviro = false;
    // The free revive was just used, as the prompt's payment leaves it.
    freeRevive().interactable = false;
    mc->rerirCooldown = true;
    // The cooldown is measured from this moment on the game's clock, so it has to be the present
    // time and not 0.
    mc->rerirTime = static_cast<float>(engine().time.time);
    holdPrompt(1.0f);  // this one runs whether the prompt shows or not
    seconds(45.0);
    // 45 of 90 seconds leave half the fill. The button waits longer than the fill does: it is
    // still locked at 99.9 seconds and free at 100.1.
    EXPECT_NEAR(freeFill().fillAmount, 0.5f, 0.001f);
    seconds(45.0);
    EXPECT_NEAR(freeFill().fillAmount, 0.0f, 0.001f);
    seconds(9.9);
    EXPECT_FALSE(freeRevive().interactable);
    EXPECT_TRUE(mc->rerirCooldown);
    seconds(0.2);
    EXPECT_TRUE(freeRevive().interactable);
    EXPECT_FALSE(mc->rerirCooldown);
    EXPECT_FALSE(mc->abilityRunning->activeSelf());  // no skill runs
}

TEST_F(Skills, TheFreeRevivesCooldownUsedOnThePromptHidesItsLabelsUntilItReturns) {
    start(Skill::None, 2);
    // Finds the first lane with neither the pad nor a whirlpool, so the hop ends in the water.
    // With posVal 0 and hasRing 1 it picks lane 2.
    int lane = 0;
    while (lane == mc->posVal || lane == mc->hasRing) ++lane;
    mc->SetJump(lane, false);
    seconds(1.5);
    ASSERT_EQ(prompt().alpha, 1.0f);
    // The click goes through the real payment path, which starts the cooldown, unlike the tests
    // that set its fields by hand.
    engine().queueClick(freeRevive());
    frames(1);
    ASSERT_FALSE(mc->died);
    eng::GameObject* caption = mc->saveLoad->rerirSkillButton->find("RerirFree");
    EXPECT_FALSE(caption->activeSelf());
    // The tolerance covers the frames since the click, each of which empties the fill by about
    // 0.0002.
    EXPECT_NEAR(freeFill().fillAmount, 1.0f, 0.02f);
    pm->moveEnviro = false;
    seconds(100.1);
    EXPECT_TRUE(caption->activeSelf());
    EXPECT_TRUE(freeRevive().interactable);
}

TEST_F(Skills, ARestartDuringTheFreeRevivesCooldownStopsItWithoutReleasingTheButton) {
    mc->saveLoad->frogNum = 2;
    mc->saveLoad->davoSkillButton->setActive(true);
    press();  // the skill button cools down as well
    freeRevive().interactable = false;
    mc->rerirCooldown = true;
    mc->rerirTime = static_cast<float>(engine().time.time);
    freeFill().fillAmount = 1.0f;
    // Clears both cooldowns at once but unlocks only the skill button. The free revive's button is
    // left as it was.
    mc->ResetFrogTimer();
    EXPECT_FALSE(mc->rerirCooldown);
    EXPECT_EQ(mc->rerirTime, 0.0f);
    EXPECT_EQ(freeFill().fillAmount, 0.0f);
    EXPECT_EQ(skillFill().fillAmount, 0.0f);
    EXPECT_FALSE(mc->davoCooldown);
    EXPECT_TRUE(button->interactable);
    pm->moveEnviro = false;
    // Longer than the full 100 seconds, so a cooldown that was still running would have released
    // the button by now.
    seconds(101.0);
    EXPECT_FALSE(freeRevive().interactable);
}

TEST_F(Skills, ARestartInTheMiddleOfASkillEndsItAndFreesTheButton) {
    struct Case {
        Skill skill;
        int frog;
    };
    for (const Case& c : {Case{Skill::Camouflage, 2}, Case{Skill::Slowmo, 3}}) {
        SCOPED_TRACE(c.frog);
        start(c.skill, c.frog);
        // Slow motion never touches the skin, so for that row the later comparison only shows that
        // the reset leaves it alone.
        const int worn = rerirSkin();
        press();
        seconds(3.0);
        // Either flag will do, since each row fires just one skill; without it the checks after
        // the reset would prove nothing.
        ASSERT_TRUE(mc->isCamoflauged || mc->isSlowmo);
        mc->fnCalls->ResetEnviro(pm->environment);
        frames(1);
        EXPECT_FALSE(mc->isCamoflauged);
        EXPECT_FALSE(mc->isSlowmo);
        EXPECT_EQ(mc->slowmoSpeed, 1.0f);
        EXPECT_EQ(rerirSkin(), worn);
        EXPECT_FALSE(mc->abilityRunning->activeSelf());
        EXPECT_FALSE(mc->davoCooldown);
        EXPECT_TRUE(button->interactable);
        // The river is its own again.
        pm->speed = 3.0f;
        frames(1);
        EXPECT_GT(pm->speed, 2.9f);
    }
}

// ---------------------------------------------------------------- the jetpack

class Jetpack : public Skills {
  protected:
    // Calls the scene's SetUp directly and skips that of Skills, which would start a run without a
    // skill first.
    void SetUp() override {
        MainSceneTest::SetUp();
        start(Skill::Jetpack, 1);
    }
    eng::Animator& jetpackAnim() {
        return *mc->saveLoad->physcialAccessories[5]->getComponent<eng::Animator>();
    }
};

TEST_F(Jetpack, LiftsOffFliesAndLandsOnAPadAndClearsFlyingLater) {
    // Both places are noted before the press, because the lift-off moves the frog and the landing
    // spots.
    const eng::Vec3 frog = mc->player->position();
    const float spotsZ = mc->jumpPoints->position().z;
    press();
    EXPECT_TRUE(mc->isFlying);
    // isFlying without setJetpack means the lift-off; with both set the frog is in the flight
    // proper.
    EXPECT_FALSE(mc->setJetpack);
    // The frog leaves its pad for the controller's object, so the pad no longer carries it along.
    EXPECT_EQ(mc->player->parent(), mc->gameObject());
    EXPECT_EQ(mc->anim->currentStateName(), "Jump_Fly");
    EXPECT_NEAR(mc->anim->normalizedTime(), 0.1f, 0.05f);
    EXPECT_EQ(jetpackAnim().currentStateName(), "jetpack_open");
    EXPECT_FALSE(mc->saveLoad->controlType->gameObject()->activeSelf());
    EXPECT_FALSE(fgB->controlBtns[0]->interactable);  // no hop from the air
    EXPECT_NEAR(mc->jumpPoints->position().z, spotsZ + 25.0f, 1e-4f);
    EXPECT_EQ(mc->abilityText->text, "");
    EXPECT_FALSE(mc->abilityRunning->activeSelf());
    // The lift-off climbs at 5 units a second to 0.75 up and 0.75 ahead: about 0.21 s.
    frames(1);
    const float firstStep = glm::distance(mc->player->position(), frog);
    // At 5 units a second and 60 frames a second, one frame covers 5/60, about 0.083 units.
    EXPECT_NEAR(firstStep, 5.0f / 60.0f, 1e-3f);
    int liftFrames = 1;
    // The frame limit makes a lift-off that never finishes fail the next check instead of hanging
    // the test.
    while (!mc->setJetpack && liftFrames < 60) {
        frames(1);
        ++liftFrames;
    }
    ASSERT_TRUE(mc->setJetpack);
    EXPECT_TRUE(mc->isMoving);
    // The way is sqrt(0.75² + 0.75²), about 1.06 units; at 5 units a second that is 0.212 seconds,
    // or 12.7 frames, so the 13th completes it.
    EXPECT_NEAR(liftFrames, 13, 1);
    const eng::Vec3 up = mc->player->position() - frog;
    EXPECT_NEAR(up.y, 0.75f, 0.05f);
    EXPECT_NEAR(up.z, 0.75f, 0.05f);
    EXPECT_NEAR(mc->movePt->position().z, mc->player->position().z + 0.5f, 1e-3f);
    // 0.55 s into the flight the engine loops.
    seconds(0.6);
    EXPECT_TRUE(mc->frogFx->isPlaying());
    EXPECT_TRUE(mc->frogFx->loop);
    EXPECT_EQ(mc->frogFx->clip, mc->clips[24]);
    // The flight ends once the camera is within 6 of the landing spots; the frog lands on a pad.
    int flight = 0;
    // Gives the flight at most 60 seconds. The loop after it goes on with the same counter up to
    // 70 seconds, which leaves at least ten for the landing.
    while (mc->setJetpack && flight < 60 * 60) {
        frames(1);
        ++flight;
    }
    ASSERT_FALSE(mc->setJetpack);
    EXPECT_FALSE(mc->died);
    while (jetpackAnim().currentStateName() != "jetpack_close" && flight < 70 * 60) {
        frames(1);
        ++flight;
    }
    // isFlying outlasts the landing. It is still set 0.85 seconds after the jetpack begins to
    // close and is gone by 0.95, so code that asks for isFlying sees the frog as flying for a
    // while on the pad.
    const double landed = engine().time.time;
    EXPECT_EQ(jetpackAnim().currentStateName(), "jetpack_close");
    EXPECT_FALSE(mc->frogFx->loop);
    EXPECT_TRUE(mc->saveLoad->controlType->gameObject()->activeSelf());
    EXPECT_TRUE(mc->isFlying);
    seconds(0.85);
    EXPECT_TRUE(mc->isFlying);
    seconds(0.1);
    EXPECT_FALSE(mc->isFlying);
    EXPECT_LT(engine().time.time - landed, 1.0);
    EXPECT_FALSE(mc->died);
    EXPECT_GE(mc->scoreVal, 25);
    // Down on a pad the lane buttons are back, and the next hop lands.
    EXPECT_TRUE(fgB->controlBtns[1]->interactable);
    const int score = mc->scoreVal;
    seconds(0.3);
    mc->SetJump(mc->posVal, false);
    seconds(1.0);
    EXPECT_EQ(mc->scoreVal, score + 1);
    // The frog's parent belongs to a block again, so it sits on a pad and no longer hangs from the
    // controller.
    EXPECT_NE(mc->player->parent()->getComponentInParent<Procedural_block>(), nullptr);
    // Landing does not end the cooldown; the button stays locked although the skill is over.
    EXPECT_TRUE(mc->davoCooldown);
}

TEST_F(Jetpack, TheLiftOffSendsAWaitingPadCrocodileBack) {
    Procedural_block& blk = *pm->generateItems[1];
    ID_0* pad = blk.gameObject()->getComponentInChildren<ID_0>(true);
    pad->hasCroc = true;
    mc->currentLilyID = pad;
    mc->setCroc = blk.crocSpawn;
    // Started here so that the last check can tell a stopped animation from one that never played.
    blk.crocSpawn->pD->play();
    press();
    EXPECT_EQ(mc->setCroc, nullptr);
    EXPECT_EQ(mc->currentLilyID, nullptr);
    EXPECT_FALSE(pad->hasCroc);
    EXPECT_FALSE(blk.crocSpawn->pD->isPlaying());
}

TEST_F(Jetpack, PressesTheFrogCannotUseFireNothing) {
    struct Case {
        const char* what;
        void (*stage)(MainControl&, eng::Button&);
        bool coolsDown;
    };
    // None of these presses may start the cooldown either, or a refused press would cost the
    // player the skill.
    const Case cases[] = {
        {"locked", [](MainControl&, eng::Button& b) { b.interactable = false; }, false},
        {"diving", [](MainControl& m, eng::Button&) { m.setUnderwater = true; }, false},
        {"dead", [](MainControl& m, eng::Button&) { m.died = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(Skill::Jetpack, 1);
        const float spotsZ = mc->jumpPoints->position().z;
        c.stage(*mc, *button);
        // Called directly and not as a click, so the refusal has to come from ApplySkillAbility
        // itself and not from the button's lock.
        button->gameObject()->getComponent<FunctionCalls>()->ApplySkillAbility(button);
        frames(1);
        EXPECT_FALSE(mc->isFlying);
        EXPECT_EQ(mc->davoCooldown, c.coolsDown);
        EXPECT_EQ(mc->jumpPoints->position().z, spotsZ);
    }
}

TEST_F(Jetpack, TwoPressesInOneFrameLiftOffOnce) {
    const float spotsZ = mc->jumpPoints->position().z;
    engine().queueClick(*button);
    engine().queueClick(*button);
    frames(1);
    EXPECT_TRUE(mc->isFlying);
    // A second lift-off would have moved the spots by 50.
    EXPECT_NEAR(mc->jumpPoints->position().z, spotsZ + 25.0f, 1e-4f);
}

TEST_F(Jetpack, ADiveLocksTheButtonAndSurfacingGivesItBack) {
    mc->setUnderwater = true;
    mc->fnCalls->CheckAchvForSkillButton(false);  // the dive's set-up
    EXPECT_FALSE(button->interactable);
    // The lock has to last while the dive goes on, although no cooldown is running that would
    // explain it.
    frames(5);
    EXPECT_FALSE(button->interactable);
    mc->setUnderwater = false;  // the bubble wall brought the frog up
    frames(1);
    // One frame is enough: no skill was fired, so no cooldown is owed.
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(mc->davoCooldown);
}

TEST_F(Jetpack, ADeathDuringTheLiftOffLeavesNoFrogInTheAir) {
    press();
    // Three of the roughly 13 frames of the lift-off, so the frog dies before the flight proper
    // begins.
    frames(3);
    ASSERT_TRUE(mc->isFlying);
    ASSERT_FALSE(mc->setJetpack);
    mc->Died(false);
    // Long enough for the rest of the lift-off, about 0.17 seconds, so one that went on after the
    // death would have set setJetpack by now.
    seconds(0.5);
    EXPECT_FALSE(mc->isFlying);
    EXPECT_FALSE(mc->setJetpack);
    EXPECT_FALSE(mc->frogFx->loop);
}

TEST_F(Jetpack, ADeathInFlightThenAReviveLandsTheFrogAndThePlayGoesOn) {
    press();
    // One second is well past the 0.21 seconds of the lift-off, so the death falls into the flight
    // itself.
    seconds(1.0);
    ASSERT_TRUE(mc->setJetpack);
    mc->Died(false);
    seconds(1.5);
    ASSERT_GE(prompt().alpha, 1.0f);
    // Calls the revive directly, past the payment. It has to end the flight as well as the death,
    // since the frog died away from a pad.
    mc->fnCalls->ResetFrogOnCurrentLilly();
    seconds(3.0);
    EXPECT_FALSE(mc->setJetpack);
    EXPECT_FALSE(mc->isFlying);
    EXPECT_FALSE(mc->died);
    const int score = mc->scoreVal;
    mc->SetJump(mc->posVal, false);
    seconds(1.0);
    EXPECT_EQ(mc->scoreVal, score + 1);
}

TEST_F(Jetpack, ARestartMidFlightPutsTheFrogBackOnItsFirstPad) {
    press();
    seconds(1.0);
    ASSERT_TRUE(mc->setJetpack);
    // Ends the flight at once, with no landing, and clears the cooldown, which a normal landing
    // leaves running.
    mc->fnCalls->ResetEnviro(pm->environment);
    frames(1);
    EXPECT_FALSE(mc->setJetpack);
    EXPECT_FALSE(mc->isFlying);
    EXPECT_FALSE(mc->davoCooldown);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(mc->frogFx->isPlaying());
    EXPECT_TRUE(mc->saveLoad->controlType->gameObject()->activeSelf());
    EXPECT_EQ(mc->player->parent(), mc->firstLily);
    // The new run plays on: the first hop lands.
    seconds(1.0);
    mc->SetJump(mc->posVal, false);
    seconds(1.0);
    // The score began again at zero, so the first landing of the new run makes it 1.
    EXPECT_EQ(mc->scoreVal, 1);
}

}  // namespace
}  // namespace lily::testing
