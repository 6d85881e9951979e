#include <gtest/gtest.h>

#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

// Two-finger steering underwater: the left half drags forward and sideways, the right half up
// and down. Screen 1280 x 720, so the halves meet at x 640.
class SwimSteering : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        settlePool();
        mc->setUnderwater = true;
        mc->isSetUnderwater = true;  // the dive's one-time set-up is not under test here
        mc->frogCamDist = -1e6f;
        frames(1);
    }
    void touch(int id, float x, float y, eng::TouchPhase ph) {
        engine().input.queueTouch(id, {x, y}, ph);
    }
    eng::Vec3 target() const { return mc->movePt->localPosition(); }
    float hUnit() const { return 720.0f / mc->frogSwimAccuracy; }
};

TEST_F(SwimSteering, LeftFingerDragsGiveForwardOnlyUpwards) {
    struct Case {
        const char* name;
        float dy;  // drag of the left finger, pixels (up is +)
        float dx;
    };
    const Case cases[] = {{"up", 60.0f, 0.0f}, {"down", -60.0f, 0.0f}, {"sideways", 0.0f, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        touch(0, 300, 200, eng::TouchPhase::Began);
        touch(1, 900, 300, eng::TouchPhase::Began);
        frames(1);
        eng::Vec3 before = target();
        touch(0, 300 + c.dx, 200 + c.dy, eng::TouchPhase::Moved);
        touch(1, 900, 300,
              eng::TouchPhase::Moved);  // a tracked right finger lets the target advance
        frames(1);
        float k = mc->swimSpeed * static_cast<float>(mc->underwaterSpeed);
        float fwd = target().z - before.z;
        if (c.dy > 0) {
            EXPECT_NEAR(fwd, c.dy / hUnit() / k, 1e-5f);
        } else if (c.dy < 0) {
            EXPECT_NEAR(fwd, 0.001f / hUnit() / k, 1e-7f);
        } else {
            EXPECT_NEAR(fwd, 0.0f, 1e-7f);
            EXPECT_GT(target().x, before.x);
        }
    }
}

TEST_F(SwimSteering, LeftDragAloneDoesNotMoveAFarTarget) {
    touch(0, 300, 200, eng::TouchPhase::Began);
    frames(1);
    eng::Vec3 before = target();
    touch(0, 300, 300, eng::TouchPhase::Moved);
    frames(1);
    EXPECT_EQ(target(), before);
}

TEST_F(SwimSteering, OnlyExactlyTheMiddleColumnIsBothHalves) {
    struct Case {
        float x;
        const char* finId1;  // the left-half finger
        const char* finId2;  // the right-half finger
    };
    // Half a pixel either side of the column is one half only: the x is not cut to a whole
    // number before the comparison.
    const Case cases[] = {
        {640.0f, "0", "0"},  {640.5f, "-1", "0"}, {639.5f, "0", "-1"},
        {639.0f, "0", "-1"}, {641.0f, "-1", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SetUp();
        touch(0, c.x, 200, eng::TouchPhase::Began);
        frames(1);
        eng::FieldTable table;
        mc->describe(table);
        EXPECT_EQ(table.find("finId1")->get(0).text, c.finId1);
        EXPECT_EQ(table.find("finId2")->get(0).text, c.finId2);
    }
}

TEST_F(SwimSteering, ThreeFingersOrAThirdFingerIdAreNotRead) {
    eng::FieldTable table;
    mc->describe(table);
    auto fin = [&](const char* f) { return table.find(f)->get(0).text; };
    touch(0, 100, 100, eng::TouchPhase::Began);
    touch(1, 900, 100, eng::TouchPhase::Began);
    touch(2, 200, 100, eng::TouchPhase::Began);
    frames(1);
    EXPECT_EQ(fin("finId1"), "-1");
    EXPECT_EQ(fin("finId2"), "-1");
    // Lift one: two fingers remain, but finger 2 has no slot and is not read.
    touch(0, 100, 100, eng::TouchPhase::Ended);
    frames(2);
    EXPECT_EQ(fin("finId1"), "-1");
    EXPECT_EQ(fin("finId2"), "1");
}

TEST_F(SwimSteering, TheUnderwaterSetUpRunsOnceAndTheScoreFollowsTheDistance) {
    mc->isSetUnderwater = false;
    mc->lilyScore->setText("7");
    eng::Vec3 rig = pm->mainCam->localPosition();
    frames(1);
    EXPECT_TRUE(mc->isSetUnderwater);
    pm->mainCam->setLocalPosition(rig + eng::Vec3(0.0f, 0.0f, 3.7f));
    frames(1);
    EXPECT_EQ(mc->lilyScore->text, "10");
    EXPECT_NEAR(mc->forwardDist, 3.7f, 1e-4f);
}

}  // namespace
}  // namespace lily::testing
