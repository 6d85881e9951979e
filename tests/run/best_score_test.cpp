// The best score on the death prompt, whichever way the run ended.
#include <gtest/gtest.h>

#include <string>

#include "run/function_calls.h"
#include "support/main_scene_fixture.h"
#include "world/croc_min_attack.h"
#include "world/croc_underwater.h"

namespace lily::testing {
namespace {

class BestScore : public MainSceneTest {
  protected:
    float promptAlpha() const {
        return pm->uiAnim->gameObject()->getComponent<eng::CanvasGroup>()->alpha;
    }
    const std::string& promptText(const char* name) const {
        return scene->find(std::string("UI/DeathPrompt/") + name)->getComponent<eng::Text>()->text;
    }
    // Runs until the prompt is fully shown, for at most `limit` seconds.
    bool waitForPrompt(double limit) {
        for (double t = 0; t < limit && promptAlpha() < 1.0f; t += 1.0 / 60.0) frames(1);
        return promptAlpha() == 1.0f;
    }
    void setScore(std::int32_t pads) {
        mc->scoreVal = pads;
        mc->lilyScore->setText(std::to_string(pads));
    }
    // A hop into a lane with neither the pad nor a whirlpool ahead.
    void fall() {
        int lane = 0;
        while (lane == mc->posVal || lane == mc->hasRing) ++lane;
        mc->SetJump(lane, false);
    }
    void biteUnderwater() {
        mc->setUnderwater = true;
        mc->isSetUnderwater = true;  // the dive's one-time set-up is not under test here
        mc->frogCamDist = -1e6f;     // the camera does not end this run
        CrocUnderwater* croc = pm->crcUndwtr[0];
        croc->gameObject()->setActive(true);
        croc->setEnabled(true);
        croc->gameObject()->find("Jaws")->getComponent<CrocMinAttack>()->onTriggerEnter(*mc->bCol);
    }
};

TEST_F(BestScore, EveryWayOfDyingRaisesTheBestOnThePrompt) {
    enum class Way { Camera, Fall, PadBite, Underwater };
    struct Case {
        const char* name;
        Way way;
        bool swims;  // underwater the score label shows the distance swum, not the pads
    };
    const Case cases[] = {
        {"caught by the camera", Way::Camera, false},
        {"fell into the water", Way::Fall, false},
        {"bitten leaving a pad without the high jump", Way::PadBite, false},
        {"bitten underwater", Way::Underwater, true},
    };
    constexpr std::int32_t kPads = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        settlePool();
        app::startRun(engine());
        frames(1);
        mc->highScore->setText("3");
        mc->scoreVal = kPads;
        mc->lilyScore->setText(std::to_string(kPads));
        if (c.way == Way::Fall)
            fall();
        if (c.way == Way::PadBite)
            mc->Died(true);
        if (c.way == Way::Underwater)
            biteUnderwater();
        ASSERT_TRUE(waitForPrompt(30.0));
        frames(1);
        const std::string& shown = promptText("Score");
        if (c.swims) {
            EXPECT_GT(std::stoi(shown), 3);  // above the best the run started with
        } else {
            EXPECT_EQ(shown, std::to_string(kPads));
        }
        EXPECT_EQ(mc->highScore->text, shown);
        EXPECT_EQ(promptText("Best"), shown);
    }
}

TEST_F(BestScore, ABestAboveTheRunIsKeptAndARevivedRunRaisesItAgain) {
    settlePool();
    app::startRun(engine());
    frames(1);
    mc->highScore->setText("50");
    setScore(12);
    fall();
    ASSERT_TRUE(waitForPrompt(5.0));
    frames(1);
    EXPECT_EQ(promptText("Best"), "50");

    // Revive, play on past the best and be caught by the camera.
    mc->saveLoad->mainFliesUI->setText("100000");
    engine().queueClick(*scene->find("UI/DeathPrompt/ReviveFlies")->getComponent<eng::Button>());
    frames(1);
    ASSERT_FALSE(mc->died);
    seconds(1.0);
    ASSERT_LT(promptAlpha(), 1.0f);
    setScore(61);
    ASSERT_TRUE(waitForPrompt(30.0));
    frames(1);
    EXPECT_EQ(promptText("Best"), "61");
}

}  // namespace
}  // namespace lily::testing
