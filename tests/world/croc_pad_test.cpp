// A crocodile waiting at a pad: standing on its pad is safe, the high jump escapes it, leaving
// without the high jump is the bite; and its jaws never outlive the encounter.
#include <gtest/gtest.h>

#include "platform/render_components.h"
#include "run/function_calls.h"
#include "support/main_scene_fixture.h"
#include "world/croc_surface.h"
#include "world/id_0.h"
#include "world/player_death.h"

namespace lily::testing {
namespace {

class CrocPad : public RunningTest {
  protected:
    // A hop to the pad ahead, with one press or the two of a high jump.
    void hop(bool twice) {
        ASSERT_GE(mc->posVal, 0) << "no pad ahead";
        const int lane = mc->posVal;
        press(lane);
        if (twice) {
            frames(4);
            press(lane);
        }
        seconds(0.8);
    }
    // The crocodile of block 0 waits at its second pad, the frog's next landing: it is decided
    // as the pad-activation trigger decides it (past the score of 25, after the croc alert), and
    // started as the rise of the next row's pad starts it.
    void armCrocAtNextPad() {
        mc->lilyScore->setText("30");  // the first landing takes the shown score back
        mc->scoreVal = 30;
        saveLoad()->popupMessagesPlayed[1] = true;
        mc->onceSetCroc = true;
        block0 = pm->generateItems[0];
        mc->pScr->SpawnCrocs(*block0->blockItems[1]->getComponent<eng::Collider>());
        ASSERT_EQ(mc->setCroc, block0->crocSpawn);
        mc->fnCalls->ActivateLily(pm->generateItems[1]->blockItems[0]->localPosition().x);
        frames(1);
        ASSERT_TRUE(block0->crocHead->activeInHierarchy());
    }
    bool anyJawsTakePart() const {
        for (Procedural_block* b : pm->generateItems) {
            if (b->crocSpawn->attackCollider->participates())
                return true;
        }
        return false;
    }
    bool frogShown() const {
        std::vector<eng::MeshRenderer*> rs;
        mc->player->getComponentsInChildren(rs, true);
        for (eng::MeshRenderer* r : rs) {
            if (!r->visible)
                return false;
        }
        return !rs.empty();
    }
    SaveAndLoad* saveLoad() const { return mc->saveLoad; }
    Procedural_block* block0 = nullptr;
};

// Whether a crocodile waits at a rising pad is the roll its block's lay kept with the pad: the
// same pad decides the same way however often and whenever the frog comes to it; the first
// crocodile after the alert always waits.
TEST_F(CrocPad, TheWaitingCrocodileIsTheRollKeptWithThePad) {
    struct Case {
        int roll;
        int chance;
        bool forced;  // the first crocodile after the alert
        bool waits;   // by the roll alone
    };
    const Case cases[] = {
        {49, 49, false, true}, {50, 49, false, false}, {0, -1, false, false},
        {99, 99, false, true}, {99, 10, true, false},
    };
    mc->scoreVal = 30;
    saveLoad()->popupMessagesPlayed[1] = true;
    Procedural_block* block = pm->generateItems[0];
    eng::Collider& pad = *block->blockItems[1]->getComponent<eng::Collider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "roll " << c.roll << ", chance " << c.chance);
        block->lilyItem_0->crocRoll = c.roll;
        mc->spawnCrocChance = c.chance;
        for (int visit = 0; visit < 3; ++visit) {
            mc->onceSetCroc = c.forced && visit == 0;
            mc->setCroc = nullptr;
            block->lilyItem_0->hasCroc = false;
            mc->pScr->SpawnCrocs(pad);
            EXPECT_EQ(mc->setCroc == block->crocSpawn, c.waits || (c.forced && visit == 0));
            frames(7);
        }
    }
    mc->setCroc = nullptr;
    block->lilyItem_0->hasCroc = false;
}

TEST_F(CrocPad, StandingIsSafeAndOnlyTheHighJumpLeavesAlive) {
    struct Case {
        bool highJump;
        bool dies;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.highJump ? "high jump" : "single press");
        reset();
        SetUp();
        armCrocAtNextPad();
        hop(false);  // onto the crocodile's pad
        ASSERT_EQ(mc->player->parent(), block0->blockItems[1]);
        ASSERT_NE(mc->currentLilyID, nullptr);
        EXPECT_TRUE(mc->currentLilyID->hasCroc);
        // The crocodile's whole sequence, snap included, passes while the frog stands there.
        seconds(3.0);
        EXPECT_FALSE(mc->died);
        EXPECT_TRUE(frogShown());
        EXPECT_TRUE(mc->bCol->enabled);
        EXPECT_EQ(mc->scoreVal, 31);
        EXPECT_TRUE(fgB->controlBtns[0]->interactable);

        hop(c.highJump);
        EXPECT_EQ(mc->died, c.dies);
        EXPECT_EQ(frogShown(), !c.dies);  // the bitten frog is taken by the jaws
        if (c.dies) {
            seconds(1.0);
            EXPECT_EQ(pm->uiAnim->currentStateName(), "UI_bounceIn");
        } else {
            EXPECT_EQ(mc->scoreVal, 32);
            EXPECT_TRUE(fgB->controlBtns[0]->interactable);
        }
    }
}

TEST_F(CrocPad, TheJawsGoWithTheEncounter) {
    enum class End { Restart, DiveAway, ReviveAfterBite };
    for (End end : {End::Restart, End::DiveAway, End::ReviveAfterBite}) {
        SCOPED_TRACE(static_cast<int>(end));
        reset();
        SetUp();
        armCrocAtNextPad();
        hop(false);
        ASSERT_TRUE(anyJawsTakePart());
        switch (end) {
            case End::Restart:
                mc->fnCalls->ResetEnviro(pm->gameObject());
                break;
            case End::DiveAway:
                mc->hasRing = (mc->posVal + 1) % 3;
                mc->SetJump(mc->hasRing, false);
                break;
            case End::ReviveAfterBite:
                hop(false);
                ASSERT_TRUE(mc->died);
                mc->fnCalls->ResetFrogOnCurrentLilly();
                break;
        }
        frames(2);
        EXPECT_FALSE(mc->died);
        EXPECT_FALSE(anyJawsTakePart());
    }
}

// The jaws that took the frog switched its body off: a revive on the pad gives it back, so the
// pad meets the frog again, the lane buttons answer and the next hop lands. (Without it the
// revived frog stood on its pad with dead buttons until the camera caught it: a revive paid for
// and lost.)
TEST_F(CrocPad, AFrogRevivedAfterABiteHopsOn) {
    armCrocAtNextPad();
    hop(false);
    hop(false);
    ASSERT_TRUE(mc->died);
    ASSERT_FALSE(mc->bCol->enabled);
    seconds(1.5);
    saveLoad()->mainFliesUI->setText("1000");
    engine().queueClick(*scene->find("UI/DeathPrompt/ReviveFlies")->getComponent<eng::Button>());
    seconds(1.0);
    ASSERT_FALSE(mc->died);
    EXPECT_TRUE(mc->bCol->enabled);
    EXPECT_TRUE(fgB->controlBtns[0]->interactable);
    const int score = mc->scoreVal;
    while (mc->posVal < 0 || mc->currentLily->localPosition().y < 0.0f) frames(1);
    hop(true);
    EXPECT_FALSE(mc->died);
    EXPECT_EQ(mc->scoreVal, score + 1);
}

// A lane press held by the lane gate when the run ends is not carried into the next run.
TEST_F(CrocPad, APressPendingAtTheEndOfARunIsDroppedByTheRestart) {
    mc->tapCount = 1;
    mc->tapPos = (mc->posVal + 1) % 3;
    mc->fnCalls->ResetFrog();
    EXPECT_EQ(mc->tapCount, 0);
}

}  // namespace
}  // namespace lily::testing
