/*
 * Drives the underwater crocodiles and the camera's dive by calling trigger handlers, state
 * setters and mode switches directly, then steps frames and reads the results. In the crocodile
 * tests a contact with the frog leads from Wander to Chase, or through the jaws to Attack. Leaving
 * the chase and eating the frog are delayed calls, so those tests must let game time pass. The
 * dive tests follow the MoveUnderwater routine to its end, or set underwaterSet by hand to look at
 * the land holders alone.
 */
#include <gtest/gtest.h>

#include "run/function_calls.h"
#include "startup/variable_manager.h"
#include "support/main_scene_fixture.h"
#include "world/array_holder.h"
#include "world/croc_min_attack.h"

namespace lily::testing {
namespace {

class UnderwaterCrocs : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        seconds(1.0);  // the pool's wake-up at start has passed
        croc = pm->crcUndwtr[0];
        // Object, component and state are all set by hand, so a test does not depend on how the
        // start-up left this crocodile.
        croc->gameObject()->setActive(true);
        croc->setEnabled(true);
        croc->SetCurrentState(CrocState::Wander);
        mc->frogCamDist = -1e6f;
    }
    eng::Collider& frogCollider() { return *mc->bCol; }
    CrocUnderwater* croc = nullptr;
};

// Both halves plant a destination, run one frame and expect another in its place: first the zero
// vector, then a point 1.4 units away.
TEST_F(UnderwaterCrocs, PicksADestinationInItsFirstWanderFrameAndAgainWhenClose) {
    croc->_destination = eng::Vec3(0.0f);  // as a crocodile that never wandered
    ASSERT_TRUE(eng::approxEqual(croc->_destination, eng::Vec3(0.0f)));
    frames(1);
    EXPECT_FALSE(eng::approxEqual(croc->_destination, eng::Vec3(0.0f)));
    eng::Aabb zone = croc->crocZone->worldBounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(croc->_destination[i], zone.min[i] - 1e-3f);
        EXPECT_LE(croc->_destination[i], zone.max[i] + 1e-3f);
    }
    // A destination within the stopping distance counts as reached: a new one the same frame.
    eng::Vec3 near = croc->gameObject()->position() + eng::Vec3(1.4f, 0.0f, 0.0f);
    croc->_destination = near;
    frames(1);
    EXPECT_FALSE(eng::approxEqual(croc->_destination, near));
}

TEST_F(UnderwaterCrocs, LeavingTheSensingVolumeEndsTheChaseTwoSecondsAfterTheLastExit) {
    croc->onTriggerEnter(frogCollider());
    EXPECT_EQ(croc->_currentState, CrocState::Chase);
    EXPECT_FLOAT_EQ(croc->_speed, croc->_chaseSpeed);
    croc->onTriggerExit(frogCollider());
    seconds(1.0);
    croc->onTriggerEnter(frogCollider());  // back in: the pending stop stays
    // The first exit was 2.05 s ago, so its stop has fired although the frog came back after 1 s.
    // Entering again does not cancel it, and the speed falls back from _chaseSpeed to _speedMax.
    seconds(1.05);
    EXPECT_EQ(croc->_currentState, CrocState::Wander);
    EXPECT_FLOAT_EQ(croc->_speed, croc->_speedMax);
    // Each exit re-arms the 2 s.
    croc->onTriggerEnter(frogCollider());
    croc->onTriggerExit(frogCollider());
    seconds(1.5);
    croc->onTriggerExit(frogCollider());
    // Three seconds after the first exit but only 1.5 after the second, the chase still runs: the
    // second exit replaced the stop due at 2 s by one due at 3.5 s. The 0.6 s below passes that.
    seconds(1.5);
    EXPECT_EQ(croc->_currentState, CrocState::Chase);
    seconds(0.6);
    EXPECT_EQ(croc->_currentState, CrocState::Wander);
}

TEST_F(UnderwaterCrocs, LeavingTheZoneEndsTheChaseAtOnce) {
    croc->onTriggerEnter(frogCollider());
    // This leaves a StopChase pending, so that the last check can show it was cancelled.
    croc->onTriggerExit(frogCollider());
    // The same handler gets the zone's collider instead of the frog's. It drops the target and the
    // pending call as well as the state; a leftover StopChase could cut short a later chase.
    croc->onTriggerExit(*croc->crocZone);
    EXPECT_EQ(croc->_currentState, CrocState::Wander);
    EXPECT_EQ(croc->_target, nullptr);
    EXPECT_FALSE(croc->isInvoking("StopChase"));
}

TEST_F(UnderwaterCrocs, JawsAttackOnceAndNeverACamouflagedFrog) {
    auto* jaws = croc->gameObject()->find("Jaws")->getComponent<CrocMinAttack>();
    mc->isCamoflauged = true;
    jaws->onTriggerEnter(frogCollider());
    EXPECT_NE(croc->_currentState, CrocState::Attack);
    mc->isCamoflauged = false;
    jaws->onTriggerEnter(frogCollider());
    // A second contact during the attack must leave the state as it is.
    jaws->onTriggerEnter(frogCollider());
    EXPECT_EQ(croc->_currentState, CrocState::Attack);
    frames(1);
    EXPECT_TRUE(croc->attacking);
    EXPECT_EQ(croc->anim->currentStateName(), "Baby_Croc_Snap");
    // The attack unfolds over frames: the first starts the snap and sets attacking, and by the
    // second EatPlayer is scheduled. Checking both in one frame would fail.
    frames(1);
    EXPECT_TRUE(croc->isInvoking("EatPlayer"));
    // Within this second EatPlayer runs and shows the death particles; the screen's bounce-in
    // follows within another 0.3 s.
    seconds(1.0);
    EXPECT_FALSE(croc->isInvoking("EatPlayer"));
    EXPECT_TRUE(croc->particleDeath->activeSelf());
    seconds(0.3);
    EXPECT_EQ(pm->uiAnim->currentStateName(), "UI_bounceIn");
}

TEST_F(UnderwaterCrocs, TheEndMarkerRetiresTheCrocodileAndFreesItsSlot) {
    // Slot 0 belongs to crcUndwtr[0]. It is marked as taken first, otherwise finding it free at
    // the end would prove nothing.
    mc->crocsUnderwaterSet[0] = true;
    auto* jaws = croc->gameObject()->find("Jaws")->getComponent<CrocMinAttack>();
    eng::GameObject& marker = scene->create("TestFinish");
    // The jaws know the marker by this tag, so it has to be set before the contact is delivered.
    marker.setTag("Finish");
    jaws->onTriggerEnter(marker.add<eng::BoxCollider>());
    EXPECT_FALSE(croc->gameObject()->activeSelf());
    EXPECT_FALSE(mc->crocsUnderwaterSet[0]);
}

TEST_F(UnderwaterCrocs, ResetReturnsToTheLastMarkerAndKeepsTheState) {
    frames(2);
    // Chase and attacking are set to values that Reset could change: it clears the flag but leaves
    // the state. Code that shows the crocodile again must therefore choose the state itself, as
    // SetUp does here.
    croc->SetCurrentState(CrocState::Chase);
    croc->attacking = true;
    croc->Reset();
    EXPECT_FALSE(croc->gameObject()->activeSelf());
    EXPECT_FALSE(croc->attacking);
    EXPECT_EQ(croc->_currentState, CrocState::Chase);
    EXPECT_TRUE(eng::approxEqual(croc->gameObject()->position(), croc->target->position()));
}

TEST_F(UnderwaterCrocs, SlowMotionSlowsTurningAndChasingButNotWandering) {
    struct Case {
        float slowmo;
    };
    float wanderVel[2] = {0, 0};
    float chaseStep[2] = {0, 0};
    int k = 0;
    for (Case c : {Case{1.0f}, Case{0.2f}}) {
        // Builds a new engine and scene for each speed, so both runs start alike and croc points
        // to the new crocodile.
        SetUp();
        mc->slowmoSpeed = c.slowmo;
        frames(2);
        // Wandering moves the crocodile through its body's velocity, while the chase shifts its
        // position. That is why one is measured as a speed and the other as the distance covered
        // in a frame.
        wanderVel[k] = glm::length(croc->rB->velocity);
        croc->SetCurrentState(CrocState::Chase);
        croc->rB->velocity = eng::Vec3(0.0f);  // the chase's own move only
        eng::Vec3 before = croc->gameObject()->position();
        frames(1);
        chaseStep[k] = glm::distance(croc->gameObject()->position(), before);
        EXPECT_FLOAT_EQ(croc->anim->speed, croc->_speed * c.slowmo);
        ++k;
    }
    EXPECT_NEAR(wanderVel[1], wanderVel[0], 1e-4f);
    // Index 0 holds the run at full speed and 1 the slowed one: the chase step shrinks to a fifth,
    // while the wander speed above stays equal.
    EXPECT_NEAR(chaseStep[1], chaseStep[0] * 0.2f, 1e-3f);
}

using UnderwaterMode = MainSceneTest;

TEST_F(UnderwaterMode, TheLookSwitchesOnOnceBelowTheSurface) {
    settlePool();
    mc->frogCamDist = -1e6f;
    // Every surface gem is out and can be picked up when the dive starts.
    for (Procedural_block* b : pm->generateItems) {
        for (eng::GameObject* g : b->gemItems) {
            g->setActive(true);
            ASSERT_NE(g->getComponent<eng::Collider>(), nullptr);
            // Enabled by hand so that finding the colliders off after the dive shows that the dive
            // switched them off.
            g->getComponent<eng::Collider>()->enabled = true;
        }
    }
    mc->UnderwaterMode();
    EXPECT_TRUE(mc->hasSurfaced);
    EXPECT_FLOAT_EQ(pm->speed, 0.5f);
    EXPECT_FLOAT_EQ(pm->speedUpTo, 2.0f);
    int switchedAt = -1;
    // The loop ends with the routine, or after 600 frames (10 s) if it never finishes, which a
    // check below then reports.
    for (int f = 0; f < 600 && mc->isRoutineRunning("MoveUnderwater"); ++f) {
        // Taken before the step, so the change from false to true is seen in the very frame it
        // happens, and the camera height and profile are checked at that moment.
        bool before = mc->underwaterSet;
        frames(1);
        if (!before && mc->underwaterSet) {
            EXPECT_EQ(switchedAt, -1) << "switched twice";
            switchedAt = f;
            EXPECT_LE(mc->mainCam->localPosition().y, -1.564f);
            EXPECT_EQ(mc->volm->profile, mc->fnCalls->varManager->ppUnderwater);
        }
    }
    // Still -1 if the look never switched; together with the check inside the loop this means
    // exactly one switch.
    EXPECT_GE(switchedAt, 0);
    EXPECT_FALSE(mc->isRoutineRunning("MoveUnderwater"));
    EXPECT_TRUE(eng::approxEqual(mc->mainCam->localPosition(), mc->mainCmTgt[3]->localPosition()));
    for (Procedural_block* b : pm->generateItems) {
        for (eng::GameObject* g : b->gemItems) {
            EXPECT_FALSE(g->activeSelf());
            // A hidden gem keeps no live collider at the underwater pose.
            EXPECT_FALSE(g->getComponent<eng::Collider>()->enabled) << g->path();
        }
    }
}

TEST_F(UnderwaterMode, OnlyNearBlocksAnimateAndInactiveHoldersKeepTheirState) {
    settlePool();
    // The flag is set without a dive, so only the holders' reaction to it is tested and the camera
    // routine does not run.
    mc->underwaterSet = true;
    Procedural_block* nearBlock = pm->generateItems[0];
    Procedural_block* farBlock = pm->generateItems[6];
    // An inactive holder of the near block keeps what it had.
    ArrayHolder* hidden = nearBlock->landSegments[1];
    hidden->gameObject()->setActive(false);
    // Remembered instead of assumed, because the test asks only that the value stays, whichever it
    // is.
    bool hiddenBefore = hidden->arrayStatus;
    frames(1);
    for (ArrayHolder* h : nearBlock->landSegments) {
        if (h->gameObject()->activeSelf()) {
            EXPECT_TRUE(h->arrayStatus);
        }
    }
    EXPECT_EQ(hidden->arrayStatus, hiddenBefore);
    for (ArrayHolder* h : farBlock->landSegments) EXPECT_FALSE(h->arrayStatus);
    // Exactly loadAnimDistance away counts as far.
    mc->loadAnimDistance =
        glm::distance(farBlock->gameObject()->position(), mc->player->position());
    seconds(0.3);
    for (ArrayHolder* h : farBlock->landSegments) EXPECT_FALSE(h->arrayStatus);
    // Back above water every holder is switched off.
    mc->underwaterSet = false;
    frames(1);
    for (ArrayHolder* h : nearBlock->landSegments) {
        // The hidden holder is left out, since an inactive one keeps its old value.
        if (h != hidden) {
            EXPECT_FALSE(h->arrayStatus);
        }
    }
}

}  // namespace
}  // namespace lily::testing
