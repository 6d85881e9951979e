// Delayed calls by name and timed routines, driven one frame at a time through a real engine.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/routine.h"
#include "support/engine_fixture.h"

namespace {

using enginetest::Harness;
using enginetest::LogCapture;

// A behaviour with a few operations and routines of the kinds the game uses.
class Ops : public eng::Behaviour {
  public:
    const char* typeName() const override { return "Ops"; }
    std::vector<std::string> log;
    std::vector<std::uint64_t> frames;  // frame of each logged event
    int selfCancelRuns = 0;
    int plainRuns = 0;
    int steps = 0;
    float waitFor = 0.001f;

    Ops() {
        registerCall("Mark", [this] { note("Mark"); });
        registerCall("A", [this] { note("A"); });
        registerCall("B", [this] { note("B"); });
        registerCall("C", [this] { note("C"); });
        registerCall("D", [this] { note("D"); });
        // Cancels its own pending calls when it runs, so a name scheduled several times runs once.
        registerCall("SetCrocsWithDelay", [this] {
            cancelInvoke("SetCrocsWithDelay");
            ++selfCancelRuns;
        });
        registerCall("Plain", [this] { ++plainRuns; });
        registerCall("Again", [this] {
            note("Again");
            invoke("Again", 0.0f);
        });
        registerRoutine("Stepper", [this] { return stepper(); });
        registerRoutine("Other", [this] { return other(); });
        registerRoutine("Once", [this] { return once(); });
        registerRoutine("StopsItself", [this] { return stopsItself(); });
        registerRoutine("Frames", [this] { return byFrames(); });
        registerRoutine("Counts");  // needs its arguments: started with a body
    }

    void note(const std::string& s) {
        log.push_back(s);
        frames.push_back(engine().time.frameCount);
    }

    eng::Routine stepper() {
        for (;;) {
            note("step" + std::to_string(steps++));
            co_await eng::waitSeconds(waitFor);
        }
    }
    eng::Routine other() {
        for (;;) {
            note("other");
            co_await eng::waitSeconds(0.001f);
        }
    }
    eng::Routine once() {
        note("once:begin");
        co_await eng::waitSeconds(0.99f);
        note("once:end");
    }
    eng::Routine stopsItself() {
        note("self:1");
        co_await eng::waitSeconds(0.001f);
        note("self:2");
        stopRoutine("StopsItself");
        co_await eng::waitSeconds(0.001f);
        note("self:3");  // never reached
    }
    // Counts up from `from` once a frame, under its own tag.
    eng::Routine counts(std::string tag, int from) {
        for (int n = from;; ++n) {
            note(tag + std::to_string(n));
            co_await eng::nextFrame();
        }
    }
    eng::Routine byFrames() {
        for (;;) {
            note("frame");
            co_await eng::nextFrame();
        }
    }
};

struct OpsScene {
    eng::GameObject* parent = nullptr;
    eng::GameObject* obj = nullptr;
    Ops* ops = nullptr;
    Ops* sibling = nullptr;
    Harness h;
    OpsScene()
        : h([this](eng::Scene& s) {
              parent = &s.create("Parent");
              obj = &s.create("Child", parent);
              ops = &obj->add<Ops>();
              sibling = &s.create("Sibling").add<Ops>();
          }) {}
    int count(const std::string& what) const {
        int n = 0;
        for (const auto& s : ops->log) n += s == what;
        return n;
    }
};

// ------------------------------------------------------------------------------ delayed calls

struct DelayCase {
    float delay;          // scaled seconds, scheduled outside a frame at time 0
    std::uint64_t frame;  // first frame whose time is at or past the due time
};

class DelayedCallDue : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayedCallDue, RunsInTheFirstFrameAtOrPastItsDueTimeAndNotBefore) {
    OpsScene s;
    s.ops->invoke("Mark", GetParam().delay);
    EXPECT_TRUE(s.ops->isInvoking("Mark"));
    s.h.frames(static_cast<int>(GetParam().frame) - 1);
    EXPECT_EQ(s.count("Mark"), 0) << "ran early";
    s.h.frames(1);
    ASSERT_EQ(s.count("Mark"), 1);
    EXPECT_EQ(s.ops->frames.back(), GetParam().frame);
    EXPECT_FALSE(s.ops->isInvoking("Mark"));
    s.h.frames(5);
    EXPECT_EQ(s.count("Mark"), 1) << "ran twice";
}

// At 60 frames per second frame k ends at time k/60 s.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedCallDue,
                         ::testing::Values(DelayCase{0.0f, 1}, DelayCase{0.001f, 1},
                                           DelayCase{0.02f, 2}, DelayCase{0.04f, 3},
                                           DelayCase{0.49f, 30}, DelayCase{1.01f, 61}));

TEST(DelayedCalls, RunInDueOrderWithTiesInSchedulingOrder) {
    OpsScene s;
    s.ops->invoke("A", 0.30f);
    s.ops->invoke("B", 0.10f);
    s.ops->invoke("C", 0.10f);
    s.ops->invoke("D", 0.05f);
    s.h.frames(60);  // all due by one second; several in the same frame
    EXPECT_EQ(s.ops->log, (std::vector<std::string>{"D", "B", "C", "A"}));
}

TEST(DelayedCalls, SeveralDueInOneFrameRunInDueOrder) {
    OpsScene s;
    s.ops->invoke("A", 0.015f);
    s.ops->invoke("B", 0.005f);
    s.ops->invoke("C", 0.010f);
    s.h.frames(1);  // all three fall inside the first frame
    EXPECT_EQ(s.ops->log, (std::vector<std::string>{"B", "C", "A"}));
}

TEST(DelayedCalls, ACallScheduledWhileCallsRunWaitsForTheNextFrame) {
    OpsScene s;
    s.ops->invoke("Again", 0.0f);
    s.h.frames(5);
    // One run per frame: the zero-delay call it schedules for itself never runs in the same step.
    EXPECT_EQ(s.count("Again"), 5);
    EXPECT_EQ(s.ops->frames, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
}

TEST(DelayedCalls, AnOperationThatCancelsItsOwnCallsRunsOnceWhenScheduledSeveralTimes) {
    OpsScene s;
    for (float d : {0.1f, 0.1f, 0.2f, 0.5f}) {
        s.ops->invoke("SetCrocsWithDelay", d);
        s.ops->invoke("Plain", d);
    }
    EXPECT_TRUE(s.ops->isInvoking("SetCrocsWithDelay"));
    s.h.frames(60);
    EXPECT_EQ(s.ops->selfCancelRuns, 1);
    EXPECT_FALSE(s.ops->isInvoking("SetCrocsWithDelay"));
    // The same schedule without the cancel runs every time: the single run above is the cancel's
    // doing.
    EXPECT_EQ(s.ops->plainRuns, 4);
    EXPECT_FALSE(s.ops->isInvoking("Plain"));
}

TEST(DelayedCalls, CancelByNameLeavesTheOtherNamesAndCancelAllLeavesNone) {
    OpsScene s;
    s.ops->invoke("A", 0.1f);
    s.ops->invoke("B", 0.1f);
    s.ops->invoke("A", 0.2f);
    s.sibling->invoke("A", 0.1f);
    s.ops->cancelInvoke("A");
    EXPECT_FALSE(s.ops->isInvoking("A"));
    EXPECT_TRUE(s.ops->isInvoking("B"));
    EXPECT_TRUE(s.sibling->isInvoking("A"))
        << "another behaviour's call of the same name was cancelled";
    s.ops->invoke("C", 0.1f);
    s.ops->cancelInvoke();
    s.h.frames(30);
    EXPECT_TRUE(s.ops->log.empty());
    EXPECT_EQ(s.sibling->log, (std::vector<std::string>{"A"}));
}

TEST(DelayedCalls, RunWhileTheObjectIsInactiveOrTheBehaviourDisabled) {
    OpsScene s;
    s.ops->invoke("A", 0.1f);
    s.sibling->invoke("A", 0.1f);
    s.parent->setActive(false);
    s.sibling->setEnabled(false);
    s.h.frames(10);
    EXPECT_EQ(s.count("A"), 1);
    EXPECT_EQ(s.sibling->log, (std::vector<std::string>{"A"}));
}

TEST(DelayedCalls, UseScaledTime) {
    OpsScene s;
    s.h.engine.time.timeScale = 0.5f;
    s.ops->invoke("A", 0.1f);  // 0.2 s of real time at half speed
    s.h.frames(11);
    EXPECT_EQ(s.count("A"), 0);
    s.h.frames(1);
    EXPECT_EQ(s.count("A"), 1);
}

// ------------------------------------------------------------------------------ names

// Every use of a name nothing registered says so, with the name, and leaves the pending calls
// and running routines alone; a name of the other kind (a routine's name given to
// cancelInvoke) is as unknown as a typo. The same uses with the right names log nothing.
TEST(Names, AnUnregisteredNameIsAnErrorThatNamesItAndChangesNothing) {
    struct Case {
        const char* use;
        const char* name;  // in the error
        std::function<void(Ops&)> unknown;
        std::function<void(Ops&)> known;
    };
    const Case cases[] = {
        {"invoke", "NoSuchOperation", [](Ops& o) { o.invoke("NoSuchOperation", 0.0f); },
         [](Ops& o) { o.invoke("A", 0.0f); }},
        {"cancelInvoke", "NoSuchOperation", [](Ops& o) { o.cancelInvoke("NoSuchOperation"); },
         [](Ops& o) { o.cancelInvoke("A"); }},
        {"cancelInvoke of a routine's name", "Other", [](Ops& o) { o.cancelInvoke("Other"); },
         [](Ops& o) { o.cancelInvoke("B"); }},
        {"isInvoking", "NoSuchOperation",
         [](Ops& o) { EXPECT_FALSE(o.isInvoking("NoSuchOperation")); },
         [](Ops& o) { EXPECT_TRUE(o.isInvoking("Mark")); }},
        {"call", "NoSuchOperation", [](Ops& o) { EXPECT_FALSE(o.call("NoSuchOperation")); },
         [](Ops& o) { EXPECT_TRUE(o.call("A")); }},
        {"startRoutine", "NoSuchRoutine", [](Ops& o) { o.startRoutine("NoSuchRoutine"); },
         [](Ops& o) { o.startRoutine("Once"); }},
        {"stopRoutine", "NoSuchRoutine", [](Ops& o) { o.stopRoutine("NoSuchRoutine"); },
         [](Ops& o) { o.stopRoutine("Other"); }},
        {"stopRoutine of an operation's name", "Mark", [](Ops& o) { o.stopRoutine("Mark"); },
         [](Ops& o) { o.stopRoutine("Once"); }},
        {"startRoutine with a body", "NoSuchRoutine",
         [](Ops& o) { o.startRoutine("NoSuchRoutine", o.counts("x", 0)); },
         [](Ops& o) { o.startRoutine("Counts", o.counts("x", 0)); }},
        {"startRoutine without the arguments it needs", "Counts",
         [](Ops& o) { o.startRoutine("Counts"); },
         [](Ops& o) { o.startRoutine("Counts", o.counts("x", 0)); }},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        OpsScene s;
        s.ops->invoke("Mark", 0.5f);
        s.ops->startRoutine("Stepper");
        c.unknown(*s.ops);
        EXPECT_EQ(logs.errors(), 1u) << c.use;
        EXPECT_TRUE(logs.contains(std::string("\"") + c.name + "\"")) << c.use;
        EXPECT_EQ(s.h.scene().pendingCalls(), 1u) << c.use;
        EXPECT_EQ(s.h.scene().liveRoutines(), 1u) << c.use;
        EXPECT_TRUE(s.ops->isInvoking("Mark")) << c.use;
        EXPECT_TRUE(s.ops->isRoutineRunning("Stepper")) << c.use;
        s.h.frames(2);
        EXPECT_EQ(s.count("step1"), 1) << c.use << ": the running routine was touched";

        eng::resetLogCounts();
        c.known(*s.ops);
        EXPECT_EQ(logs.errors(), 0u) << c.use << " with a registered name";
    }
}

// ------------------------------------------------------------------------------ timed routines

TEST(Routines, TheFirstStepRunsBeforeTheStartCallReturns) {
    OpsScene s;
    s.h.frames(2);
    s.ops->startRoutine("Stepper");
    EXPECT_EQ(s.ops->log, (std::vector<std::string>{"step0"}));
    EXPECT_TRUE(s.ops->isRoutineRunning("Stepper"));
}

TEST(Routines, AFirstStepInsideAFrameDoesNotResumeAgainInThatFrame) {
    OpsScene s;
    s.h.frames(1);
    // Started from an update: the first step at once, the second in the next frame's step.
    s.ops->waitFor = 0.0f;
    auto& rec = s.obj->add<enginetest::Recorder>(nullptr);
    rec.onUpdate = [&](enginetest::Recorder&) {
        if (s.h.engine.time.frameCount == 3)
            s.ops->startRoutine("Stepper");
    };
    s.h.frames(2);  // frames 2 and 3 (rec starts in frame 2, starts the routine in frame 3)
    EXPECT_EQ(s.ops->log, (std::vector<std::string>{"step0"}));
    EXPECT_EQ(s.ops->frames, (std::vector<std::uint64_t>{3}));
    s.h.frames(1);
    EXPECT_EQ(s.ops->log, (std::vector<std::string>{"step0", "step1"}));
}

struct WaitCase {
    float wait;         // seconds between steps
    int frames;         // frames run
    int expectedSteps;  // steps seen, the first included
};

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, AdvanceAtMostOneStepAFrame) {
    OpsScene s;
    s.ops->waitFor = GetParam().wait;
    s.ops->startRoutine("Stepper");
    s.h.frames(GetParam().frames);
    EXPECT_EQ(s.ops->steps, GetParam().expectedSteps);
    // Never two steps in one frame.
    for (std::size_t i = 1; i < s.ops->frames.size(); ++i) {
        EXPECT_LT(s.ops->frames[i - 1], s.ops->frames[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaits,
                         ::testing::Values(WaitCase{0.001f, 100, 101},  // the game's usual wait
                                           WaitCase{0.01f, 100, 101},   // still below a frame
                                           WaitCase{0.0f, 10, 11},
                                           WaitCase{0.03f, 60, 31},    // two frames a step
                                           WaitCase{0.99f, 120, 3}));  // 60 frames a step

TEST(Routines, AWaitOfOneSecondResumesInTheFirstFrameAtOrPastIt) {
    OpsScene s;
    s.h.frames(1);  // time 1/60
    s.ops->startRoutine("Once");
    // Due at 1/60 + 0.99 s, between frames 60 and 61.
    s.h.frames(59);
    EXPECT_EQ(s.ops->log, (std::vector<std::string>{"once:begin"}));
    s.h.frames(1);
    EXPECT_EQ(s.ops->log, (std::vector<std::string>{"once:begin", "once:end"}));
    EXPECT_EQ(s.ops->frames.back(), 61u);
    EXPECT_FALSE(s.ops->isRoutineRunning("Once")) << "an ended routine still counts as running";
}

TEST(Routines, NextFrameResumesOnceAFrame) {
    OpsScene s;
    s.ops->startRoutine("Frames");
    s.h.frames(4);
    EXPECT_EQ(s.ops->frames, (std::vector<std::uint64_t>{0, 1, 2, 3, 4}));
}

TEST(Routines, StopByNameStopsOnlyThatRoutine) {
    OpsScene s;
    s.ops->startRoutine("Stepper");
    s.ops->startRoutine("Other");
    s.h.frames(3);
    s.ops->stopRoutine("Stepper");
    EXPECT_FALSE(s.ops->isRoutineRunning("Stepper"));
    EXPECT_TRUE(s.ops->isRoutineRunning("Other"));
    int steps = s.ops->steps;
    s.h.frames(3);
    EXPECT_EQ(s.ops->steps, steps);
    EXPECT_EQ(s.count("other"), 7);
    s.ops->stopAllRoutines();
    s.h.frames(3);
    EXPECT_EQ(s.count("other"), 7);
    EXPECT_EQ(s.h.scene().liveRoutines(), 0u);
}

TEST(Routines, ARoutineThatStopsItselfEndsAtItsNextWait) {
    OpsScene s;
    s.ops->startRoutine("StopsItself");
    s.h.frames(5);
    EXPECT_EQ(s.ops->log, (std::vector<std::string>{"self:1", "self:2"}));
    EXPECT_FALSE(s.ops->isRoutineRunning("StopsItself"));
}

// The arguments are the routine's own: two starts side by side each count from their own
// value, and stopping the name stops both.
TEST(Routines, ArgumentsGivenAtTheStartStayWithThatStart) {
    OpsScene s;
    s.ops->startRoutine("Counts", s.ops->counts("a", 1));
    s.ops->startRoutine("Counts", s.ops->counts("b", 10));
    s.h.frames(2);
    EXPECT_EQ(s.ops->log, (std::vector<std::string>{"a1", "b10", "a2", "b11", "a3", "b12"}));
    EXPECT_TRUE(s.ops->isRoutineRunning("Counts"));
    s.ops->stopRoutine("Counts");
    EXPECT_FALSE(s.ops->isRoutineRunning("Counts"));
    s.h.frames(2);
    EXPECT_EQ(s.ops->log.size(), 6u);
    EXPECT_EQ(s.h.scene().liveRoutines(), 0u);
}

TEST(Routines, TwoStartsOfOneNameRunSideBySideAndStopTogether) {
    OpsScene s;
    s.ops->startRoutine("Other");
    s.ops->startRoutine("Other");
    s.h.frames(2);
    EXPECT_EQ(s.count("other"), 6);
    s.ops->stopRoutine("Other");
    s.h.frames(2);
    EXPECT_EQ(s.count("other"), 6);
}

enum class Off { Object, Parent, DisableBehaviour };

class RoutinesOnDeactivation : public ::testing::TestWithParam<Off> {};

TEST_P(RoutinesOnDeactivation, DeactivationStopsThemAndDisablingTheBehaviourDoesNot) {
    OpsScene s;
    s.ops->startRoutine("Other");
    s.sibling->startRoutine("Other");
    s.h.frames(2);
    switch (GetParam()) {
        case Off::Object:
            s.obj->setActive(false);
            break;
        case Off::Parent:
            s.parent->setActive(false);
            break;
        case Off::DisableBehaviour:
            s.ops->setEnabled(false);
            break;
    }
    bool stops = GetParam() != Off::DisableBehaviour;
    EXPECT_EQ(s.ops->isRoutineRunning("Other"), !stops);
    s.h.frames(3);
    EXPECT_EQ(s.count("other"), stops ? 3 : 6);
    EXPECT_EQ(s.sibling->log.size(), 6u) << "a routine of another object was stopped";
    // Coming back does not bring a stopped routine back.
    s.obj->setActive(true);
    s.parent->setActive(true);
    s.ops->setEnabled(true);
    s.h.frames(1);
    EXPECT_EQ(s.count("other"), stops ? 3 : 7);
}

INSTANTIATE_TEST_SUITE_P(Ways, RoutinesOnDeactivation,
                         ::testing::Values(Off::Object, Off::Parent, Off::DisableBehaviour));

TEST(Routines, CannotStartOnAnInactiveObject) {
    LogCapture logs;
    OpsScene s;
    s.parent->setActive(false);
    s.ops->startRoutine("Stepper");
    EXPECT_EQ(s.ops->steps, 0);
    EXPECT_FALSE(s.ops->isRoutineRunning("Stepper"));
    EXPECT_EQ(logs.warnings(), 1u);
    s.parent->setActive(true);
    s.h.frames(2);
    EXPECT_EQ(s.ops->steps, 0);
}

TEST(Routines, FramesComeFromThePoolAndGoBackToIt) {
    const std::size_t before = eng::routinePoolStats().inUse;
    const std::size_t overflows = eng::routinePoolStats().overflows;
    {
        OpsScene s;
        for (int i = 0; i < 100; ++i) s.ops->startRoutine("Other");
        EXPECT_EQ(eng::routinePoolStats().inUse, before + 100);
        s.h.frames(2);
        s.ops->stopRoutine("Other");
        s.h.frames(1);
        EXPECT_EQ(eng::routinePoolStats().inUse, before);
        s.ops->startRoutine("Once");
        s.ops->startRoutine("Stepper");
    }
    // A scene that goes takes its routines' frames with it.
    EXPECT_EQ(eng::routinePoolStats().inUse, before);
    EXPECT_EQ(eng::routinePoolStats().overflows, overflows);
    EXPECT_EQ(eng::routinePoolStats().blockSize, 1024u);
    EXPECT_EQ(eng::routinePoolStats().capacity, 256u);
}

TEST(Routines, BeyondTheCapacityAStartIsRefusedWithAnError) {
    LogCapture logs;
    OpsScene s;
    for (int i = 0; i < 256; ++i) s.ops->startRoutine("Other");
    EXPECT_EQ(logs.errors(), 0u);
    s.ops->startRoutine("Other");
    EXPECT_EQ(logs.errors(), 1u);
    EXPECT_EQ(s.h.scene().liveRoutines(), 256u);
    s.h.frames(1);
}

}  // namespace
