/*
 * Checks the manager that keeps the river running: it restarts the block pool, moves the camera
 * rig at a changing speed, takes blocks from the back to the front, and handles the prompt, the
 * underwater crocodiles and the whirlpool fade. Most tests first let the pool settle, then set a
 * few fields and step a known number of frames, so that per-frame steps can be worked out at 60
 * frames a second. Long runs push frogCamDist far down to keep the death check from ending them.
 * The last tests cover the lane probes and the pad markers, which share the pads and the game
 * state with the pool.
 */
#include <gtest/gtest.h>

#include "support/main_scene_fixture.h"
#include "world/id_0.h"
#include "world/position_choice.h"

namespace lily::testing {
namespace {

using RiverScroller = MainSceneTest;
using content::scene_values::kBlockCount;

TEST_F(RiverScroller, PoolRestartsOneBlockPerStepAndKeepsBlockZeroAsLaid) {
    // Before 0.15 s: untouched. Then every block goes off and comes back one per frame.
    seconds(0.1);
    for (Procedural_block* b : pm->generateItems) EXPECT_TRUE(b->gameObject()->activeSelf());
    // The guard limits the wait to about a second, so a restart that never comes fails the checks
    // below instead of hanging the test.
    int guard = 0;
    while (pm->generateItems[0]->gameObject()->activeSelf() && guard++ < 60) frames(1);
    for (Procedural_block* b : pm->generateItems) EXPECT_FALSE(b->gameObject()->activeSelf());
    for (int step = 0; step < kBlockCount; ++step) {
        frames(1);
        for (int j = 0; j < kBlockCount; ++j) {
            // After step 2, for instance, blocks 0 to 2 are on and the rest are still off, so no
            // frame has to bring back the whole pool.
            EXPECT_EQ(pm->generateItems[j]->gameObject()->activeSelf(), j <= step)
                << "step " << step << " block " << j;
        }
    }
    // Block 0 returns without a re-lay, which keeps its pads where the scene put them for the
    // first hop; the others are each laid once.
    EXPECT_EQ(pm->generateItems[0]->relays, 0);
    for (int j = 1; j < kBlockCount; ++j) EXPECT_EQ(pm->generateItems[j]->relays, 1);
    // The routine gets a little time to finish after it has switched on the last block.
    frames(2);
    EXPECT_FALSE(pm->isRoutineRunning("SetEnvActive"));
}

TEST_F(RiverScroller, SpeedCreepsFromHalfToFiveInFortyFiveSeconds) {
    settlePool();
    // 4.5 units in 45 s is a creep of 0.1 per second, or 0.1 / 60 per frame.
    pm->speed = 0.5f;
    pm->speedUpTo = 5.0f;
    pm->moveEnviro = true;
    mc->frogCamDist = -1e6f;  // the camera never catches the frog in this long run
    seconds(44.9);
    // The two checks at 44.9 s and 45.1 s bracket the arrival, which shows the rate as well as the
    // end value.
    EXPECT_LT(pm->speed, 5.0f);
    seconds(0.2);
    EXPECT_GE(pm->speed, 5.0f - 1e-4f);
    // At most one creep step above the target, and then it stays.
    float top = pm->speed;
    EXPECT_LE(top, 5.0f + 0.1f / 60.0f + 1e-4f);
    seconds(2.0);
    EXPECT_FLOAT_EQ(pm->speed, top);
}

TEST_F(RiverScroller, SetSpeedToSlowsDownOnlyWhenBelowTheSpeed) {
    struct Case {
        float target;
        bool slows;
    };
    for (Case c : {Case{6.0f, false}, Case{2.5f, false}, Case{1.0f, true}}) {
        // Starts each target from a fresh scene, so a slow-down left running by one case cannot
        // change the speed in the next.
        reset();
        settlePool();
        pm->speed = 3.0f;
        pm->moveEnviro = false;  // no creep: only the slow-down moves the speed
        pm->SetSpeedTo(c.target);
        EXPECT_FLOAT_EQ(pm->speedUpTo, c.target);
        EXPECT_EQ(pm->isRoutineRunning("SlowDown"), c.target < 3.0f);
        // The flag picks the case that is followed to its end. Target 2.5 also lies below 3 and
        // starts the routine, as checked above, but only target 1 is timed.
        if (!c.slows)
            continue;
        frames(1);
        EXPECT_NEAR(pm->speed, 3.0f - 0.8f / 60.0f, 1e-5f);
        seconds(2.5);  // 2 units at 0.8 per second
        EXPECT_LE(pm->speed, c.target);
        // The routine stops on the first frame at or below the target, so the overshoot stays
        // under one step of 0.8 / 60, about 0.013.
        EXPECT_GT(pm->speed, c.target - 0.8f / 60.0f - 1e-5f);
        EXPECT_FALSE(pm->isRoutineRunning("SlowDown"));
    }
}

TEST_F(RiverScroller, RecycledBlocksJoinTheFrontFiveUnitsApartInOrder) {
    settlePool();
    float front = pm->blockPos.z;
    // blockPos is the place of the last block: blocks stand 5 apart from 2.5 on, so ten of them
    // would end at 5 * 9 + 2.5 = 47.5.
    EXPECT_FLOAT_EQ(front, 5.0f * (kBlockCount - 1) + 2.5f);
    app::startRun(engine());
    mc->frogCamDist = -1e6f;  // the frog may fall behind: this test watches the river only
    std::vector<float> seen;
    std::vector<int> order;
    std::vector<int> relaysAtStart;
    // The pool start has already raised these counts, so only a rise above them marks a block as
    // recycled.
    for (Procedural_block* b : pm->generateItems) relaysAtStart.push_back(b->relays);
    // Ends after four recycled blocks, or after 20 s if the river does not move.
    for (int f = 0; f < 60 * 20 && order.size() < 4; ++f) {
        frames(1);
        for (int j = 0; j < kBlockCount; ++j) {
            Procedural_block* b = pm->generateItems[j];
            // Each block is noted once, in the frame of its re-lay, while its position is still
            // the one it was given.
            if (b->relays > relaysAtStart[j] &&
                std::find(order.begin(), order.end(), j) == order.end()) {
                order.push_back(j);
                seen.push_back(b->gameObject()->localPosition().z);
                EXPECT_TRUE(b->generateLilly);
            }
        }
    }
    ASSERT_EQ(order.size(), 4u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], static_cast<int>(i)) << "blocks leave the back in pool order";
        EXPECT_FLOAT_EQ(seen[i], front + 5.0f * static_cast<float>(i + 1));
    }
}

// The new place comes from the manager's front position, which moves on by 5 with each call, and
// not from where the block was.
TEST_F(RiverScroller, GenerateBlockIgnoresTheFormerPosition) {
    settlePool();
    float front = pm->blockPos.z;
    Procedural_block& a = *pm->generateItems[5];
    Procedural_block& b = *pm->generateItems[2];
    // Far back and off the centre line on purpose: anything carried over from here would show in z
    // or x.
    a.gameObject()->setLocalPosition({3.0f, 1.0f, -100.0f});
    pm->GenerateBlock(a);
    pm->GenerateBlock(b);
    EXPECT_FLOAT_EQ(a.gameObject()->localPosition().z, front + 5.0f);
    EXPECT_FLOAT_EQ(b.gameObject()->localPosition().z, front + 10.0f);
    EXPECT_FLOAT_EQ(a.gameObject()->localPosition().x, 0.0f);
}

TEST_F(RiverScroller, ReviveRecyclingAppendsAfterTheFrontAndTheNextBlockFollows) {
    settlePool();
    // The caller passes the front and the block's rank, so the place is 47.5 + 5 * rank: 52.5,
    // 57.5 and 62.5.
    for (int i = 0; i < 3; ++i) pm->GenerateBlockOnReset(*pm->generateItems[i], 47.5f, i + 1);
    EXPECT_FLOAT_EQ(pm->generateItems[0]->gameObject()->localPosition().z, 52.5f);
    EXPECT_FLOAT_EQ(pm->generateItems[1]->gameObject()->localPosition().z, 57.5f);
    EXPECT_FLOAT_EQ(pm->generateItems[2]->gameObject()->localPosition().z, 62.5f);
    // An ordinary recycle must continue from there. Had the revive calls not moved the stored
    // front, this block would land on top of the first one.
    pm->GenerateBlock(*pm->generateItems[3]);
    EXPECT_FLOAT_EQ(pm->generateItems[3]->gameObject()->localPosition().z, 67.5f);
}

TEST_F(RiverScroller, SceneryChunkMovesItsParentBy514) {
    settlePool();
    eng::GameObject* chunk = scene->find("World/Environment/Scenery/Chunk_0");
    eng::GameObject* loop = chunk->find("Loop");
    float before = chunk->position().z;
    eng::Vec3 loopLocal = loop->localPosition();
    // Bring the rig so that the spawn trigger meets the chunk's loop marker.
    eng::Vec3 rig = pm->mainCam->position();
    // The trigger rides at a fixed distance from the rig, so subtracting that distance puts it
    // right on the marker.
    rig.z = loop->position().z - content::scene_values::kSpawnTriggerZ;
    pm->mainCam->setPosition(rig);
    mc->frogCamDist = -1e6f;  // no death check: this test watches the river only
    // One frame lets the overlap be noticed; the chunk is then 514 units away and out of the
    // trigger's reach.
    frames(1);
    EXPECT_FLOAT_EQ(chunk->position().z, before + 514.0f);
    // The marker is a child of the chunk and must travel with it rather than be moved itself.
    EXPECT_EQ(loop->localPosition(), loopLocal);
}

TEST_F(RiverScroller, StartAreaHidesOnceThePastFortyFive) {
    settlePool();
    mc->frogCamDist = -1e6f;  // no death check: this test watches the river only
    pm->moveEnviro = true;
    eng::Vec3 rig = pm->mainCam->position();
    // Just short of the limit: at speed 1 a single frame adds 1 / 60, about 0.017, and takes the
    // rig to roughly 45.007.
    rig.z = 44.99f;
    pm->mainCam->setPosition(rig);
    pm->speed = 0.0f;
    pm->speedUpTo = -1.0f;  // no creep: the rig stands
    frames(1);
    EXPECT_TRUE(pm->baseEnvComp->activeSelf());
    pm->speed = 1.0f;
    frames(1);
    EXPECT_FALSE(pm->baseEnvComp->activeSelf());
    // The flag is true while the area is hidden, so it must not be read as the object's active
    // state.
    EXPECT_TRUE(pm->baseActive);
}

TEST_F(RiverScroller, PromptUserOpensOnlyWhileHidden) {
    settlePool();
    mc->controlHolder->setActive(true);  // the lane buttons of a run under way
    auto* group = pm->uiAnim->gameObject()->getComponent<eng::CanvasGroup>();
    // Any alpha above 0 means that the panel is still to be seen, so the request must leave the
    // river and the buttons alone.
    group->alpha = 0.5f;
    pm->moveEnviro = true;
    pm->PromptUser();
    EXPECT_TRUE(pm->moveEnviro);
    EXPECT_TRUE(mc->controlHolder->activeSelf());
    EXPECT_FALSE(pm->isInvoking("Prompt"));
    group->alpha = 0.0f;
    pm->PromptUser();
    pm->PromptUser();  // two requests in one frame still open one prompt
    // The river and the buttons stop in the call itself, while the panel follows only after a
    // delay of between 0.2 and 0.3 s.
    EXPECT_FALSE(pm->moveEnviro);
    EXPECT_FALSE(mc->controlHolder->activeSelf());
    seconds(0.2);
    EXPECT_EQ(pm->uiAnim->currentStateName(), "Hidden");
    seconds(0.1);
    EXPECT_EQ(pm->uiAnim->currentStateName(), "UI_bounceIn");
    // No call may be left waiting, or the second request would open the prompt again.
    EXPECT_FALSE(pm->isInvoking("Prompt"));
}

TEST_F(RiverScroller, PromptUnderwaterPutsEveryCrocodileAway) {
    settlePool();
    for (CrocUnderwater* c : pm->crcUndwtr) c->gameObject()->setActive(true);
    mc->setUnderwater = true;
    pm->PromptUser();
    // Long enough for the delayed prompt to open, as the test before shows.
    seconds(0.3);
    for (CrocUnderwater* c : pm->crcUndwtr) EXPECT_FALSE(c->gameObject()->activeSelf());
}

TEST_F(RiverScroller, ResetCrocOnTriggerFreesOnlyTheLowestInactiveSlot) {
    seconds(1.0);  // the crocodiles' wake-up has passed: all inactive
    // Slot 0 is free already, so the first call has to pass over it and free slot 1, the lowest
    // one in use with an inactive crocodile.
    mc->crocsUnderwaterSet = {false, true, true, true};
    // An active crocodile is still swimming, and its slot must stay taken so that it is not handed
    // out twice.
    pm->crcUndwtr[3]->gameObject()->setActive(true);
    pm->ResetCrocOnTrigger();
    EXPECT_EQ(mc->crocsUnderwaterSet, (std::vector<bool>{false, false, true, true}));
    pm->ResetCrocOnTrigger();
    EXPECT_EQ(mc->crocsUnderwaterSet, (std::vector<bool>{false, false, false, true}));
    pm->ResetCrocOnTrigger();  // index 3 is active: nothing to free
    EXPECT_EQ(mc->crocsUnderwaterSet, (std::vector<bool>{false, false, false, true}));
}

TEST_F(RiverScroller, WhirlpoolFadeFromTwoTakesEightSteps) {
    settlePool();
    for (eng::WhirlpoolEffect* w : pm->whrlScrpt) w->radius = 2.0f;
    pm->FadeWhirlpool();
    for (int step = 1; step <= 8; ++step) {
        frames(1);
        // Each frame takes off 0.25, so 2 / 0.25 = 8 frames reach 0. Effect 5 is followed here and
        // effect 0 is checked at the end, since the fade covers the whole list.
        EXPECT_FLOAT_EQ(pm->whrlScrpt[5]->radius, 2.0f - 0.25f * static_cast<float>(step));
    }
    // The routine needs one more frame after the last step to notice that it is done.
    frames(1);
    EXPECT_FALSE(pm->isRoutineRunning("_FadeWhirlpool"));
    EXPECT_FLOAT_EQ(pm->whrlScrpt[0]->radius, 0.0f);
    pm->FadeWhirlpool();  // from 0 it ends at once
    EXPECT_FALSE(pm->isRoutineRunning("_FadeWhirlpool"));
}

TEST_F(RiverScroller, LaneProbesReportPadsAndWhirlpoolsSeparately) {
    settlePool();
    auto* probe = scene->find("World/FrogSystem/JumpPoints/2")->getComponent<Position_choice>();
    eng::GameObject* pad = pm->generateItems[4]->blockItems[1];
    eng::GameObject* ring = pm->generateItems[4]->whirlpoolSpawn;
    mc->currentLily = nullptr;
    // -2 and -9 are values no probe reports, so any write to the wrong field can be told from no
    // write at all.
    mc->posVal = -2;
    mc->hasRing = -9;
    // The trigger method is called directly, which keeps the result free of where the pad and the
    // whirlpool happen to stand.
    probe->onTriggerEnter(*ring->getComponent<eng::BoxCollider>());
    EXPECT_EQ(mc->hasRing, 2);
    EXPECT_EQ(mc->posVal, -2);
    EXPECT_EQ(mc->currentLily, nullptr);
    probe->onTriggerEnter(*pad->getComponent<eng::BoxCollider>());
    EXPECT_EQ(mc->posVal, 2);
    EXPECT_EQ(mc->currentLily, pad);
}

TEST_F(RiverScroller, FirstHopRowIsReportedByTheProbes) {
    settlePool();
    // The probes ride 2.5 units ahead of the frog and meet block 0's second pad, in the middle.
    EXPECT_EQ(mc->currentLily, pm->generateItems[0]->blockItems[1]);
    // The lane is the same in every run because block 0 is not laid again at the pool start.
    EXPECT_EQ(mc->posVal, 1);
}

TEST_F(RiverScroller, PadMarkersFloatUpAndStopWhenCleared) {
    settlePool();
    eng::GameObject* pad = pm->generateItems[3]->blockItems[1];
    auto* id0 = pad->getComponent<ID_0>();
    pad->setLocalPosition({0.0f, -0.5f, 0.0f});
    id0->active = true;
    frames(6);  // 2 units per second: 0.2 of the 0.5 in six frames
    // 2 / 60 per frame for six frames is 0.2, which takes the pad from -0.5 to -0.3.
    EXPECT_NEAR(pad->localPosition().y, -0.3f, 1e-5f);
    id0->active = false;  // another part clears it mid-rise
    frames(30);
    EXPECT_NEAR(pad->localPosition().y, -0.3f, 1e-5f);
    id0->active = true;
    // The remaining 0.3 needs nine frames, so 30 also show that the pad stops at exactly 0 and
    // that the marker then clears its own flag.
    frames(30);
    EXPECT_EQ(pad->localPosition().y, 0.0f);
    EXPECT_FALSE(id0->active);
}

}  // namespace
}  // namespace lily::testing
