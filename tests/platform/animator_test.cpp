// Animator state machines: events, normalized time, transitions, parameters, speed and hashes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "support/engine_fixture.h"

namespace {

using enginetest::Harness;
using enginetest::LogCapture;

// Counts the animation events it receives, by name.
class EventSink : public eng::Behaviour {
  public:
    const char* typeName() const override { return "EventSink"; }
    std::vector<std::string> fired;
    // Holds the frame number of each event and runs parallel to fired: entry i of both belongs to
    // the same event, so a test can check order as well as counts.
    std::vector<std::uint64_t> frames;
    EventSink() {
        for (const char* n : {"Hop", "Land", "Tick", "Begin"}) {
            // The lambda copies the pointer n, which points at a string literal, so it stays valid
            // after the loop. An event name outside this list finds no call registered here.
            registerCall(n, [this, n] {
                fired.emplace_back(n);
                frames.push_back(engine().time.frameCount);
            });
        }
    }
    int count(const std::string& n) const {
        int c = 0;
        for (const auto& f : fired) c += f == n;
        return c;
    }
};

// One frog object with an event sink and an animator. A test adds its states to the controller,
// calls build(), then steps frames through h. The raw pointers anim and sink are null before
// build() and point into the scene that h keeps alive.
struct Rig {
    std::shared_ptr<eng::AnimatorController> controller =
        std::make_shared<eng::AnimatorController>();
    eng::Animator* anim = nullptr;
    EventSink* sink = nullptr;
    std::unique_ptr<Harness> h;
    void build() {
        h = std::make_unique<Harness>([this](eng::Scene& s) {
            auto& o = s.create("Frog");
            sink = &o.add<EventSink>();
            anim = &o.add<eng::Animator>();
            anim->setController(controller);
        });
    }
};

TEST(AnimatorEvents, ANonLoopingStateFiresEachEventOnceAndRunsPastOne) {
    Rig r;
    auto& jump = r.controller->addState("Frog_Jump", 1.0f, false);
    jump.events.push_back({0.5f, "Hop"});
    jump.events.push_back({1.0f, "Land"});
    r.build();
    // A frame is 1/60 s, so 29 frames give 0.483, short of the event at 0.5. Frame 30 would land
    // on 0.5 itself, where rounding of the summed steps could decide the result.
    r.h->frames(29);
    EXPECT_EQ(r.sink->count("Hop"), 0);
    r.h->frames(2);  // 31/60 of the state: 0.5 passed
    EXPECT_EQ(r.sink->count("Hop"), 1);
    r.h->frames(150);
    EXPECT_EQ(r.sink->count("Hop"), 1);
    EXPECT_EQ(r.sink->count("Land"), 1);
    // 29 + 2 + 150 = 181 frames of a 1 s state.
    EXPECT_NEAR(r.anim->normalizedTime(), 181.0 / 60.0, 1e-3);  // runs past 1 and keeps going
    EXPECT_EQ(r.anim->currentStateName(), "Frog_Jump");
}

TEST(AnimatorEvents, ALoopingStateFiresEachCycle) {
    Rig r;
    auto& swim = r.controller->addState("Swim", 0.5f, true);
    swim.events.push_back({0.25f, "Tick"});
    swim.events.push_back({1.0f, "Land"});  // the cycle's end
    r.build();
    // 190 frames are 6.33 cycles. Tick, a quarter into a cycle, is passed in the six full cycles
    // and in the started seventh, so 7 times; the end of the cycle is reached only 6 times.
    r.h->frames(190);  // 3.17 s: six cycles of 0.5 s and a third of the seventh
    EXPECT_EQ(r.sink->count("Tick"), 7);
    EXPECT_EQ(r.sink->count("Land"), 6);
    for (std::size_t i = 1; i < r.sink->frames.size(); ++i) {
        // Equal frame numbers are allowed, since two events may fall in one frame.
        EXPECT_LE(r.sink->frames[i - 1], r.sink->frames[i]);
    }
}

TEST(AnimatorEvents, AnEventAtTheStartOfAStateFiresWhenTheStatePlays) {
    Rig r;
    // The state added first is the one the animator starts in, so Frog_Dive and its event stay
    // idle until play() is called.
    r.controller->addState("Idle", 1.0f, true);
    auto& dive = r.controller->addState("Frog_Dive", 1.0f, false);
    dive.events.push_back({0.0f, "Begin"});
    r.build();
    r.h->frames(3);
    EXPECT_EQ(r.sink->count("Begin"), 0);
    r.anim->play("Frog_Dive", 0, 0.0f);
    r.h->frames(1);
    EXPECT_EQ(r.sink->count("Begin"), 1);
    // The state does not loop, so running past its end does not bring the event at 0 round again.
    r.h->frames(60);
    EXPECT_EQ(r.sink->count("Begin"), 1);
    r.anim->play("Frog_Dive", 0, 0.0f);  // replayed from the start: fires again
    r.h->frames(1);
    EXPECT_EQ(r.sink->count("Begin"), 2);
}

struct StartCase {
    float from;     // normalized start time
    bool firesHop;  // event at 0.5 ahead of the start
};

class PlayFrom : public ::testing::TestWithParam<StartCase> {};

TEST_P(PlayFrom, EventsBeforeTheStartTimeDoNotFire) {
    Rig r;
    r.controller->addState("Idle", 1.0f, true);
    r.controller->addState("Frog_Big_Jump", 1.0f, false).events.push_back({0.5f, "Hop"});
    r.build();
    r.anim->play("Frog_Big_Jump", 0, GetParam().from);
    // play() sets the time at once, before a frame has run.
    EXPECT_FLOAT_EQ(r.anim->normalizedTime(), GetParam().from);
    // 90 frames add 1.5 to the normalized time. From 0.18 that passes 0.5 and fires Hop; from 0.6
    // it runs to 2.1 with the event already behind it, and without a loop the event does not come
    // back.
    r.h->frames(90);
    EXPECT_EQ(r.sink->count("Hop"), GetParam().firesHop ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, PlayFrom,
                         ::testing::Values(StartCase{0.0f, true}, StartCase{0.01f, true},
                                           StartCase{0.18f, true}, StartCase{0.6f, false}));

TEST(Animator, SpeedEnabledStopAndInactiveObject) {
    Rig r;
    r.controller->addState("Run", 1.0f, true);
    r.build();
    r.anim->speed = 2.0f;
    r.h->frames(30);
    // 30 frames at double speed cover 1 s. The time of a looping state counts whole cycles, so it
    // reads 1.0 here and does not wrap to 0.
    EXPECT_NEAR(r.anim->normalizedTime(), 1.0, 1e-4);
    r.anim->enabled = false;
    r.h->frames(10);
    EXPECT_NEAR(r.anim->normalizedTime(), 1.0, 1e-4);
    r.anim->enabled = true;
    r.anim->stopPlayback();
    r.h->frames(10);
    EXPECT_NEAR(r.anim->normalizedTime(), 1.0, 1e-4);
    r.anim->play("Run", 0, -1.0f);  // a negative start keeps the current time of the same state
    EXPECT_NEAR(r.anim->normalizedTime(), 1.0, 1e-4);
    r.anim->gameObject()->setActive(false);
    r.h->frames(10);
    EXPECT_NEAR(r.anim->normalizedTime(), 1.0, 1e-4);
    r.anim->gameObject()->setActive(true);
    // 15 frames at speed 2 add 0.5. This shows that the animator runs again after the stop, and
    // that speed and time were kept while the object was inactive.
    r.h->frames(15);
    EXPECT_NEAR(r.anim->normalizedTime(), 1.5, 1e-4);
}

TEST(Animator, UnscaledTimeRunsWhileTheGameStandsStill) {
    struct Case {
        bool unscaled;
        float timeScale;
        float expect;  // normalized time after 30 frames of a 1 s state
    };
    const Case cases[] = {{false, 1.0f, 0.5f},
                          {false, 0.0f, 0.0f},
                          {false, 0.5f, 0.25f},
                          {true, 0.0f, 0.5f},
                          {true, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        // A fresh rig for each case, so time starts at 0 and no scale carries over.
        Rig r;
        r.controller->addState("UI_bounceIn", 1.0f, false);
        r.build();
        r.anim->unscaledTime = c.unscaled;
        r.h->engine.time.timeScale = c.timeScale;
        // 30 frames are 0.5 s of real time; a time scale of 0.5 makes that 0.25 unless the
        // animator runs on unscaled time.
        r.h->frames(30);
        EXPECT_NEAR(r.anim->normalizedTime(), c.expect, 1e-4)
            << "unscaled " << c.unscaled << " scale " << c.timeScale;
    }
}

TEST(Animator, TransitionsOnBoolFloatAndExitTime) {
    Rig r;
    r.controller->addState("Idle", 1.0f, true);
    r.controller->addState("Swim", 1.0f, true);
    r.controller->addState("Surface", 0.5f, false);
    r.controller->addState("Dead", 1.0f, false);
    r.controller->boolParameters = {"underwater", "dead"};
    r.controller->floatParameters = {"BlendX"};
    // The -1 at the end means no exit time: the transition is taken as soon as its conditions
    // hold.
    r.controller->transitions.push_back(
        {"Idle", "Swim", {{"underwater", true, 0.0f, false}}, -1.0f});
    r.controller->transitions.push_back({"Swim", "Surface", {{"BlendX", true, 0.5f, true}}, -1.0f});
    r.controller->transitions.push_back({"Surface", "Idle", {}, 1.0f});  // when the clip ends
    // An empty source name lets the transition start from whatever state is current.
    r.controller->transitions.push_back({"", "Dead", {{"dead", true, 0.0f, false}}, -1.0f});
    r.build();
    r.h->frames(2);
    EXPECT_EQ(r.anim->currentStateName(), "Idle");
    // The parameter reads back at once, but the state changes only when the next frame runs.
    r.anim->setBool("underwater", true);
    EXPECT_TRUE(r.anim->getBool("underwater"));
    r.h->frames(1);
    EXPECT_EQ(r.anim->currentStateName(), "Swim");
    r.anim->setFloat("BlendX", 0.5f);  // not above the threshold
    r.h->frames(2);
    EXPECT_EQ(r.anim->currentStateName(), "Swim");
    r.anim->setFloat("BlendX", 0.6f);
    r.h->frames(1);
    EXPECT_EQ(r.anim->currentStateName(), "Surface");
    // Cleared before the clip ends; left true, it would send Idle straight on to Swim.
    r.anim->setBool("underwater", false);
    r.h->frames(29);  // 29/30 of the surfacing clip
    EXPECT_EQ(r.anim->currentStateName(), "Surface");
    r.h->frames(2);
    EXPECT_EQ(r.anim->currentStateName(), "Idle");
    r.anim->setBool("dead", true);
    r.h->frames(1);
    EXPECT_EQ(r.anim->currentStateName(), "Dead");
    r.h->frames(5);  // an any-state transition does not restart its own target
    // The parameter dead is still true in these frames, so a restart would hold the time near 0.
    // The frame that made the transition adds nothing to the new state, hence 5/60 and not 6/60.
    EXPECT_NEAR(r.anim->normalizedTime(), 5.0 / 60.0, 1e-4);
}

TEST(Animator, HashesAreFnv1aOfTheNameAndPlayByHash) {
    EXPECT_EQ(eng::stateHash(""), 0x811c9dc5u);   // FNV-1a offset basis
    // One round of the hash: 0x811c9dc5 xor 0x61 is 0x811c9da4, and that times the prime
    // 0x01000193, kept to 32 bits, is 0xe40c292c.
    EXPECT_EQ(eng::stateHash("a"), 0xe40c292cu);  // published test vector
    EXPECT_EQ(eng::stateHash("foobar"), 0xbf9cf968u);
    Rig r;
    r.controller->addState("Idle", 1.0f, true);
    r.controller->addState("Frog_Jump", 1.0f, false);
    r.build();
    r.anim->play(eng::stateHash("Frog_Jump"), 0, 0.25f);
    EXPECT_EQ(r.anim->currentStateName(), "Frog_Jump");
    EXPECT_EQ(r.anim->currentStateHash(), eng::stateHash("Frog_Jump"));
    EXPECT_TRUE(r.anim->isName("Frog_Jump"));
    EXPECT_FLOAT_EQ(r.anim->normalizedTime(), 0.25f);
}

TEST(Animator, UnknownStatesParametersAndLayersWarnAndChangeNothing) {
    // Created before the rig, so a warning logged while the scene is built would also count and
    // break the exact totals below.
    LogCapture logs;
    Rig r;
    r.controller->addState("Idle", 1.0f, true);
    r.build();
    r.anim->play("Frog_Fly", 0, 0.0f);
    r.anim->play(eng::stateHash("Frog_Fly"), 0, 0.0f);
    r.anim->play("Idle", 5, 0.0f);
    r.anim->setBool("nope", true);
    r.anim->setFloat("nope", 1.0f);
    // One warning for each of the five calls above: two unknown states, one layer out of range and
    // two undeclared parameters. The count is taken before the reads below, so it says nothing
    // about whether those warn.
    EXPECT_EQ(logs.warnings(), 5u);
    EXPECT_EQ(r.anim->currentStateName(), "Idle");
    // Setting an undeclared parameter does not create it; reading it gives false or 0, and a layer
    // out of range gives an empty name or time 0.
    EXPECT_FALSE(r.anim->getBool("nope"));
    EXPECT_EQ(r.anim->getFloat("nope"), 0.0f);
    EXPECT_EQ(r.anim->currentStateName(7), "");
    EXPECT_EQ(r.anim->normalizedTime(-1), 0.0f);
}

TEST(Animator, AnEventWithNoReceiverWarnsAndPlaybackGoesOn) {
    LogCapture logs;
    Rig r;
    r.controller->addState("Idle", 1.0f, true).events.push_back({0.5f, "NobodyListens"});
    r.build();
    // 40 frames pass 0.5 once and stop short of the second cycle, so exactly one warning is due.
    r.h->frames(40);
    EXPECT_EQ(logs.warnings(), 1u);
    EXPECT_TRUE(logs.contains("NobodyListens"));
    EXPECT_NEAR(r.anim->normalizedTime(), 40.0 / 60.0, 1e-4);
}

}  // namespace
