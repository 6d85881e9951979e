// What a full save costs next to a bare transaction, on the real file with synchronous=FULL.
// The difference is the price of the data written; the empty transaction is the floor the
// journal settings set.
#include <benchmark/benchmark.h>

#include <stdlib.h>  // Required for: mkdtemp()

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "persist/encryptor_decryptor.h"
#include "persist/save_and_load.h"
#include "persist/save_codec.h"
#include "persist/save_tables.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "run/main_control.h"

namespace {

// Entries in one full save: the labels, flag lists, counters and badges, with room to spare.
constexpr int kFullSaveEntries = 150;
constexpr int kPerInstallKey = 173;  // any key in [128, 256)

struct BenchStore {
    BenchStore() {
        eng::setLogLevel(eng::LogLevel::Warning);  // one "save store" line per run is noise here
        char tmpl[] = "/tmp/lilyhop-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        store = std::make_unique<eng::KeyValueStore>(dir, lily::saveTables());
        for (int i = 0; i < kFullSaveEntries; ++i) {
            names.push_back(lily::EncryptorDecryptor::EncryptDecrypt(
                kPerInstallKey, u"Entry" + lily::encodeInteger(i)));
        }
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::unique_ptr<eng::KeyValueStore> store;
    std::vector<std::u16string> names;
};

void BM_FullSave150Entries(benchmark::State& state) {
    BenchStore b;
    const std::vector<bool> flags(12, true);
    const std::u16string list = lily::encodeFlagList(flags);
    std::int64_t round = 0;
    for (auto _ : state) {
        // Every round stores other texts: SQLite writes nothing for a value that did not change.
        const std::u16string value = lily::EncryptorDecryptor::EncryptDecrypt(
            kPerInstallKey, list + lily::encodeInteger(++round));
        b.store->beginBatch();
        for (const auto& name : b.names) b.store->set(name, value);
        if (!b.store->commitBatch())
            state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_FullSave150Entries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmptyTransaction(benchmark::State& state) {
    BenchStore b;
    for (auto _ : state) {
        b.store->beginBatch();
        b.store->commitBatch();
    }
}
BENCHMARK(BM_EmptyTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

// One set outside a batch (the label watch storing the gem total): a commit of its own.
void BM_SingleSet(benchmark::State& state) {
    BenchStore b;
    std::int64_t gems = 0;
    for (auto _ : state) {
        const std::u16string value =
            lily::EncryptorDecryptor::EncryptDecrypt(kPerInstallKey, lily::encodeInteger(++gems));
        if (!b.store->set(b.names[0], value))
            state.SkipWithError("set failed");
    }
}
BENCHMARK(BM_SingleSet)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading an entry back, as the load at start does for each entry.
void BM_Get(benchmark::State& state) {
    BenchStore b;
    b.store->set(b.names[0], u"1250");
    for (auto _ : state) benchmark::DoNotOptimize(b.store->get(b.names[0]));
}
BENCHMARK(BM_Get)->Unit(benchmark::kMicrosecond);

// The game's own full save: the real SaveAndLoad of a loaded main scene writing its 21 entries in
// one transaction, as a pause, a resume or a quit does. Compare with BM_EmptyTransaction.
void BM_SaveAndLoadFullSave(benchmark::State& state) {
    BenchStore b;
    eng::Engine engine(7);
    engine.services.store = b.store.get();
    lily::app::registerScenes(engine);
    if (!lily::app::loadMainScene(engine)) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    engine.frame();  // the start sequence: first run and load
    auto* sl = engine.scene()->findObjectOfType<lily::SaveAndLoad>(true);
    auto* mc = engine.scene()->findObjectOfType<lily::MainControl>(true);
    for (auto _ : state) {
        // A changing counter, so SQLite has data to write each round.
        mc->flyAmountDaz += 1.0f;
        sl->SaveHighScore();
    }
    if (sl->fullSavesCommitted != sl->fullSaves)
        state.SkipWithError("a full save was not committed");
}
BENCHMARK(BM_SaveAndLoadFullSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
