// The rewarded video on the real main scene: the service's request, "onAdsLoad" and completion,
// the death prompt's video revive, a video closed early, and what one number, packNum, decides.
#include "persist/china_ads_script.h"

#include <gtest/gtest.h>

#include <string>

#include "persist/gems_time_script.h"
#include "persist/house_ad.h"
#include "platform/log.h"
#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

void capture(eng::LogLevel, const char* line, void* user) {
    static_cast<std::string*>(user)->append(line).append("\n");
}

// A run under way whose frog has just fallen into the water, with the prompt fully shown. No
// store and no network: the gem packs' checks fail at once.
class VideoRevive : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ads = scene->findObjectOfType<ChinaAdsScript>(true);
        timer = scene->findObjectOfType<GemsTimeScript>(true);
        houseAd = scene->findObjectOfType<HouseAd>(true);
        ASSERT_NE(ads, nullptr);
        ASSERT_NE(timer, nullptr);
        ASSERT_NE(houseAd, nullptr);
        settlePool();
        app::startRun(engine());
        frames(1);
        gems = mc->saveLoad->totalGemsText;
    }
    void dieAndWaitForPrompt() {
        int lane = 0;
        while (lane == mc->posVal || lane == mc->hasRing) ++lane;
        mc->SetJump(lane, false);
        seconds(1.5);
        ASSERT_EQ(promptAlpha(), 1.0f);
        ASSERT_TRUE(mc->died);
    }
    float promptAlpha() const {
        return pm->uiAnim->gameObject()->getComponent<eng::CanvasGroup>()->alpha;
    }
    eng::Button& button(const std::string& path) {
        return *scene->find(path)->getComponent<eng::Button>();
    }
    // Runs frames until the video has loaded and is on screen.
    void untilShowing() {
        for (int i = 0; i < 120 && !video().showing(); ++i) frames(1);
        ASSERT_TRUE(video().showing());
        frames(1);  // the house ad notices in the next update
    }
    eng::RewardedVideo& video() { return engine().services.rewardedVideo; }

    ChinaAdsScript* ads = nullptr;
    GemsTimeScript* timer = nullptr;
    HouseAd* houseAd = nullptr;
    eng::Text* gems = nullptr;
};

TEST_F(VideoRevive, AVideoWatchedToTheEndRevivesTheFrogAndPutsThePostProcessingBack) {
    dieAndWaitForPrompt();
    mc->saveLoad->mainCamData->renderPostProcessing = false;  // as the prompt left it
    gems->setText("7");
    std::string log;
    eng::setLogLevel(eng::LogLevel::Info);
    eng::setLogSink(capture, &log);
    engine().queueClick(button("UI/DeathPrompt/ReviveVideo"));
    untilShowing();
    eng::setLogSink(nullptr, nullptr);
    eng::setLogLevel(eng::LogLevel::Error);
    EXPECT_NE(log.find("onAdsLoad"), std::string::npos) << log;
    EXPECT_EQ(ads->packNum, -1);
    // The house ad covers the game and counts the seconds down.
    EXPECT_EQ(houseAd->group->alpha, 1.0f);
    EXPECT_EQ(houseAd->countdown->text, "5");
    seconds(2.1);
    EXPECT_EQ(houseAd->countdown->text, "3");
    EXPECT_TRUE(mc->died) << "nothing is paid before the end";
    seconds(3.0);
    EXPECT_EQ(video().completions, 1u);
    EXPECT_FALSE(mc->died);
    EXPECT_TRUE(pm->moveEnviro);
    EXPECT_TRUE(mc->saveLoad->mainCamData->renderPostProcessing);
    EXPECT_EQ(gems->text, "7") << "a revive video pays no pack";
    frames(30);
    EXPECT_EQ(promptAlpha(), 0.0f);
    EXPECT_EQ(houseAd->group->alpha, 0.0f);
}

TEST_F(VideoRevive, AVideoClosedEarlyPaysNothing) {
    dieAndWaitForPrompt();
    engine().queueClick(button("UI/DeathPrompt/ReviveVideo"));
    untilShowing();
    seconds(4.0);
    engine().queueClick(button("UI/HouseAd/Close"));
    seconds(3.0);
    EXPECT_EQ(video().completions, 0u);
    EXPECT_EQ(video().closedEarly, 1u);
    EXPECT_TRUE(mc->died);
    EXPECT_EQ(promptAlpha(), 1.0f) << "the prompt stays, and a second video may be asked for";
    EXPECT_EQ(houseAd->group->alpha, 0.0f);
    engine().queueClick(button("UI/DeathPrompt/ReviveVideo"));
    untilShowing();
    seconds(5.1);
    EXPECT_FALSE(mc->died);
}

TEST_F(VideoRevive, AReviveAfterAnUnwatchedPackVideoRevivesInsteadOfPayingThePack) {
    // A pack video asked for and closed early leaves its pack number behind.
    timer->CompareTime(2);
    untilShowing();
    engine().queueClick(button("UI/HouseAd/Close"));
    frames(2);
    EXPECT_EQ(ads->packNum, 2);
    gems->setText("0");
    dieAndWaitForPrompt();
    engine().queueClick(button("UI/DeathPrompt/ReviveVideo"));
    frames(2);
    EXPECT_EQ(ads->packNum, -1);
    untilShowing();
    seconds(5.1);
    EXPECT_FALSE(mc->died);
    EXPECT_EQ(gems->text, "0");
}

TEST_F(VideoRevive, APackVideoWatchedToTheEndPaysItsGemsAndNoRevive) {
    dieAndWaitForPrompt();
    struct Case {
        std::int32_t pack;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {1, "3", "8"},
        {2, "3", "13"},
        {3, "3", "23"},
        {4, "3", "53"},
        // The total stays a 32-bit number.
        {4, "2147483600", "2147483647"},
    };
    for (const Case& c : cases) {
        gems->setText(c.before);
        timer->CompareTime(c.pack);
        untilShowing();
        seconds(5.1);
        EXPECT_EQ(gems->text, c.after) << c.pack;
        EXPECT_EQ(ads->packNum, -1);
    }
    EXPECT_TRUE(mc->died);
}

TEST_F(VideoRevive, APackPressedWhileAVideoIsOnItsWayChangesNothing) {
    gems->setText("0");
    timer->CompareTime(1);
    timer->CompareTime(4);  // still loading
    EXPECT_EQ(ads->packNum, 1);
    untilShowing();
    timer->CompareTime(3);  // showing
    EXPECT_FALSE(video().request(ads->gameObject()));
    EXPECT_EQ(video().requests, 1u);
    seconds(5.1);
    EXPECT_EQ(gems->text, "5");
}

}  // namespace
}  // namespace lily::testing
