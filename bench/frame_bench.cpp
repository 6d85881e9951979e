// One Main_Scene frame while the rig runs and the blocks recycle, with the run's path recorded
// and without, and the allocations of 10,000 recording frames (the target is none).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/autopilot.h"
#include "app/game.h"
#include "platform/engine.h"
#include "platform/log.h"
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
