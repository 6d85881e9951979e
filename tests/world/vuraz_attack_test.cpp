#include <gtest/gtest.h>

#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

using ChasingCrocodile = MainSceneTest;

TEST_F(ChasingCrocodile, SpeedClimbsToNineAtTheTwentyFourthStep) {
    settlePool();
    vuraz->offset = {0.0f, 0.0f, 50.0f};  // aim far behind the frog: it never gets close
    vuraz->StartCrocAttack();
    for (int step = 1; step <= 30; ++step) {
        frames(1);
        float want = std::min(9.0f, -3.0f + 0.5f * static_cast<float>(step));
        ASSERT_FLOAT_EQ(vuraz->speed, want) << "step " << step;
        if (step == 23) {
            EXPECT_LT(vuraz->speed, 9.0f);
        }
    }
    // Never within 2.3 units: no bite, and it keeps following at full speed.
    seconds(3.0);
    EXPECT_FALSE(vuraz->anim->getBool("attack"));
    EXPECT_TRUE(vuraz->isRoutineRunning("CrocAttack"));
    EXPECT_FALSE(mc->died);
}

TEST_F(ChasingCrocodile, ResetDuringTheAttackPutsItBackAtRest) {
    settlePool();
    eng::Vec3 restHolder = vuraz->gameObject()->localPosition();
    vuraz->StartCrocAttack();
    frames(10);
    EXPECT_NE(vuraz->gameObject()->localPosition(), restHolder);
    vuraz->StopAllRoutinesCroc();
    vuraz->ResetMainVuraz();
    EXPECT_FALSE(vuraz->isRoutineRunning("CrocAttack"));
    EXPECT_FLOAT_EQ(vuraz->speed, -3.0f);
    EXPECT_FALSE(vuraz->mainVuraz->activeSelf());
    EXPECT_TRUE(eng::approxEqual(vuraz->gameObject()->localPosition(), restHolder));
    EXPECT_TRUE(eng::approxEqual(vuraz->mainVuraz->localPosition(), vuraz->crocStartPos));
    seconds(2.0);
    EXPECT_FALSE(mc->died);
    EXPECT_TRUE(mc->player->activeSelf());
}

TEST_F(ChasingCrocodile, DisablingStopsAndResets) {
    settlePool();
    vuraz->StartCrocAttack();
    frames(5);
    vuraz->setEnabled(false);
    EXPECT_FALSE(vuraz->isRoutineRunning("CrocAttack"));
    EXPECT_FLOAT_EQ(vuraz->speed, -3.0f);
    EXPECT_FALSE(vuraz->mainVuraz->activeSelf());
}

TEST_F(ChasingCrocodile, BiteSoundFollowsTheSourceName) {
    struct Case {
        const char* name;
        int slot;
    };
    const Case cases[] = {
        {"Vuraz_intro", 7}, {"Vuraz_intro2", 16}, {"BabyCroc", 15}, {"Vuraz", 16}};
    for (const Case& c : cases) {
        eng::GameObject& o = scene->create(c.name);
        auto& src = o.add<eng::AudioSource>();
        mc->PlayCrocSound(&src);
        EXPECT_EQ(src.lastOneShot(), mc->clips[c.slot]) << c.name;
    }
}

}  // namespace
}  // namespace lily::testing
