// The hop marks: the row ahead's pad (and whirlpool) is marked for the lane that reaches it,
// open water is not, and nothing is marked where a press does not hop: on the menu, in the
// middle of a hop, after a fall, or with the marks switched off in the settings.
#include <gtest/gtest.h>

#include "content/hop_marks.h"
#include "persist/save_and_load.h"
#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

class HopMarksTest : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        marks = scene->findObjectOfType<content::HopMarks>(true);
        ASSERT_NE(marks, nullptr);
    }
    // What each lane shows: the pad's mark on posVal, the whirlpool's on hasRing, nothing else.
    void expectRowMarked() {
        for (int lane = 0; lane < 3; ++lane) {
            const std::int32_t want = lane == mc->posVal ? 1 : lane == mc->hasRing ? 2 : 0;
            EXPECT_EQ(marks->shown[static_cast<std::size_t>(lane)], want) << "lane " << lane;
            EXPECT_EQ(marks->rings[static_cast<std::size_t>(lane)]->visible, want != 0);
            EXPECT_EQ(marks->keys[static_cast<std::size_t>(lane)]->gameObject()->activeSelf(),
                      want != 0);
        }
    }
    void expectNothingMarked(const char* where) {
        for (int lane = 0; lane < 3; ++lane) {
            EXPECT_EQ(marks->shown[static_cast<std::size_t>(lane)], 0)
                << where << ", lane " << lane;
            EXPECT_FALSE(marks->rings[static_cast<std::size_t>(lane)]->visible) << where;
        }
    }
    content::HopMarks* marks = nullptr;
};

TEST_F(HopMarksTest, TheRowAheadIsMarkedWhileAPressHops) {
    settlePool();
    expectNothingMarked("on the menu");
    ASSERT_TRUE(app::startRun(engine()));
    frames(2);
    ASSERT_GE(mc->posVal, 0);
    expectRowMarked();
    // The ring lies on the landing spot of its lane, and the key says what the lane button says.
    const auto lane = static_cast<std::size_t>(mc->posVal);
    const eng::Vec3 ring = marks->rings[lane]->gameObject()->position();
    const eng::Vec3 spot = mc->gridSpotsTemp[lane]->position();
    EXPECT_NEAR(ring.x, spot.x, 1e-4f);
    EXPECT_NEAR(ring.z, spot.z, 1e-4f);
    const std::string& key = marks->keys[lane]->text;
    EXPECT_FALSE(key.empty());
    EXPECT_TRUE(key == marks->laneKeys[lane]->text || key == marks->laneArrows[lane]->text) << key;

    // A hop onto the pad: nothing is marked while the frog is in the air, the next row once it
    // has landed.
    engine().queueClick(*fgB->controlBtns[lane]);
    for (int i = 0; i < 60 && !mc->isMoving; ++i) frames(1);
    frames(1);  // the marks look at the frog once a frame, before the hop's delayed start
    ASSERT_TRUE(mc->isMoving);
    expectNothingMarked("in the middle of a hop");
    seconds(1.0);
    ASSERT_FALSE(mc->isMoving);
    ASSERT_FALSE(mc->died);
    expectRowMarked();

    // Switched off in the settings: gone at once, back when switched on.
    mc->saveLoad->savedUserPrefs[SaveAndLoad::kHopMarksOffPref] = true;
    frames(1);
    expectNothingMarked("switched off");
    mc->saveLoad->savedUserPrefs[SaveAndLoad::kHopMarksOffPref] = false;
    frames(1);
    expectRowMarked();

    // A hop into open water: the run ends and nothing is marked.
    int water = 0;
    while (water == mc->posVal || water == mc->hasRing) ++water;
    mc->SetJump(water, false);
    seconds(1.5);
    ASSERT_TRUE(mc->died);
    expectNothingMarked("after the fall");
}

}  // namespace
}  // namespace lily::testing
