// The frame: clock, the order of the steps within one frame, scene loading and the application
// callbacks, driven by hand through a real engine.
#include <gtest/gtest.h>

#include <thread>

#include <future>

#include <chrono>

#include <atomic>

#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/timeline.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace {

using enginetest::Harness;
using enginetest::LogCapture;
using enginetest::Recorder;

// Sees every kind of callback and writes "frame:what" for each.
class Probe : public eng::Behaviour {
  public:
    const char* typeName() const override { return "Probe"; }
    std::vector<std::string> journal;

    // Delayed calls, routines, animation events and timeline signals all name their target by
    // string, so each name used in the test below is registered here.
    Probe() {
        registerCall("Call1", [this] { note("call1"); });
        registerCall("Call2", [this] { note("call2"); });
        registerCall("AnimEvent", [this] { note("anim1"); });
        registerCall("AnimEvent2", [this] { note("anim2"); });
        registerCall("Signal", [this] { note("signal"); });
        registerRoutine("R", [this] { return routine(); });
    }
    // The frame number is read at the moment of the call. It is already 1 while the first frame
    // runs, even in its input step.
    void note(const std::string& what) {
        journal.push_back(std::to_string(engine().time.frameCount) + ":" + what);
    }
    // The two requests behave differently: a call with zero delay still waits for the delayed-call
    // step of this frame, while the routine runs up to its first co_await inside startRoutine.
    void start() override {
        note("start");
        invoke("Call1", 0.0f);
        startRoutine("R");
    }
    void update() override {
        note("update");
        // Asked for during frame 1's update, before that frame's delayed calls run. Its 0.001 s
        // are not over by then, so "call2" appears in frame 2.
        if (engine().time.frameCount == 1)
            invoke("Call2", 0.001f);
    }
    void onTriggerEnter(eng::Collider& other) override {
        note("enter:" + other.gameObject()->name());
    }
    // Never returns; each resume writes one step and waits again. The wait is much shorter than a
    // frame of 1/60 s, yet the routine advances once per frame, not as often as 0.001 s fits in.
    eng::Routine routine() {
        note("routine:first");
        for (;;) {
            co_await eng::waitSeconds(0.001f);
            note("routine:step");
        }
    }
};

TEST(Frame, StepsRunInTheContractOrderWithinOneFrame) {
    // Filled in by the scene builder, which has run once the Harness is constructed; the lines
    // after it rely on that.
    Probe* probe = nullptr;
    eng::Button* button = nullptr;
    auto controller = std::make_shared<eng::AnimatorController>();
    auto& idle = controller->addState("Idle", 1.0f, false);
    idle.events.push_back({0.01f, "AnimEvent"});   // passed in frame 1 (1/60 of the state)
    idle.events.push_back({0.03f, "AnimEvent2"});  // passed in frame 2
    // Both objects stay at the default position, so the sphere trigger and the box overlap from
    // the first physics step on. The signal at 0.005 s lies within the first frame of about 0.0167
    // s.
    Harness h([&](eng::Scene& s) {
        auto& o = s.create("Probe");
        probe = &o.add<Probe>();
        auto& trigger = o.add<eng::SphereCollider>();
        trigger.isTrigger = true;
        s.create("Other").add<eng::BoxCollider>();
        o.add<eng::Animator>().setController(controller);
        auto& tl = o.add<eng::Timeline>();
        tl.signals.push_back({0.005, &o, "Signal"});
        tl.play();
        button = &s.create("Button").add<eng::Button>();
        button->onClick.push_back([&] { probe->note("click"); });
    });
    h.engine.render = [&](eng::Scene&) { probe->note("render"); };
    // Queued before any frame runs, so the click waits for the input step of frame 1 and comes
    // even before start.
    h.engine.queueClick(*button);
    h.frames(2);
    // Compares the whole journal, so an extra or repeated callback fails as well as a wrong order.
    // Frame 2 has no second "enter", although the colliders still overlap.
    EXPECT_EQ(probe->journal,
              (std::vector<std::string>{
                  "1:click",                     // 2 input
                  "1:start", "1:routine:first",  // 3 start (a routine's first step at once)
                  "1:enter:Other",               // 4 physics
                  "1:update",                    // 5 per-frame step
                  "1:call1",                     // 6 delayed calls (the routine waits a frame)
                  "1:anim1", "1:signal",         // 7 animators, then timelines
                  "1:render",                    // 8
                  "2:update", "2:call2", "2:routine:step", "2:anim2", "2:render"}));
}

// One row of clock settings. `measured` is the time handed to frame(), and `unscaled` is the step
// that should come of it before timeScale is applied.
struct ClockCase {
    bool fixedStep;
    int targetFrameRate;
    float timeScale;
    float measured;
    float unscaled;  // expected
};

class Clock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(Clock, DeltaTimeAndFrameCount) {
    const ClockCase& c = GetParam();
    Harness h([](eng::Scene&) {});
    h.engine.time.fixedStep = c.fixedStep;
    h.engine.time.targetFrameRate = c.targetFrameRate;
    h.engine.time.timeScale = c.timeScale;
    // The same measure goes in three times, so the totals are three steps. With a fixed rate of 60
    // and a scale of 0.5, a step is 1/60 s unscaled and 1/120 s scaled, which gives 0.05 s and
    // 0.025 s.
    for (int i = 0; i < 3; ++i) h.engine.frame(c.measured);
    EXPECT_FLOAT_EQ(h.engine.time.unscaledDeltaTime, c.unscaled);
    EXPECT_FLOAT_EQ(h.engine.time.deltaTime, c.unscaled * c.timeScale);
    EXPECT_NEAR(h.engine.time.time, 3.0 * c.unscaled * c.timeScale, 1e-6);
    EXPECT_NEAR(h.engine.time.unscaledTime, 3.0 * c.unscaled, 1e-6);
    EXPECT_EQ(h.engine.time.frameCount, 3u);
}

// With fixedStep the step is 1 / targetFrameRate whatever was measured. Without it the measure is
// used but held between 0 and 1/3 s: 0.5 becomes 1/3 and -0.2 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clock,
    ::testing::Values(ClockCase{true, 60, 1.0f, 0.5f, 1.0f / 60},  // headless ignores the measure
                      ClockCase{true, 30, 1.0f, 0.0f, 1.0f / 30},
                      ClockCase{true, 60, 0.5f, 0.0f, 1.0f / 60},  // slow motion scales delta only
                      ClockCase{true, 60, 0.0f, 0.0f,
                                1.0f / 60},  // a paused game still counts frames
                      ClockCase{false, 60, 1.0f, 0.010f, 0.010f},
                      ClockCase{false, 60, 1.0f, 0.5f, 1.0f / 3},  // a long stall is clamped
                      ClockCase{false, 60, 1.0f, -0.2f, 0.0f}));   // a clock that went back

// ------------------------------------------------------------------------------ scene loading

struct TwoScenes {
    // Declared before the engine and so destroyed after it: the recorders in the engine's scene
    // hold a pointer to this journal.
    std::vector<std::string> journal;
    eng::Engine engine{3};
    // Scenes are numbered in the order they are registered, Splash 0 and Main_Scene 1. The
    // builders capture `this`, so the struct must stay where it was made.
    TwoScenes() {
        engine.registerScene("Splash", [this](eng::Scene& s) {
            s.create("SplashRoot").add<Recorder>(&journal, "splash");
        });
        engine.registerScene("Main_Scene", [this](eng::Scene& s) {
            s.create("MainRoot").add<Recorder>(&journal, "main");
        });
    }
};

// With no frame running there is nothing to protect, so the new scene is in place when loadScene
// returns.
TEST(SceneLoading, ByNameAndByIndexOutsideAFrameAtOnce) {
    TwoScenes t;
    EXPECT_TRUE(t.engine.loadScene("Main_Scene"));
    EXPECT_EQ(t.engine.activeSceneIndex(), 1);
    EXPECT_EQ(t.engine.scene()->name(), "Main_Scene");
    EXPECT_TRUE(t.engine.loadScene(0));
    EXPECT_EQ(t.engine.scene()->name(), "Splash");
    EXPECT_NE(t.engine.scene()->find("SplashRoot"), nullptr);
    EXPECT_EQ(t.engine.sceneCount(), 2);
}

TEST(SceneLoading, UnknownNamesAndIndicesAreErrorsAndKeepTheScene) {
    LogCapture logs;
    TwoScenes t;
    t.engine.loadScene("Splash");
    // Names must match exactly; a space instead of the underscore is already unknown. For the
    // indices, 2 is one past the end and -1 lies before the start.
    EXPECT_FALSE(t.engine.loadScene("Main Scene"));
    EXPECT_FALSE(t.engine.loadScene(2));
    EXPECT_FALSE(t.engine.loadScene(-1));
    // A failed async load still gives back an operation, already done, so a caller that polls
    // isDone does not wait forever.
    auto op = t.engine.loadSceneAsync("Nowhere");
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(logs.errors(), 4u);
    // Runs a frame to show that none of the four failed requests was left pending.
    t.engine.frame();
    EXPECT_EQ(t.engine.scene()->name(), "Splash");
}

TEST(SceneLoading, ALoadDuringAFrameReplacesTheSceneAtTheEndOfThatFrame) {
    TwoScenes t;
    t.engine.loadScene("Splash");
    Recorder* second = nullptr;
    auto* first = t.engine.scene()->find("SplashRoot")->getComponent<Recorder>();
    second = &t.engine.scene()->create("Later").add<Recorder>(&t.journal, "later");
    // Gets the first frame's callbacks out of the way, so that after the clear the journal holds
    // just the frame under test.
    t.engine.frame();
    // The request comes from the first of two updates, so "later.update" after it shows that the
    // old scene lives on. The new scene wakes at the end of the frame but has no update yet.
    // `first` dangles after that frame and must not be used again.
    first->onUpdate = [&](Recorder&) { t.engine.loadScene("Main_Scene"); };
    t.journal.clear();
    t.engine.frame();
    // The rest of the frame still ran on the old scene.
    EXPECT_EQ(t.journal, (std::vector<std::string>{"splash.update", "later.update", "main.awake",
                                                   "main.onEnable"}));
    EXPECT_EQ(t.engine.scene()->name(), "Main_Scene");
    (void)second;
}

// The main scene's preparation is the load's progress: headless, one step at the end of each
// frame; with activation allowed the scene is built in the frame its last step ran.
TEST(SceneLoading, AsyncPreparesStepByStepAndActivatesWhenAllowed) {
    for (const bool allowed : {false, true}) {
        std::vector<std::string> steps;
        eng::Engine engine{3};
        engine.registerScene("Splash", [](eng::Scene& s) { s.create("SplashRoot"); });
        engine.registerScene("Main_Scene", [](eng::Scene& s) { s.create("MainRoot"); },
                             {[&] { steps.push_back("sounds"); }, [&] { steps.push_back("music"); },
                              [&] { steps.push_back("models"); }});
        engine.loadScene("Splash");
        auto op = engine.loadSceneAsync("Main_Scene");
        // Set before any frame has run, so it holds from the first preparation step on.
        op->allowSceneActivation = allowed;
        std::vector<float> progress;
        // Preparation fills the range up to 0.9, so three steps give 0.3, 0.6 and 0.9. The fourth
        // frame has no step left: it builds the scene if allowed, or else stays at 0.9.
        for (int i = 0; i < 4; ++i) {
            engine.frame();
            progress.push_back(op->progress);
        }
        EXPECT_EQ(steps, (std::vector<std::string>{"sounds", "music", "models"}));
        // The preparation's share, then a frame at 0.9, then the scene.
        const std::vector<float> expected{0.3f, 0.6f, 0.9f, allowed ? 1.0f : 0.9f};
        ASSERT_EQ(progress.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(progress[i], expected[i], 1e-6f) << "frame " << i + 1;
        if (allowed) {
            EXPECT_TRUE(op->isDone);
            EXPECT_EQ(engine.scene()->name(), "Main_Scene");
            continue;
        }
        // Without permission the load rests at 0.9 with the old scene active. Once permission is
        // given, a single frame completes it.
        EXPECT_FALSE(op->isDone);
        EXPECT_FLOAT_EQ(op->progress, 0.9f);
        EXPECT_EQ(engine.scene()->name(), "Splash");
        op->allowSceneActivation = true;
        engine.frame();
        EXPECT_TRUE(op->isDone);
        EXPECT_FLOAT_EQ(op->progress, 1.0f);
        EXPECT_EQ(engine.activeSceneIndex(), 1);
        EXPECT_EQ(steps.size(), 3u);  // no step runs twice
    }
    // A scene with nothing to prepare is built at the end of the second frame.
    TwoScenes t;
    t.engine.loadScene("Splash");
    auto op = t.engine.loadSceneAsync("Main_Scene");
    // With no steps the first frame goes straight to 0.9 and the second activates, since
    // allowSceneActivation is on unless changed.
    t.engine.frame();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    t.engine.frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(t.engine.scene()->name(), "Main_Scene");
}

// On a worker thread the frames go on while the preparation works, and the progress is the
// share of its steps done.
TEST(SceneLoading, AWorkerPreparesWhileFramesGoOn) {
    // Each step blocks until the test fulfils its promise, so the test decides when progress may
    // move. The promises and futures are declared before the engine and outlive it, as the worker
    // may still be waiting on them. The checks before the second release are EXPECT, not ASSERT:
    // returning early would leave the engine joining a step that nobody releases.
    std::promise<void> releaseFirst, releaseSecond;
    std::shared_future<void> first = releaseFirst.get_future().share();
    std::shared_future<void> second = releaseSecond.get_future().share();
    std::thread::id stepThread;
    eng::Engine engine{3};
    engine.prepareOnWorker = true;
    engine.registerScene("Splash", [](eng::Scene& s) { s.create("SplashRoot"); });
    engine.registerScene("Main_Scene", [](eng::Scene& s) { s.create("MainRoot"); },
                         {[&] {
                              stepThread = std::this_thread::get_id();
                              first.wait();
                          },
                          [&] { second.wait(); }});
    engine.loadScene("Splash");
    auto op = engine.loadSceneAsync("Main_Scene");
    // The first step is blocked all this time. If the preparation ran on this thread, the loop
    // would never end.
    for (int i = 0; i < 20; ++i) engine.frame();
    EXPECT_EQ(engine.time.frameCount, 20u);
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    EXPECT_EQ(engine.scene()->name(), "Splash");
    releaseFirst.set_value();
    // One deadline for both waiting loops, so a worker that gets stuck shows up as failed checks
    // after ten seconds and not as an endless poll.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (op->progress == 0.0f && std::chrono::steady_clock::now() < giveUp) {
        engine.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One of two steps is done, half of 0.9. The second is still blocked, so the value cannot have
    // moved on before it is checked.
    EXPECT_NEAR(op->progress, 0.45f, 1e-6f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(stepThread, std::this_thread::get_id());
    releaseSecond.set_value();
    while (!op->isDone && std::chrono::steady_clock::now() < giveUp) {
        engine.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.scene()->name(), "Main_Scene");
}

// An engine that goes away mid-preparation waits for its worker's step, then stops.
TEST(SceneLoading, AnEngineGoneMidPreparationJoinsItsWorker) {
    // Lives outside the inner scope because it is read after the engine is gone, and is atomic
    // because the worker writes it.
    std::atomic<int> ran{0};
    {
        eng::Engine engine{3};
        engine.prepareOnWorker = true;
        engine.registerScene("Splash", [](eng::Scene& s) { s.create("SplashRoot"); });
        engine.registerScene("Main_Scene", [](eng::Scene& s) { s.create("MainRoot"); }, {[&] {
                                 // Long enough that the engine normally reaches its destructor
                                 // while the step is still at work. No frame is run, so the step
                                 // has to start without one.
                                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                 ++ran;
                             }});
        engine.loadScene("Splash");
        engine.loadSceneAsync("Main_Scene");
    }
    // Had the destructor not waited for the step, the count could still be 0 here.
    EXPECT_EQ(ran.load(), 1);
}

// A behaviour that asks for another scene while it wakes, as a splash might.
class LoadsOnAwake : public eng::Behaviour {
  public:
    const char* typeName() const override { return "LoadsOnAwake"; }
    // Asks for a load at the two moments when replacing the scene at once would destroy objects
    // whose callbacks are still being called: during the build and during quit.
    void awake() override { engine().loadScene("Main_Scene"); }
    void onApplicationQuit() override { engine().loadScene("Main_Scene"); }
};

TEST(SceneLoading, ALoadAskedForWhileTheSceneIsBuiltWaitsForTheEndOfTheNextFrame) {
    TwoScenes t;
    // Two objects ask, so the second request arrives while the first is already pending, and B
    // must still be built and woken after A's request.
    t.engine.registerScene("Eager", [](eng::Scene& s) {
        s.create("A").add<LoadsOnAwake>();
        s.create("B").add<LoadsOnAwake>();
    });
    t.engine.loadScene("Eager");
    // The scene being built is not torn down under its own feet.
    EXPECT_EQ(t.engine.scene()->name(), "Eager");
    t.engine.frame();
    EXPECT_EQ(t.engine.scene()->name(), "Main_Scene");
}

// Loading "Quitter" leaves a request for Main_Scene pending from A's awake. The first part lets
// frames carry it out; the second quits with it still pending, and A then asks again.
TEST(SceneLoading, ALoadAskedForInTheQuitCallbackDoesNotCutTheCallbacksShort) {
    TwoScenes t;
    t.engine.registerScene("Quitter", [&](eng::Scene& s) {
        s.create("A").add<LoadsOnAwake>();  // asks once more at quit
        // Stands after A, so a load carried out inside A's quit callback would remove B before its
        // turn and "b.quit" would be missing.
        s.create("B").add<Recorder>(&t.journal, "b");
    });
    t.engine.loadScene("Quitter");
    t.engine.frame();
    t.engine.frame();
    EXPECT_EQ(t.engine.scene()->name(), "Main_Scene");
    t.engine.loadScene("Quitter");
    t.journal.clear();
    t.engine.applicationQuit();
    EXPECT_EQ(t.journal, (std::vector<std::string>{"b.quit"}));
}

// ------------------------------------------------------------------------------ callbacks

TEST(ApplicationCallbacks, GoToActiveEnabledBehavioursOnly) {
    std::vector<std::string> journal;
    eng::GameObject* off = nullptr;
    Recorder* disabled = nullptr;
    Harness h([&](eng::Scene& s) {
        s.create("On").add<Recorder>(&journal, "on");
        off = &s.create("Off");
        off->add<Recorder>(&journal, "off");
        disabled = &s.create("Disabled").add<Recorder>(&journal, "disabled");
    });
    // One is switched off as a whole object, the other just as a component; either is enough to
    // keep the callbacks away.
    off->setActive(false);
    disabled->setEnabled(false);
    // Lets the scene start; the clear then drops those entries, so the journal shows the
    // application callbacks alone.
    h.frames(1);
    journal.clear();
    h.engine.applicationPause(true);
    h.engine.applicationPause(false);
    h.engine.applicationQuit();
    EXPECT_EQ(journal, (std::vector<std::string>{"on.pause", "on.unpause", "on.quit"}));
}

TEST(BadInput, AFrameWithoutASceneIsAnErrorAndChangesNothing) {
    LogCapture logs;
    eng::Engine engine;
    // The frame is refused before the clock moves, so frameCount stays 0.
    engine.frame();
    EXPECT_EQ(logs.errors(), 1u);
    EXPECT_EQ(engine.time.frameCount, 0u);
    // Without a scene there is nobody to tell; these two calls just have to return without
    // crashing.
    engine.applicationPause(true);
    engine.applicationQuit();
}

TEST(BadInput, AnEmptySceneRunsFramesQuietly) {
    LogCapture logs;
    Harness h([](eng::Scene&) {});
    h.frames(120);
    EXPECT_EQ(h.engine.time.frameCount, 120u);
    // 120 frames of 1/60 s make 2 s; the tolerance covers the rounding of the added steps.
    EXPECT_NEAR(h.engine.time.time, 2.0, 1e-5);
    EXPECT_EQ(logs.errors() + logs.warnings(), 0u);
}

// The services count requests on the engine itself and need neither a scene nor a frame. The two
// counters are separate: three collections leave the pulses at one.
TEST(Services, CountMemoryCollectionsAndHapticPulses) {
    eng::Engine engine;
    for (int i = 0; i < 3; ++i) engine.services.requestMemoryCollection();
    engine.services.hapticPulse();
    EXPECT_EQ(engine.services.memoryCollections, 3u);
    EXPECT_EQ(engine.services.hapticPulses, 1u);
}

}  // namespace
