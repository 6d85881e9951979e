/*
 * Ends a run in a fall and checks what the death prompt's controls put back: score, river blocks,
 * camera, detector, crocodile timelines and swim totals. Some tests queue a click on the real
 * button and let the next frame run its whole chain of calls; others call a single FunctionCalls
 * method on a button's component. Part of a reset happens later, through delayed calls and
 * routines, so the number of frames or seconds between two checks matters.
 */
#include <gtest/gtest.h>

#include "run/function_calls.h"
#include "startup/variable_manager.h"
#include "support/main_scene_fixture.h"
#include "world/player_death.h"

namespace lily::testing {
namespace {

// A run that has ended in a fall, with the prompt fully shown.
class Reset : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        settlePool();
        app::startRun(engine());
        hopAndDie();
    }
    // Hops once in the frog's own lane, then into a lane that is neither that one nor hasRing.
    // With posVal 1 and hasRing 0 the search passes 0 and 1 and ends at 2; two excluded lanes can
    // never push it beyond 2. The first hop matters for the restart test: the same hop scores 1 at
    // the end of the way-home test, so a score of 0 after a restart shows a real reset.
    void hopAndDie() {
        seconds(0.3);
        mc->SetJump(mc->posVal, false);
        seconds(0.8);
        int lane = 0;
        while (lane == mc->posVal || lane == mc->hasRing) ++lane;
        mc->SetJump(lane, false);
        seconds(1.5);
        ASSERT_TRUE(mc->died);
    }
    eng::Button& button(const char* name) {
        return *scene->find(std::string("UI/DeathPrompt/") + name)->getComponent<eng::Button>();
    }
    FunctionCalls& calls(const char* name) {
        return *button(name).gameObject()->getComponent<FunctionCalls>();
    }
};

TEST_F(Reset, RestartLaysTheRiverOutAgainAndBringsTheBlocksBackOnePerStep) {
    engine().queueClick(button("Restart"));
    frames(1);  // the click arrives and the reset runs, before this frame's routines
    EXPECT_FALSE(mc->died);
    EXPECT_EQ(mc->scoreVal, 0);
    EXPECT_EQ(mc->lilyScore->text, "0");
    EXPECT_EQ(mc->player->parent(), mc->firstLily);
    EXPECT_TRUE(pm->moveEnviro);
    // Blocks lie 5 apart from 2.5 on, so block 3 is at 17.5. It is also the first one with
    // generateLilly set; blocks 0 to 2 have it off.
    for (std::size_t i = 0; i < pm->generateItems.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(pm->generateItems[i]->gameObject()->localPosition().z,
                        2.5f + 5.0f * static_cast<float>(i));
        EXPECT_EQ(pm->generateItems[i]->generateLilly, i > 2);
    }
    EXPECT_EQ(pm->blockPos, pm->blockPosFixed);
    // Block i comes back 0.01 (i + 1) s after the reset, one a frame; block 0 without a new
    // layout, every other one laid afresh.
    std::vector<int> relaysBefore;
    // Counted after the reset, so the differences below show only the layouts made while the
    // blocks come back.
    for (Procedural_block* b : pm->generateItems) relaysBefore.push_back(b->relays);
    std::size_t activeBefore = 0;
    for (Procedural_block* b : pm->generateItems)
        activeBefore += b->gameObject()->activeSelf() ? 1 : 0;
    // Block 0 is due after 0.01 s, less than a frame of 1/60 s, so it may or may not be back
    // already.
    EXPECT_LE(activeBefore, 1u);
    frames(static_cast<int>(pm->generateItems.size()) + 1);
    for (std::size_t i = 0; i < pm->generateItems.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pm->generateItems[i]->gameObject()->activeSelf());
        EXPECT_EQ(pm->generateItems[i]->relays - relaysBefore[i], i == 0 ? 0 : 1);
    }
}

TEST_F(Reset, ASecondResetWithinTheWindowDoesNotDoubleTheDetector) {
    // The delayed call is pending on this shared component, whichever button's component started
    // the reset. That is how a second control can find the first one's call.
    FunctionCalls& hub = *mc->fnCalls;
    calls("Restart").ResetEnviro(pm->gameObject());
    EXPECT_FALSE(pm->lilyFloatZone->enabled);
    EXPECT_TRUE(hub.isInvoking("ResetDetector"));
    seconds(0.2);
    // From another control, 0.2 s later: the pending call stays the one due at 0.3 s.
    calls("Home").ResetEnvAll(pm, pm->gameObject());
    // This ends one frame past 0.3 s from the first reset. Had the second reset started the delay
    // again, the call would be due at 0.5 s and the zone would still be off.
    seconds(0.1 + 1.0 / 60.0);
    EXPECT_TRUE(pm->lilyFloatZone->enabled);
    EXPECT_FALSE(hub.isInvoking("ResetDetector"));
    // Both resets reset the crocodiles: "Restarted" clears the flag 0.1 s after the last.
    mc->restarted = true;
    calls("Restart").ResetCrocPlayables(pm->gameObject());
    // The two waits bracket the 0.1 s delay: 0.05 s is before it, 0.11 s in all is past it.
    seconds(0.05);
    EXPECT_TRUE(mc->restarted);
    seconds(0.06);
    EXPECT_FALSE(mc->restarted);
}

TEST_F(Reset, CrocodileTimelinesAreCollectedOnceAndSwimTotalsGrowForDavoAndORerirOnly) {
    // Emptied so that the next call has to collect the timelines itself. The call after that finds
    // the list filled and must not add them again.
    pm->crocDirectors.clear();
    calls("Restart").ResetCrocPlayables(pm->gameObject());
    const std::size_t found = pm->crocDirectors.size();
    EXPECT_EQ(found, pm->generateItems.size());  // one surface crocodile per block
    calls("Restart").ResetCrocPlayables(pm->gameObject());
    EXPECT_EQ(pm->crocDirectors.size(), found);

    struct Case {
        int frog;
        float davo, oRerir;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 12.5f, 0}, Case{2, 0, 0}, Case{3, 0, 12.5f}}) {
        SCOPED_TRACE(c.frog);
        mc->saveLoad->frogNum = c.frog;
        // The scene carries over from case to case, so both totals start from 0 each time. For
        // frog 1 the first reset gives 12.5; a second one that counted the stretch again would
        // give 25.
        mc->forwardDistDavo = mc->forwardDistORerir = 0.0f;
        mc->forwardDist = 12.5f;
        calls("Restart").ResetEnvAll(pm, pm->gameObject());
        // The stretch counts once: a second reset without a swim adds nothing.
        calls("Restart").ResetEnvAll(pm, pm->gameObject());
        EXPECT_FLOAT_EQ(mc->forwardDistDavo, c.davo);
        EXPECT_FLOAT_EQ(mc->forwardDistORerir, c.oRerir);
    }
}

TEST_F(Reset, TheWayHomeShowsTheMenuAndTheNextStartCountsDown) {
    engine().queueClick(button("Home"));
    frames(1);
    EXPECT_FALSE(mc->fnCalls->varManager->enableCinematics);
    EXPECT_FALSE(fgB->initialStart);
    EXPECT_FALSE(mc->controlHolder->activeSelf());
    EXPECT_FALSE(mc->mainCam->activeSelf());
    EXPECT_TRUE(fgB->intro->activeSelf());
    EXPECT_FALSE(pm->moveEnviro);
    EXPECT_FALSE(mc->died);
    EXPECT_FALSE(mc->lilyScore->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(mc->fnCalls->varManager->mainCamHolder->localPosition().z, 24.11376f);
    eng::Button& play = *mc->fnCalls->varManager->playBtn;
    // The play button is checked only after this wait, since a click needs a button that accepts
    // the pointer.
    seconds(0.6);
    ASSERT_TRUE(play.acceptsPointer());
    EXPECT_EQ(mc->saveLoad->animA->currentStateName(), "mainMenuIdle");
    // Play again: no cinematic, the countdown from the closing section, and a run.
    engine().queueClick(play);
    frames(2);
    EXPECT_TRUE(fgB->isRoutineRunning("CountDownTime"));
    EXPECT_GE(fgB->introPD->time(), FunctionCalls::kIntroLaterStart);
    seconds(4.1);
    EXPECT_TRUE(pm->moveEnviro);
    EXPECT_TRUE(fgB->initialStart);
    EXPECT_TRUE(mc->mainCam->activeSelf());
    seconds(0.3);
    mc->SetJump(mc->posVal, false);
    seconds(0.8);
    // A score of exactly 1 also shows that the way home cleared the old one.
    EXPECT_EQ(mc->scoreVal, 1);
}

TEST_F(Reset, ResetMainCamPutsTheObjectAtItsRestAndLocksTheLaneButtons) {
    // Any object will do, since the method moves the one it is given. The score text takes the
    // camera's place here and ends at the same z as the camera holder after the way home.
    eng::GameObject& o = *scene->find("UI/DeathPrompt/Score");
    calls("Restart").ResetMainCam(&o);
    EXPECT_TRUE(eng::approxEqual(o.localPosition(), {0.6749701f, 1.6566f, 24.11376f}));
    for (eng::Button* b : fgB->controlBtns) EXPECT_FALSE(b->interactable);
}

}  // namespace
}  // namespace lily::testing
