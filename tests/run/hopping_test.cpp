/*
 * Drives the frog's hops and what they touch: tap counting, falls, dives, pad lanes, pickups,
 * score labels and store particles. Some tests press lanes and let frames pass, so timing is part
 * of the result; others call the controller or its trigger handler directly and read the outcome
 * before a frame runs. The scene and its controllers come from the fixture, and each test gets a
 * fresh one. Rows of a table share that scene, so a row starts from the state the row before it
 * left, and several tables depend on their order.
 */
#include <gtest/gtest.h>

#include "flow/fade_out_image.h"
#include "run/function_calls.h"
#include "shared/label_number.h"
#include "startup/variable_manager.h"
#include "support/main_scene_fixture.h"
#include "world/croc_surface.h"
#include "world/id_0.h"
#include "world/player_death.h"

namespace lily::testing {
namespace {

class Hopping : public RunningTest {};

// A press only raises tapCount at first; the hop waits until the window closes without a second
// press. The test follows the count frame by frame, then looks for the landing.
TEST_F(Hopping, ASinglePressHopsAfterTheDoubleTapWindow) {
    ASSERT_EQ(mc->posVal, 1);
    press(1);
    frames(1);  // the click arrives
    double pressedAt = engine().time.time;
    EXPECT_EQ(mc->tapCount, 1);
    for (;;) {
        frames(1);
        double elapsed = engine().time.time - pressedAt;
        // Elapsed time is a difference of accumulated frame times, so it may fall a hair short of
        // 0.15; the small tolerance keeps that frame from counting as inside the window.
        if (elapsed >= 0.15 - 1e-4)
            break;
        ASSERT_EQ(mc->tapCount, 1) << "handled " << elapsed << " s after the press";
    }
    // The frame that reaches 0.15 s is not checked itself: the tap may be handled in it or in this
    // next one.
    frames(1);
    EXPECT_EQ(mc->tapCount, 0);
    seconds(0.6);
    EXPECT_EQ(mc->scoreVal, 1);
    EXPECT_EQ(mc->lilyScore->text, "1");
    // Landing hangs the frog under the pad it reached, so the parent shows where it came down.
    EXPECT_EQ(mc->player->parent(), pm->generateItems[0]->blockItems[1]);
}

TEST_F(Hopping, PressesWithinTheWindowMakeOneDoubleTapToTheLastLane) {
    // Lanes 0 and 2 hold nothing: the hop would be a fall, unless the last press is lane 1.
    press(0);
    frames(1);
    press(2);
    frames(1);
    press(1);
    frames(1);
    // Three presses still leave tapCount at 2, and tapPos holds the last of them. One point at the
    // end shows that they made a single hop.
    EXPECT_EQ(mc->tapCount, 2);
    EXPECT_EQ(mc->tapPos, 1);
    seconds(0.8);
    EXPECT_EQ(mc->scoreVal, 1);
}

TEST_F(Hopping, ALaneWithNeitherPadNorWhirlpoolIsAFall) {
    // Calling SetJump directly skips the tap window. The death flag, the stopped river and the
    // hidden controls are all expected on return, before a frame has run.
    mc->SetJump(0, false);
    EXPECT_TRUE(mc->died);
    EXPECT_FALSE(pm->moveEnviro);
    EXPECT_FALSE(mc->controlHolder->activeSelf());
    EXPECT_EQ(mc->anim->currentStateName(), "Frog_Big_Jump");
    // The crocodile rises where the frog lands, and the frog still makes its jump there.
    EXPECT_TRUE(eng::approxEqual(mc->crocHolder->position(), mc->gridSpotsTemp[0]->position()));
    EXPECT_TRUE(mc->crocHolder->getComponent<eng::Timeline>()->isPlaying());
    seconds(0.1);
    EXPECT_TRUE(mc->isMoving);
    seconds(0.5);
    EXPECT_EQ(mc->scoreVal, 0);  // a landing after death scores nothing
    // At 0.6 s after the jump the prompt is still pending; at 0.9 s its opening animation plays.
    EXPECT_TRUE(pm->isInvoking("Prompt"));
    seconds(0.3);
    EXPECT_EQ(pm->uiAnim->currentStateName(), "UI_bounceIn");
}

TEST_F(Hopping, BigJumpOnlyAcrossTwoLanesFromAnEdge) {
    struct Case {
        int from, to;
        const char* state;
        float startTime;
    };
    // The start time is part of the choice: the big jump enters its clip at 0.1, the small one at
    // 0. A hop to the same lane, 2 to 2, is a small one.
    const Case cases[] = {
        {0, 2, "Frog_Big_Jump", 0.1f}, {2, 0, "Frog_Big_Jump", 0.1f}, {1, 0, "Frog_Jump", 0.0f},
        {1, 2, "Frog_Jump", 0.0f},     {0, 1, "Frog_Jump", 0.0f},     {2, 2, "Frog_Jump", 0.0f},
    };
    for (const Case& c : cases) {
        mc->isMoving = false;
        mc->posVal = c.to;
        mc->anim->play("Frog_Idle", 0, 0.0f);
        // Set the lane the last hop went to, through a hop there.
        mc->posVal = c.from;
        // This hop can itself be a big one. In the row 0 to 1 the row before ended in lane 2, so
        // the set-up hop plays Frog_Big_Jump, and the second call has to replace it with Frog_Jump
        // at 0.
        mc->SetJump(c.from, false);
        mc->posVal = c.to;
        mc->SetJump(c.to, false);
        EXPECT_EQ(mc->anim->currentStateName(), c.state) << c.from << " -> " << c.to;
        // The exact start time can be compared because no frame has advanced the animation since
        // SetJump.
        EXPECT_FLOAT_EQ(mc->anim->normalizedTime(), c.startTime) << c.from << " -> " << c.to;
    }
}

TEST_F(Hopping, ADiveSlowsNearTheWhirlpoolAndDropsItsTargetOnce) {
    // Lane 2 gets the whirlpool, which turns the hop there from a fall into a dive.
    mc->hasRing = 2;
    // Both heights are taken before the jump, since the dive lowers the target and its holder.
    float targetY = mc->gridSpotsTemp[2]->position().y;
    float holderY = mc->jumpPoints->position().y;
    mc->SetJump(2, false);
    EXPECT_TRUE(mc->setUnderwater);
    EXPECT_EQ(mc->player->parent(), mc->gameObject());
    bool slowed = false;
    bool dropped = false;
    // The loop ends with the frame that sets isUnderwater, and 120 frames bound it if the dive
    // does not get there.
    for (int f = 0; f < 120 && !dropped; ++f) {
        frames(1);
        float d = glm::distance(mc->player->position(), mc->movePt->position());
        // Only the first frame seen at speed 5 is measured; later ones are nearer anyway and would
        // prove nothing about where the slowing began.
        if (mc->jumpSpeed == 5.0f && !slowed) {
            slowed = true;
            EXPECT_LT(d, 1.8f + 0.2f);
        }
        if (mc->isUnderwater)
            dropped = true;
    }
    ASSERT_TRUE(slowed);
    ASSERT_TRUE(dropped);
    EXPECT_NEAR(mc->movePt->position().y, targetY - 1.5f, 1e-4f);
    EXPECT_NEAR(mc->jumpPoints->position().y, holderY - 1.5f, 1e-4f);
    // A drop repeated in these frames would put the holder at holderY - 3.0 or lower.
    frames(10);
    EXPECT_NEAR(mc->jumpPoints->position().y, holderY - 1.5f, 1e-4f);  // once only
}

TEST_F(Hopping, CheckCrocPosReadsOnlyTheExactPadOffsets) {
    auto* croc = scene->findObjectOfType<CrocSurface>(true);
    if (croc == nullptr) {
        // The block's surface crocodile: stand one in for this test.
        croc = &pm->generateItems[2]->gameObject()->find("CrocHolder")->add<CrocSurface>();
    }
    mc->setCroc = croc;
    ID_0* id0 = pm->generateItems[2]->blockItems[1]->getComponent<ID_0>();
    struct Case {
        float x;
        int posA;
    };
    // The order matters. The first three offsets each change posA; 0.39 and -0.3 match none of
    // them, so posA keeps the 1 that 0.4 left.
    const Case cases[] = {{-0.4f, -1}, {0.0f, 0}, {0.4f, 1}, {0.39f, 1}, {-0.3f, 1}};
    // 7 is no lane offset, so the first row passes only if the call really writes posA.
    mc->posA = 7;
    for (const Case& c : cases) {
        eng::Vec3 p = id0->gameObject()->localPosition();
        id0->gameObject()->setLocalPosition({c.x, p.y, p.z});
        mc->setPosB = -1;
        mc->CheckCrocPos(id0);
        EXPECT_EQ(mc->posA, c.posA) << c.x;
        // posB is expected to match the setPosB given above, also for offsets that leave posA
        // alone.
        EXPECT_EQ(mc->posB, -1);
    }
}

TEST_F(Hopping, ActivateLilyTurnsASecondPadIntoALaneOffset) {
    // Beyond 0.2 to either side is a neighbouring lane, while 0.2 itself still counts as the
    // middle: 0.2 gives 0 and 0.21 gives 1. The 0.2 row follows a -1, so its 0 must be newly
    // written.
    const std::pair<float, int> cases[] = {{0.1f, 0},  {-0.3f, -1}, {0.2f, 0},
                                           {-0.2f, 0}, {0.21f, 1},  {0.4f, 1}};
    for (auto [x, lane] : cases) {
        mc->fnCalls->ActivateLily(x);
        EXPECT_EQ(mc->setPosB, lane) << x;
    }
}

TEST_F(Hopping, FliesAndFirefliesCountWithTheMultiplier) {
    struct Case {
        const char* fly;
        float multiplier;
        int added;
        const char* popup;  // nullptr: hidden
    };
    // A FireFly is worth ten times the multiplier and a Fly one, in whole flies: 10 x 1.3 adds 13,
    // 1 x 1.4 adds 1. As 1.3f lies just under 1.3, cutting the product in double precision would
    // give 12.
    const Case cases[] = {{"FireFly", 1.3f, 13, "+13"},
                          {"FireFly", 1.0f, 10, "+10"},
                          {"Fly", 1.4f, 1, nullptr},
                          {"Fly", 2.0f, 2, nullptr}};
    for (const Case& c : cases) {
        mc->fliesMultiplier = c.multiplier;
        mc->pScr->mainFliesAmount->setText("100");
        mc->FlyCatchSetAchievement(c.fly);
        EXPECT_EQ(mc->pScr->mainFliesAmount->text, std::to_string(100 + c.added))
            << c.fly << " " << c.multiplier;
        eng::Text* popup = mc->pScr->fadeOutImage->texts;
        // No frame runs between rows, so the popup a FireFly showed must already be hidden when
        // the next Fly has been counted.
        EXPECT_EQ(popup->gameObject()->activeSelf(), c.popup != nullptr);
        if (c.popup != nullptr) {
            EXPECT_EQ(popup->text, c.popup);
        }
    }
}

TEST_F(Hopping, DazsFlyTotalCountsTheMultiplierPerCatchUpToAThousand) {
    mc->fliesMultiplier = 1.4f;
    mc->flyAmountDaz = 999.0f;
    mc->FlyCatchSetAchievement("FireFly");
    // This total grows by the bare multiplier, fraction included, even for a FireFly: 999 + 1.4 =
    // 1000.4. The thousand is tested before adding and does not clamp the sum, so the next catch
    // adds nothing.
    EXPECT_FLOAT_EQ(mc->flyAmountDaz, 1000.4f);
    mc->FlyCatchSetAchievement("Fly");
    EXPECT_FLOAT_EQ(mc->flyAmountDaz, 1000.4f);
}

TEST_F(Hopping, GemsDropTheMultipliersFraction) {
    eng::Text& gems = *mc->saveLoad->totalGemsText;
    gems.setText("10");
    mc->gemsMultiplier = 1.5f;
    eng::GameObject& gem = scene->create("TestGem");
    gem.setTag("Gem");
    auto& col = gem.add<eng::BoxCollider>();
    std::uint64_t pulses = engine().services.hapticPulses;
    mc->pScr->onTriggerEnter(col);
    // 10 + 1.5 is shown as 11.
    EXPECT_EQ(gems.text, "11");
    // With its collider off, the gem cannot be picked up again by a later contact.
    EXPECT_FALSE(col.enabled);
    EXPECT_EQ(engine().services.hapticPulses, pulses + 1);
}

TEST_F(Hopping, ASecondPadContactWithinTheBounceDelayQueuesNoSecondBounce) {
    eng::GameObject* pad = pm->generateItems[3]->blockItems[0];
    auto& col = *pad->getComponent<eng::BoxCollider>();
    mc->pScr->onTriggerEnter(col);
    EXPECT_TRUE(mc->pScr->isInvoking("PlayBounce"));
    // No frame has passed, so this contact arrives while the first bounce is still pending.
    mc->pScr->onTriggerEnter(col);
    frames(2);
    EXPECT_FALSE(mc->pScr->isInvoking("PlayBounce"));
    EXPECT_TRUE(fgB->controlBtns[0]->interactable);
}

TEST_F(Hopping, ABubbleWallAboveWaterIsIgnored) {
    eng::GameObject& wall = scene->create("TestWall");
    wall.setTag("Bubbles");
    auto& col = wall.add<eng::BoxCollider>();
    pm->speed = 3.0f;
    mc->pScr->onTriggerEnter(col);
    EXPECT_FLOAT_EQ(pm->speed, 3.0f);
    EXPECT_FALSE(mc->pScr->isRoutineRunning("MoveToSurface"));
    // The same wall and the same call now count, because only this flag has changed.
    mc->setUnderwater = true;
    pm->speed = 0.9f;
    mc->pScr->onTriggerEnter(col);
    EXPECT_FLOAT_EQ(pm->speed, 0.9f);  // below the cap: kept
    // The flag is cleared by the contact itself, not later by the rise to the surface.
    EXPECT_FALSE(mc->setUnderwater);
    EXPECT_TRUE(mc->pScr->isRoutineRunning("MoveToSurface"));
}

TEST_F(Hopping, BestScoreLabelRules) {
    struct Case {
        const char* label;
        int score;
        const char* after;
    };
    // Only a higher score replaces the label. A label that is not a number becomes 0 and not the
    // current score: "best" with 13 gives "0".
    const Case cases[] = {
        {"12", 12, "12"}, {"12", 13, "13"}, {"20", 13, "20"}, {"best", 13, "0"}, {"", 5, "0"}};
    for (const Case& c : cases) {
        mc->highScore->setText(c.label);
        mc->scoreVal = c.score;
        mc->SetHighScore();
        EXPECT_EQ(mc->highScore->text, c.after) << c.label << " " << c.score;
    }
}

TEST_F(Hopping, StoreTabParticlesFollowTheTabOnlyWhileTheStoreShows) {
    auto& vm = *mc->fnCalls->varManager;
    eng::GameObject& store = scene->create("TestStore");
    vm.storePopup = &store.add<eng::CanvasGroup>();
    vm.GemsUI = &scene->create("TestGemsTab");
    eng::GameObject& gp = scene->create("GemParticles");
    eng::GameObject& fp = scene->create("FlyParticles");
    mc->gemsUIParticles = {&gp};
    mc->fliesUIParticles = {&fp};
    struct Case {
        float alpha;
        bool gemTab;
        bool gemsOn, fliesOn;
    };
    // Each row starts from the particles and the last seen tab of the rows before. The fading row
    // does not record its tab, so the fly tab of row two is still the last seen one in rows four
    // and five.
    const Case cases[] = {
        {1.0f, true, true, false},     // shown on the gem tab
        {1.0f, false, false, true},    // switched to the fly tab
        {0.03f, true, false, true},    // fading: nothing changes
        {0.01f, true, false, true},    // hidden, but the tab differs from the last seen: kept
        {0.01f, false, false, false},  // hidden: all off
    };
    for (const Case& c : cases) {
        vm.storePopup->alpha = c.alpha;
        vm.GemsUI->setActive(c.gemTab);
        mc->UIParticleCheck();
        EXPECT_EQ(gp.activeSelf(), c.gemsOn) << c.alpha;
        EXPECT_EQ(fp.activeSelf(), c.fliesOn) << c.alpha;
    }
}

}  // namespace
}  // namespace lily::testing

namespace lily::testing {
namespace {

// Every label that holds a counter is read by one rule: a plain decimal integer, a leading "+"
// taken, anything else not a number.
TEST(LabelNumbers, OneRuleForEveryCounter) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // 2147483648 is one more than a 32-bit integer holds, so it yields no value instead of
    // wrapping. Only one sign is taken, which rules out "+-1".
    const Case cases[] = {{"0", 0},
                          {"42", 42},
                          {"+7", 7},
                          {"-3", -3},
                          {"", std::nullopt},
                          {"+", std::nullopt},
                          {"+-1", std::nullopt},
                          {"12a", std::nullopt},
                          {" 5", std::nullopt},
                          {"2147483648", std::nullopt}};
    eng::Text label;
    for (const Case& c : cases) {
        label.setText(c.text);
        EXPECT_EQ(readLabelInt(label), c.value) << '"' << c.text << '"';
    }
    // The same digits are valid once a wider type is asked for: the range check follows the
    // requested type.
    label.setText("2147483648");
    EXPECT_EQ(readLabelNumber<std::int64_t>(label), 2147483648LL);
}

}  // namespace
}  // namespace lily::testing
