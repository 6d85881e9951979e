// The lane buttons through a dive: hidden from the dive until the bubble wall has carried the
// frog back onto a pad, then usable again for the next hop.
#include <gtest/gtest.h>

#include <string>

#include "support/main_scene_fixture.h"
#include "world/player_death.h"

namespace lily::testing {
namespace {

class Surfacing : public RunningTest {
  protected:
    bool lanesShown() const { return mc->controlHolder->activeInHierarchy(); }
};

TEST_F(Surfacing, TheLanesAreHiddenFromTheDiveUntilTheFrogIsBackOnAPad) {
    ASSERT_GE(mc->posVal, 0);
    mc->hasRing = (mc->posVal + 1) % 3;  // a whirlpool beside the pad ahead
    press(mc->hasRing);
    seconds(0.5);
    ASSERT_TRUE(mc->setUnderwater);
    EXPECT_FALSE(lanesShown()) << "pressable during the dive";
    seconds(1.5);
    EXPECT_FALSE(lanesShown()) << "pressable during the swim";

    // The bubble wall of the block just ahead of the swimming frog brings it up onto that
    // block's pad.
    Procedural_block* b = nullptr;
    for (Procedural_block* c : pm->generateItems) {
        const float z = c->blockItems[1]->position().z;
        if (z > frogZ() + 1.0f && (b == nullptr || z < b->blockItems[1]->position().z))
            b = c;
    }
    ASSERT_NE(b, nullptr);
    b->bubbleWall->setActive(true);
    b->bubbleWallTrigger->enabled = true;
    mc->pScr->onTriggerEnter(*b->bubbleWallTrigger);
    ASSERT_FALSE(mc->setUnderwater);
    ASSERT_TRUE(mc->pScr->isRoutineRunning("MoveToSurface"));
    int framesUp = 0;
    while (mc->pScr->isRoutineRunning("MoveToSurface") && framesUp < 60 * 20) {
        EXPECT_FALSE(lanesShown()) << "pressable while the frog is carried up";
        frames(1);
        ++framesUp;
    }
    ASSERT_FALSE(mc->pScr->isRoutineRunning("MoveToSurface"));
    EXPECT_TRUE(lanesShown());
    EXPECT_TRUE(fgB->controlBtns[0]->acceptsPointer());

    // And the next hop lands.
    seconds(0.5);
    ASSERT_GE(mc->posVal, 0) << "the probes report the pad ahead";
    // The first landing after a swim takes the shown score (pads plus units swum) back.
    const int shown = std::stoi(mc->lilyScore->text);
    press(mc->posVal);
    seconds(0.8);
    EXPECT_EQ(mc->scoreVal, shown + 1);
    EXPECT_FALSE(mc->isMoving);
}

// Crocodiles left far behind by the last surfacing (a frog that hopped on for a long while) come
// to their markers with the camera when the frog dives, ahead of it, where the blocks laid
// during the swim can place them.
TEST_F(Surfacing, TheWaitingCrocodilesComeAlongToTheDive) {
    for (CrocUnderwater* c : pm->crcUndwtr) {
        ASSERT_FALSE(c->gameObject()->activeSelf());
        c->gameObject()->setPosition({0.0f, -1.6f, frogZ() - 200.0f});
    }
    mc->hasRing = (mc->posVal + 1) % 3;
    press(mc->hasRing);
    seconds(0.5);
    ASSERT_TRUE(mc->setUnderwater);
    ASSERT_TRUE(mc->isSetUnderwater);
    int ahead = 0;
    for (CrocUnderwater* c : pm->crcUndwtr) {
        EXPECT_GT(c->gameObject()->position().z, camZ())
            << c->gameObject()->name() << " left behind";
        if (c->gameObject()->position().z > frogZ() + 3.0f)
            ++ahead;
    }
    EXPECT_GT(ahead, 0) << "no crocodile ahead of the frog for the blocks to place";
}

}  // namespace
}  // namespace lily::testing
