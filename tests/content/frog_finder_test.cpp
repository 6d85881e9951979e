#include <gtest/gtest.h>

#include "content/frog_finder.h"
#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

class FrogFinderTest : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        settlePool();
        finder = scene->findObjectOfType<content::FrogFinder>(true);
        ASSERT_NE(finder, nullptr);
        ASSERT_NE(finder->marker, nullptr);
        ASSERT_NE(finder->lamp, nullptr);
    }
    eng::GameObject& frog() { return *mc->player; }
    eng::GameObject& arrow() { return *finder->marker->gameObject(); }
    // The camera this far behind the frog along the river (no exactness needed here).
    void cameraBehind(float units) {
        eng::Vec3 p = mc->mainCam->position();
        mc->mainCam->setPosition({p.x, p.y, frogZ() - units});
    }
    float frogDistance() { return glm::distance(frog().position(), mc->mainCam->position()); }

    content::FrogFinder* finder = nullptr;
};

// The arrow shows only once the frog is far enough ahead of the camera to be small, fades in over
// a stretch rather than popping, and keeps its size on screen: its scale grows with the distance.
TEST_F(FrogFinderTest, TheArrowShowsOverAFarFrogAndKeepsItsSizeOnScreen) {
    struct Case {
        const char* name;
        float behind;  // units along z from the camera to the frog
        bool shown;
        bool fading;
    };
    const Case cases[] = {
        {"at the start", 7.0f, false, false},
        {"just short of the show distance", 9.0f, false, false},
        {"fading in", 10.5f, true, true},
        {"well ahead", 20.0f, true, false},
        {"far ahead", 40.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cameraBehind(c.behind);
        frames(1);
        const float d = frogDistance();
        EXPECT_EQ(finder->marker->visible, c.shown) << "distance " << d;
        EXPECT_FLOAT_EQ(finder->marker->tint.w, finder->markerAlpha);
        if (c.fading) {
            EXPECT_GT(finder->markerAlpha, 0.0f);
            EXPECT_LT(finder->markerAlpha, 1.0f);
        } else {
            EXPECT_EQ(finder->markerAlpha, c.shown ? 1.0f : 0.0f);
        }
        if (!c.shown)
            continue;
        // Over the frog, and as much bigger as it is farther than the reference distance.
        const float scale = d / finder->referenceDistance;
        EXPECT_NEAR(arrow().localScale().x, scale, 1e-4f);
        EXPECT_NEAR(arrow().position().x, frog().position().x, 1e-4f);
        EXPECT_NEAR(arrow().position().z, frog().position().z, 1e-4f);
        const float above = arrow().position().y - frog().position().y;
        EXPECT_GE(above, (finder->height - finder->bobHeight) * scale - 1e-4f);
        EXPECT_LE(above, (finder->height + finder->bobHeight) * scale + 1e-4f);
    }
}

// It follows the frog from frame to frame, across lanes and along the river.
TEST_F(FrogFinderTest, TheArrowFollowsTheFrog) {
    cameraBehind(20.0f);
    for (eng::Vec3 to : {eng::Vec3(-1.2f, 0.05f, 0.0f), eng::Vec3(1.2f, 0.05f, 2.5f),
                         eng::Vec3(0.0f, 0.05f, 5.0f)}) {
        frog().setPosition(to + eng::Vec3(0.0f, 0.0f, frogZ()));
        frames(1);
        ASSERT_TRUE(finder->marker->visible);
        EXPECT_NEAR(arrow().position().x, frog().position().x, 1e-4f);
        EXPECT_NEAR(arrow().position().z, frog().position().z, 1e-4f);
        EXPECT_GT(arrow().position().y, frog().position().y);
    }
}

// Under the water the arrow is gone and the lamp rides with the frog; above it the lamp is off.
// A frog that is gone (eaten) has neither.
TEST_F(FrogFinderTest, TheLampLightsTheFrogUnderTheWaterOnly) {
    cameraBehind(20.0f);
    frames(1);
    EXPECT_TRUE(finder->marker->visible);
    EXPECT_FALSE(finder->lamp->enabled);

    mc->underwaterSet = true;
    for (eng::Vec3 to : {eng::Vec3(-1.0f, -1.2f, 3.0f), eng::Vec3(0.8f, -2.0f, 6.0f)}) {
        frog().setPosition(to + eng::Vec3(0.0f, 0.0f, frogZ()));
        frames(1);
        EXPECT_FALSE(finder->marker->visible);
        EXPECT_TRUE(finder->lamp->enabled);
        EXPECT_TRUE(eng::approxEqual(finder->lamp->gameObject()->position(),
                                     frog().position() + finder->lampOffset));
    }

    frog().setActive(false);
    frames(1);
    EXPECT_FALSE(finder->lamp->enabled);
    mc->underwaterSet = false;
    frames(1);
    EXPECT_FALSE(finder->marker->visible);
}

// A frog that fell in the water stays where it is, but the arrow no longer hangs over it.
TEST_F(FrogFinderTest, NoArrowOverAFrogThatDied) {
    cameraBehind(20.0f);
    frames(1);
    ASSERT_TRUE(finder->marker->visible);
    mc->died = true;
    frames(1);
    EXPECT_FALSE(finder->marker->visible);
}

}  // namespace
}  // namespace lily::testing
