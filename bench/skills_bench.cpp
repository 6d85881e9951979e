// Frames of a run while the frog skills count down (slow motion and camouflage at once, with the
// skill button and Rerir's free revive cooling down): their timers and labels allocate nothing.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/game.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "run/main_control.h"
#include "world/procedural_manager.h"

namespace {

void BM_SkillTimersFrameAllocations(benchmark::State& state) {
    eng::setLogLevel(eng::LogLevel::Error);
    auto e = std::make_unique<eng::Engine>(7);
    lily::app::registerScenes(*e);
    lily::app::loadMainScene(*e);
    lily::app::startRun(*e);
    auto* mc = e->scene()->findObjectOfType<lily::MainControl>(true);
    mc->frogCamDist = -1e6f;  // the river runs on without a death
    for (int i = 0; i < 60; ++i) e->frame();
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        // Every timer runs through its whole span and ends, as in a long run.
        mc->isSlowmo = true;
        mc->slowmoSpeed = 0.2f;
        mc->isCamoflauged = true;
        mc->skillTimer = 20.0f;
        mc->davoCooldown = true;
        mc->timeRemaining = 90.0f;
        mc->rerirCooldown = true;
        mc->rerirTime = static_cast<float>(e->time.time);
        std::uint64_t before = bench::allocationCount();
        for (int i = 0; i < 60 * 101; ++i) e->frame();
        allocations += bench::allocationCount() - before;
        frames += 60 * 101;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_SkillTimersFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
