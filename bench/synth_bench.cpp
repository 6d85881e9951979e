// Start-up cost of the synthesized audio: every sound the game makes, as the scene builder
// asks for it once at start-up, on one core. Budget: well under 300 ms in total.
#include <benchmark/benchmark.h>

#include "content/sound_synth.h"

namespace {

using namespace lily;
using namespace lily::content;

void BM_SynthesizeEffects(benchmark::State& state) {
    for (auto _ : state) {
        auto clips = synthesizeEffects();
        benchmark::DoNotOptimize(clips.data());
    }
}
BENCHMARK(BM_SynthesizeEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesizeThemes(benchmark::State& state) {
    for (auto _ : state) {
        auto themes = synthesizeThemes();
        benchmark::DoNotOptimize(themes.data());
    }
}
BENCHMARK(BM_SynthesizeThemes)->Unit(benchmark::kMillisecond);

void BM_SynthesizeTheme(benchmark::State& state) {
    const int theme = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto t = synthesizeTheme(theme);
        benchmark::DoNotOptimize(t.samples.data());
    }
}
BENCHMARK(BM_SynthesizeTheme)->DenseRange(0, kThemeCount - 1)->Unit(benchmark::kMillisecond);

// Everything the game loads at start-up: the clip array, the frogs' own croak sets, the
// interface sounds, the river and the five themes.
void BM_SynthesizeEverything(benchmark::State& state) {
    for (auto _ : state) {
        auto clips = synthesizeEffects();
        benchmark::DoNotOptimize(clips.data());
        for (int frog = 0; frog < kFrogCount; ++frog) {
            auto croaks = synthesizeCroaks(frog);
            benchmark::DoNotOptimize(croaks.data());
        }
        auto ui = synthesizeInterfaceSounds();
        benchmark::DoNotOptimize(ui.data());
        auto river = synthesizeRiverAmbience();
        benchmark::DoNotOptimize(river.samples.data());
        auto themes = synthesizeThemes();
        benchmark::DoNotOptimize(themes.data());
    }
}
BENCHMARK(BM_SynthesizeEverything)->Unit(benchmark::kMillisecond);

}  // namespace

// The bench binary gathers every bench/*.cpp and links Google Benchmark without its main, so
// one file has to provide it; this is the first. Move it to a bench/main.cpp if a second
// benchmark file arrives with its own.
