// One Main_Scene frame while the rig runs and the blocks recycle, with the run's path recorded
// and without, and the allocations of 10,000 recording frames (the target is none). Beside it
// the floor: a bare pass over the same scene's active objects, behaviours and colliders, the
// least a frame over them could cost, timed in the same run.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "alloc_counter.h"
#include "app/autopilot.h"
#include "app/game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "run/ghost_run.h"
#include "run/main_control.h"
#include "world/procedural_manager.h"

namespace {

// A running river that never ends: the death check is held off so the rig runs on and on,
// recycling a block every 5 units. With `recording`, the run keeps its path and its replay's
// ring as every run does; without, the ghost's behaviour is switched off.
std::unique_ptr<eng::Engine> runningRiver(bool recording = true) {
    eng::setLogLevel(eng::LogLevel::Error);
    auto e = std::make_unique<eng::Engine>(7);
    lily::app::registerScenes(*e);
    lily::app::loadMainScene(*e);
    lily::app::startRun(*e);
    e->scene()->findObjectOfType<lily::MainControl>(true)->frogCamDist = -1e6f;
    auto* pm = e->scene()->findObjectOfType<lily::Procedural_Manager>(true);
    pm->speed = 4.0f;
    pm->speedUpTo = 4.0f;
    if (!recording)
        e->scene()->findObjectOfType<lily::GhostRun>(true)->setEnabled(false);
    for (int i = 0; i < 600; ++i) e->frame();  // warm up: pool start-up, first recycles
    return e;
}

// Argument 1: the run records its path and its replay's ring; 0: it does not.
void BM_MainSceneFrame(benchmark::State& state) {
    auto e = runningRiver(state.range(0) != 0);
    for (auto _ : state) e->frame();
    state.SetItemsProcessed(state.iterations());
    const auto* ghost = e->scene()->findObjectOfType<lily::GhostRun>(true);
    state.counters["samples"] = static_cast<double>(ghost->path().size());
}
BENCHMARK(BM_MainSceneFrame)->ArgName("recording")->Arg(0)->Arg(1);

double threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

void collectObjects(eng::GameObject* o, std::vector<eng::GameObject*>& out) {
    out.push_back(o);
    for (eng::GameObject* c : o->children()) collectObjects(c, out);
}

// The floors under a frame of the scene, the walk alone: the scene does not move meanwhile, so
// nothing is worked out anew. The walk of the frame's own steps: every behaviour is asked
// whether it runs and, if so, its object's world position read and a function that does
// nothing called through a pointer; every collider is asked whether it takes part and, if so,
// its world bounds read. The wider floor adds every object of the scene, asked whether it is
// active and, if so, its world position read (the headless frame itself visits no object
// that has no behaviour or collider).
struct Floor {
    std::vector<eng::GameObject*> objects;
    const std::vector<eng::Behaviour*>* behaviours = nullptr;
    const std::vector<eng::Collider*>* colliders = nullptr;
    explicit Floor(eng::Scene& s) {
        for (eng::GameObject* r : s.roots()) collectObjects(r, objects);
        behaviours = &s.behaviours();
        colliders = &s.physics().colliders();
    }
    float walk() const {
        static void (*volatile nothing)(eng::Behaviour*) = [](eng::Behaviour*) {};
        float sum = 0.0f;
        for (eng::Behaviour* b : *behaviours) {
            if (b->isActiveAndEnabled()) {
                sum += b->gameObject()->localToWorld()[3].z;
                nothing(b);
            }
        }
        for (const eng::Collider* c : *colliders) {
            if (c->participates())
                sum += c->worldBounds().min.z;
        }
        return sum;
    }
    float everyObject() const {
        float sum = walk();
        for (const eng::GameObject* o : objects) {
            if (o->activeInHierarchy())
                sum += o->localToWorld()[3].z;
        }
        return sum;
    }
};

// The frame against its floor, interleaved in blocks of frames so both see the same machine
// load, in the thread's CPU time (a frame that is switched out does not count). The target is
// a ratio of 2 or less.
void BM_MainSceneFrameAgainstFloor(benchmark::State& state) {
    auto e = runningRiver(true);
    Floor floor(*e->scene());
    constexpr int kBlock = 200;
    double frameNs = 0, walkNs = 0, widerNs = 0;
    std::uint64_t blocks = 0;
    for (auto _ : state) {
        double t0 = threadCpuNs();
        for (int i = 0; i < kBlock; ++i) e->frame();
        double t1 = threadCpuNs();
        float sum = 0.0f;
        for (int i = 0; i < kBlock; ++i) sum += floor.walk();
        double t2 = threadCpuNs();
        for (int i = 0; i < kBlock; ++i) sum += floor.everyObject();
        benchmark::DoNotOptimize(sum);
        double t3 = threadCpuNs();
        frameNs += t1 - t0;
        walkNs += t2 - t1;
        widerNs += t3 - t2;
        ++blocks;
    }
    const double frames = static_cast<double>(blocks) * kBlock;
    state.counters["frame_us"] = frameNs / frames / 1000.0;
    state.counters["floor_us"] = walkNs / frames / 1000.0;
    state.counters["ratio"] = walkNs > 0 ? frameNs / walkNs : 0.0;
    state.counters["wider_floor_us"] = widerNs / frames / 1000.0;
    state.counters["wider_ratio"] = widerNs > 0 ? frameNs / widerNs : 0.0;
    state.counters["objects"] = static_cast<double>(floor.objects.size());
    state.counters["behaviours"] = static_cast<double>(floor.behaviours->size());
    state.counters["colliders"] = static_cast<double>(floor.colliders->size());
}
BENCHMARK(BM_MainSceneFrameAgainstFloor)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_SteadyStateAllocations(benchmark::State& state) {
    auto e = runningRiver();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        std::uint64_t before = bench::allocationCount();
        for (int i = 0; i < 10000; ++i) e->frame();
        allocations = bench::allocationCount() - before;
    }
    state.counters["allocations_per_10k_frames"] = static_cast<double>(allocations);
    // The frames counted are recording ones: the path grew and the replay's ring is full.
    const auto* ghost = e->scene()->findObjectOfType<lily::GhostRun>(true);
    state.counters["recording"] = ghost->recording ? 1.0 : 0.0;
    state.counters["samples"] = static_cast<double>(ghost->path().size());
    state.counters["replay_frames"] = static_cast<double>(ghost->replayFrameCount());
    float z = e->scene()->findObjectOfType<lily::Procedural_Manager>(true)->mainCam->position().z;
    state.counters["rig_z"] = z;
}
BENCHMARK(BM_SteadyStateAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A full autoplay of the main scene: hops, taps, dives, swims, deaths, revives and restarts.
void BM_AutoplayFrame(benchmark::State& state) {
    eng::setLogLevel(eng::LogLevel::Error);
    auto e = std::make_unique<eng::Engine>(7);
    lily::app::registerScenes(*e);
    lily::app::loadMainScene(*e);
    lily::app::startRun(*e);
    lily::app::Autopilot pilot(*e, 7);
    for (int i = 0; i < 600; ++i) {
        pilot.beforeFrame();
        e->frame();
    }
    std::uint64_t before = bench::allocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        pilot.beforeFrame();
        e->frame();
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        frames > 0
            ? static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames)
            : 0.0;
    state.counters["runs"] = pilot.report().runs;
}
BENCHMARK(BM_AutoplayFrame)->Iterations(20000);

}  // namespace
