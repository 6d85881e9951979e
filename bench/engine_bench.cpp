// The engine frame under a load shaped like the river: ~300 objects, ~100 colliders moving along
// z, ~50 behaviours that invoke and start routines every frame, animators and timelines. Times
// one frame and counts heap allocations per frame after warm-up (the target is 0). An empty
// scene's frame is measured in the same run as the floor.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include <memory>
#include <new>
#include <string>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/timeline.h"

namespace {

constexpr int kObjects = 300;          // scene objects in all
constexpr int kColliders = 100;        // moving along z, one trigger in three
constexpr int kBehaviours = 50;        // each invokes and starts a routine every frame
constexpr float kRiverLength = 60.0f;  // units of z the movers cycle through

class Worker : public eng::Behaviour {
  public:
    const char* typeName() const override { return "Worker"; }
    int ticks = 0;
    Worker() {
        registerCall("SetCrocsWithDelay", [this] {
            cancelInvoke("SetCrocsWithDelay");
            ++ticks;
        });
        registerCall("AnimStep", [this] { ++ticks; });
        registerRoutine("LandingSequence", [this] { return landing(); });
    }
    void update() override {
        invoke("SetCrocsWithDelay", 0.001f);
        if (!isRoutineRunning("LandingSequence"))
            startRoutine("LandingSequence");
    }
    void onTriggerEnter(eng::Collider&) override { ++ticks; }
    void onTriggerExit(eng::Collider&) override { ++ticks; }
    eng::Routine landing() {
        for (int i = 0; i < 4; ++i) {
            ++ticks;
            co_await eng::waitSeconds(0.001f);
        }
    }
};

// Moves the colliders along z and wraps them round, as the river blocks recycle.
class Mover : public eng::Behaviour {
  public:
    const char* typeName() const override { return "Mover"; }
    float speed = 3.0f;  // units per second
    void update() override {
        eng::GameObject* o = gameObject();
        o->translate({0, 0, speed * engine().time.deltaTime});
        if (o->position().z > kRiverLength)
            o->translate({0, 0, -kRiverLength});
    }
};

void buildRiver(eng::Scene& s) {
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->addState("Swim", 0.5f, true).events.push_back({0.5f, "AnimStep"});
    int made = 0;
    auto& root = s.create("River");
    ++made;
    for (int i = 0; i < kColliders; ++i) {
        auto& o = s.create("Block" + std::to_string(i), &root);
        ++made;
        o.setPosition({static_cast<float>(i % 3) - 1.0f, 0,
                       kRiverLength * static_cast<float>(i) / kColliders});
        auto& c = o.add<eng::BoxCollider>();
        c.size = {1.0f, 1.0f, 2.0f};
        c.isTrigger = i % 3 == 0;
        o.add<Mover>().speed = 2.0f + static_cast<float>(i % 5);
        if (i < kBehaviours) {
            o.add<Worker>();
            o.add<eng::Animator>().setController(controller);
        }
        // Decoration under each block: pads and scenery without logic.
        s.create("Pad", &o);
        ++made;
    }
    for (int i = 0; i < 10; ++i) {
        auto& t = s.create("Director" + std::to_string(i), &root);
        ++made;
        auto& tl = t.add<eng::Timeline>();
        tl.duration = 2.0;
        tl.wrap = eng::Timeline::Wrap::Loop;
        tl.transforms.push_back({&t, {{0.0, {0, 0, 0}, {0, 0, 0}}, {2.0, {0, 1, 0}, {0, 90, 0}}}});
        tl.play();
    }
    while (made < kObjects) {
        s.create("Scenery" + std::to_string(made), &root);
        ++made;
    }
}

void BM_EmptySceneFrame(benchmark::State& state) {
    eng::Engine engine(7);
    engine.registerScene("Empty", [](eng::Scene&) {});
    engine.loadScene("Empty");
    for (int i = 0; i < 120; ++i) engine.frame();
    for (auto _ : state) engine.frame();
}
BENCHMARK(BM_EmptySceneFrame);

void BM_RiverFrame(benchmark::State& state) {
    eng::setLogLevel(eng::LogLevel::Warning);
    eng::Engine engine(7);
    engine.time.targetFrameRate = 60;
    engine.registerScene("River", buildRiver);
    engine.loadScene("River");
    for (int i = 0; i < 300; ++i) engine.frame();  // warm-up: scratch buffers reach their size
    const std::size_t before = bench::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine.frame();
        ++frames;
    }
    const std::size_t allocations = bench::allocationCount() - before;
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["contacts"] = static_cast<double>(engine.scene()->physics().contactCount());
    state.counters["routines"] = static_cast<double>(engine.scene()->liveRoutines());
    state.counters["pending_calls"] = static_cast<double>(engine.scene()->pendingCalls());
    if (eng::logCounts().errors > 0)
        state.SkipWithError("the river scene logged errors");
}
BENCHMARK(BM_RiverFrame);

}  // namespace
