// The rewarded-video stand-in in the engine's frame: when "onAdsLoad" and "onAdsReward" reach
// the bridge object, on both sides of each threshold, on unscaled time; what a close, a viewer
// who never finishes and a replaced scene do.
#include "platform/rewarded_video.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using eng::RewardedVideo;
using enginetest::Harness;

// The bridge object's listener: counts the two notifications.
class Listener : public eng::Behaviour {
  public:
    // The notifications arrive as calls by name, so both names must be registered here before a
    // video is requested; the counters then show how often each one came.
    Listener() {
        registerCall("onAdsLoad", [this] { ++loads; });
        registerCall("onAdsReward", [this] { ++rewards; });
    }
    const char* typeName() const override { return "Listener"; }
    int loads = 0;
    int rewards = 0;
};

// The order of the members matters: the scene builder handed to h writes listener, so listener has
// to be initialised first, or its nullptr initialiser would wipe the pointer. The builder captures
// this, so a Fixture must stay where it was built.
struct Fixture {
    Listener* listener = nullptr;
    Harness h{[this](eng::Scene& s) { listener = &s.create("Bridge").add<Listener>(); }};
    RewardedVideo& video() { return h.engine.services.rewardedVideo; }
};

TEST(RewardedVideo, NotificationsComeAtTheirTimesOnUnscaledTime) {
    struct Case {
        const char* name;
        float timeScale;
        bool completes;
        int closeAtFrame;  // -1: never closed
        int frames;
        int loads, rewards;
        // Expected once the last frame has run.
        RewardedVideo::State state;
    };
    // 0.5 s of loading is 30 frames, 5 s of video 300 more.
    const Case cases[] = {
        {"still loading", 1.0f, true, -1, 29, 0, 0, RewardedVideo::State::Loading},
        {"loaded, showing", 1.0f, true, -1, 30, 1, 0, RewardedVideo::State::Showing},
        {"a frame before its end", 1.0f, true, -1, 329, 1, 0, RewardedVideo::State::Showing},
        {"watched to its end", 1.0f, true, -1, 330, 1, 1, RewardedVideo::State::Idle},
        {"slow motion does not stretch it", 0.5f, true, -1, 330, 1, 1, RewardedVideo::State::Idle},
        {"a paused game does not hold it", 0.0f, true, -1, 330, 1, 1, RewardedVideo::State::Idle},
        {"closed early", 1.0f, true, 200, 400, 1, 0, RewardedVideo::State::Idle},
        {"closed while loading does nothing", 1.0f, true, 10, 330, 1, 1,
         RewardedVideo::State::Idle},
        {"a viewer who never finishes", 1.0f, false, -1, 400, 1, 0, RewardedVideo::State::Idle},
    };
    for (const Case& c : cases) {
        Fixture f;
        // If the video ran on scaled time, 330 frames at 0.5 would give it only 2.75 s of the 5.5
        // s it needs, and at 0 it would never load.
        f.h.engine.time.timeScale = c.timeScale;
        f.video().settings.completes = c.completes;
        ASSERT_TRUE(f.video().request(f.listener->gameObject())) << c.name;
        // Counting from 1 makes i the number of frames already run. A close after frame 200 falls
        // between 30 and 330 and ends the showing video without a reward; one after frame 10 is
        // still in loading, so the reward comes at 330 as usual.
        for (int i = 1; i <= c.frames; ++i) {
            f.h.frames(1);
            if (i == c.closeAtFrame)
                f.video().close();
        }
        EXPECT_EQ(f.listener->loads, c.loads) << c.name;
        EXPECT_EQ(f.listener->rewards, c.rewards) << c.name;
        EXPECT_EQ(f.video().state(), c.state) << c.name;
        EXPECT_EQ(f.video().completions, static_cast<unsigned>(c.rewards)) << c.name;
    }
}

TEST(RewardedVideo, OneVideoAtATimeAndNoneWithoutABridge) {
    Fixture f;
    enginetest::LogCapture log;
    EXPECT_FALSE(f.video().request(nullptr));
    EXPECT_TRUE(f.video().request(f.listener->gameObject()));
    EXPECT_FALSE(f.video().request(f.listener->gameObject()));
    // Three calls but one request: a refused one is not counted.
    EXPECT_EQ(f.video().requests, 1u);
    // 30 frames of loading and 300 of video, which frees the slot.
    f.h.frames(330);
    EXPECT_EQ(f.listener->rewards, 1);
    EXPECT_TRUE(f.video().request(f.listener->gameObject())) << "the next one may come";
}

TEST(RewardedVideo, AReplacedSceneDropsTheVideoInFlight) {
    Fixture f;
    ASSERT_TRUE(f.video().request(f.listener->gameObject()));
    // Past the 30 loading frames, with 230 of the video left.
    f.h.frames(100);
    f.h.engine.loadScene("Test");  // the bridge object goes with the old scene
    EXPECT_EQ(f.video().state(), RewardedVideo::State::Idle);
    // More than the 230 frames left, so a video that survived the scene change would have
    // completed by now.
    f.h.frames(400);
    EXPECT_EQ(f.video().completions, 0u);
}

}  // namespace
