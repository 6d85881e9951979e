// Timelines: signals crossed or jumped over, play, stop, pause and resume, wrap modes and tracks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/timeline.h"
#include "support/engine_fixture.h"

namespace {

using enginetest::Harness;

// Drives a timeline frame by frame and checks what it does to the objects it points at. Cinematic
// builds one scene with signals, an activation window, a camera move and an animator clip, all
// inside a 4 s timeline. Signals reach SignalSink by call name, and it logs them in order so tests
// can check both count and sequence. Tests call play, step the harness in sixtieths of a second,
// and compare time, signals and object state; frame counts therefore convert directly, 60 to 1 s.
class SignalSink : public eng::Behaviour {
  public:
    const char* typeName() const override { return "SignalSink"; }
    std::vector<std::string> fired;
    SignalSink() {
        for (const char* n : {"LoopIntro", "SkipIntro", "Snap"}) {
            // n is captured by value: it points at a string literal, which outlives the loop and
            // the handler.
            registerCall(n, [this, n] { fired.emplace_back(n); });
        }
    }
    int count(const std::string& n) const {
        int c = 0;
        for (const auto& f : fired) c += f == n;
        return c;
    }
};

// Raw pointers into the scene that h holds, filled while h is being constructed.
struct Cinematic {
    eng::Timeline* tl = nullptr;
    SignalSink* sink = nullptr;
    eng::GameObject* prop = nullptr;
    eng::GameObject* camera = nullptr;
    eng::Animator* anim = nullptr;
    // Must stay the last member. Members initialise in declaration order, so the null defaults
    // above are set before the builder lambda assigns the pointers; declared earlier, h would have
    // its pointers overwritten with null.
    Harness h;
    explicit Cinematic(eng::Timeline::Wrap wrap = eng::Timeline::Wrap::Hold)
        : h([&](eng::Scene& s) {
              auto& receiver = s.create("Receiver");
              sink = &receiver.add<SignalSink>();
              prop = &s.create("Prop");
              camera = &s.create("Camera");
              auto& croc = s.create("Croc");
              auto controller = std::make_shared<eng::AnimatorController>();
              controller->addState("Idle", 1.0f, true);
              controller->addState("Snap", 1.0f, false);
              anim = &croc.add<eng::Animator>();
              anim->setController(controller);
              tl = &s.create("Director").add<eng::Timeline>();
              tl->duration = 4.0;
              tl->wrap = wrap;
              tl->signals.push_back({0.0, &receiver, "LoopIntro"});
              tl->signals.push_back({1.0, &receiver, "SkipIntro"});
              tl->signals.push_back({3.0, &receiver, "Snap"});
              // The prop is on between 0.5 s and 1.5 s, so it is off at time 0.
              tl->activations.push_back({prop, {{0.5, 1.5}}});
              tl->transforms.push_back(
                  {camera, {{0.0, {0, 0, 0}, {0, 0, 0}}, {2.0, {0, 0, 10}, {0, 90, 0}}}});
              tl->animatorTracks.push_back({anim, {{2.5, "Snap"}}});
          }) {}
};

TEST(TimelineSignals, FireOnceWhenCrossed) {
    Cinematic c;
    c.tl->play();
    c.h.frames(1);
    EXPECT_EQ(c.sink->count("LoopIntro"), 1) << "a signal at 0 fires on the first step";
    c.h.frames(58);  // 59/60 s
    EXPECT_EQ(c.sink->count("SkipIntro"), 0);
    c.h.frames(2);
    EXPECT_EQ(c.sink->count("SkipIntro"), 1);
    // 261 frames in total, 4.35 s, which is past the 4 s end: holding there must not repeat any
    // signal.
    c.h.frames(200);  // held at the end
    EXPECT_EQ(c.sink->fired, (std::vector<std::string>{"LoopIntro", "SkipIntro", "Snap"}));
}

TEST(TimelineSignals, AreNotFiredWhenJumpedOverWithSetTime) {
    Cinematic c;
    c.tl->play();
    c.h.frames(10);
    c.tl->setTime(2.0);  // over the signal at 1 s
    c.h.frames(10);
    EXPECT_EQ(c.sink->count("SkipIntro"), 0);
    c.tl->setTime(3.0);  // onto the signal at 3 s: a jump, not a crossing
    c.h.frames(10);
    EXPECT_EQ(c.sink->count("Snap"), 0);
    // 40 frames from 0.5 s reach about 1.17 s, past SkipIntro at 1 s. LoopIntro stays at one
    // because the jump lands after 0.
    c.tl->setTime(0.5);  // back before 1 s: crossing it again fires it again
    c.h.frames(40);
    EXPECT_EQ(c.sink->count("SkipIntro"), 1);
    EXPECT_EQ(c.sink->count("LoopIntro"), 1);
}

// Zero differs from other jump targets: landing on 3 s skips the signal there, but landing on 0
// arms the signal at 0 for the next step.
TEST(TimelineSignals, SetTimeToZeroFiresTheSignalAtZeroAgainOnTheNextStep) {
    Cinematic c;
    c.tl->play();
    c.h.frames(30);
    c.tl->setTime(0.0);  // the menu loop: LoopIntro resets the time to 0
    c.h.frames(1);
    EXPECT_EQ(c.sink->count("LoopIntro"), 2);
}

TEST(TimelinePlayback, PauseKeepsTimeResumeContinuesStopResetsToZero) {
    Cinematic c;
    c.tl->play();
    c.h.frames(30);
    const double t = c.tl->time();
    EXPECT_NEAR(t, 0.5, 1e-6);
    c.tl->pause();
    EXPECT_EQ(c.tl->state(), eng::Timeline::State::Paused);
    c.h.frames(30);
    // Exact equality is intended: a paused timeline must not move its time at all.
    EXPECT_EQ(c.tl->time(), t);
    c.tl->resume();
    EXPECT_TRUE(c.tl->isPlaying());
    c.h.frames(30);
    EXPECT_NEAR(c.tl->time(), 1.0, 1e-6);
    c.tl->stop();
    EXPECT_EQ(c.tl->time(), 0.0);
    EXPECT_EQ(c.tl->state(), eng::Timeline::State::Stopped);
    c.tl->resume();  // a stopped timeline does not resume
    c.h.frames(5);
    EXPECT_EQ(c.tl->time(), 0.0);
    EXPECT_FALSE(c.tl->isPlaying());
    c.tl->setTime(57.316 / 20);  // set while stopped, then played from there
    c.tl->play();
    c.h.frames(1);
    EXPECT_NEAR(c.tl->time(), 57.316 / 20 + 1.0 / 60, 1e-6);
}

TEST(TimelinePlayback, TimeIsDoublePrecision) {
    Cinematic c;
    // Lengthened so that 57.316 lies inside the timeline. That value has no exact float form, so a
    // trip through float would fail the exact comparison below.
    c.tl->duration = 100.0;
    c.tl->setTime(57.316);
    EXPECT_EQ(c.tl->time(), 57.316);
    c.tl->setTime(-3.0);
    EXPECT_EQ(c.tl->time(), 0.0);
}

// One wrap mode and the state expected after a number of frames. For Loop, 540 frames is 9 s,
// leaving 9 - 2 * 4 = 1 s, with Snap crossed at 3 s and 7 s of play.
struct WrapCase {
    eng::Timeline::Wrap wrap;
    int frames;  // from 0, with a 4 s timeline
    double time;
    bool playing;
    int snaps;  // the signal at 3 s
};

class TimelineWraps : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TimelineWraps, AtTheEnd) {
    const WrapCase& w = GetParam();
    Cinematic c(w.wrap);
    c.tl->play();
    c.h.frames(w.frames);
    EXPECT_NEAR(c.tl->time(), w.time, 1e-4);
    EXPECT_EQ(c.tl->isPlaying(), w.playing);
    EXPECT_EQ(c.sink->count("Snap"), w.snaps);
}

INSTANTIATE_TEST_SUITE_P(Modes, TimelineWraps,
                         ::testing::Values(WrapCase{eng::Timeline::Wrap::Hold, 300, 4.0, true, 1},
                                           WrapCase{eng::Timeline::Wrap::None, 300, 0.0, false, 1},
                                           WrapCase{eng::Timeline::Wrap::Loop, 300, 1.0, true,
                                                    1},  // 5 s into a 4 s loop
                                           WrapCase{eng::Timeline::Wrap::Loop, 540, 1.0, true,
                                                    2}));  // 9 s: twice round

TEST(TimelineTracks, SwitchObjectsMoveTransformsAndPlayAnimatorStates) {
    Cinematic c;
    c.tl->play();
    EXPECT_FALSE(c.prop->activeSelf()) << "evaluated as soon as it plays";
    // One frame beyond 0.5 s, so the check does not depend on rounding at the window's edge.
    c.h.frames(31);  // 0.52 s
    EXPECT_TRUE(c.prop->activeSelf());
    c.h.frames(29);  // 1.0 s: halfway along the camera move
    EXPECT_NEAR(c.camera->localPosition().z, 5.0f, 1e-3f);
    c.h.frames(31);  // 1.52 s
    EXPECT_FALSE(c.prop->activeSelf());
    EXPECT_EQ(c.anim->currentStateName(), "Idle");
    c.h.frames(60);  // 2.52 s: past the move and the animator clip
    EXPECT_NEAR(c.camera->localPosition().z, 10.0f, 1e-4f);
    EXPECT_NEAR(c.camera->localEulerAngles().y, 90.0f, 1e-2f);
    EXPECT_EQ(c.anim->currentStateName(), "Snap");
}

TEST(TimelineTracks, AJumpAppliesTheTracksButPlaysNoAnimatorClip) {
    Cinematic c;
    c.tl->play();
    c.h.frames(1);
    c.tl->setTime(3.0);
    // Checked before any frame runs: setTime itself moves the camera, which keeps its last key's
    // pose after 2 s.
    EXPECT_NEAR(c.camera->localPosition().z, 10.0f, 1e-4f);
    c.h.frames(1);
    EXPECT_EQ(c.anim->currentStateName(), "Idle");
}

TEST(TimelinePlayback, AnInactiveDirectorDoesNotAdvance) {
    Cinematic c;
    c.tl->play();
    c.h.frames(6);
    c.tl->gameObject()->setActive(false);
    c.h.frames(60);
    // Six frames give 0.1 s, and the 60 frames spent inactive add nothing.
    EXPECT_NEAR(c.tl->time(), 0.1, 1e-6);
}

}  // namespace
