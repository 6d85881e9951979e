// Opening a store from arbitrary bytes: whatever lies in save.db, neither the game's open nor the
// dump's read-only one may crash; the read-only open changes no byte; a store the game opens on
// disk keeps what is set in it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "persist/save_key.h"
#include "persist/save_tables.h"
#include "platform/key_value_store.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

// One folder for the whole run, removed at exit. Kept as plain characters, which outlive the
// exit handlers (a static path object would be destroyed before the removal runs).
char gFolder[64] = "";

void removeFolder() {
    std::error_code ec;
    fs::remove_all(gFolder, ec);
}

fs::path folder() {
    if (gFolder[0] == '\0') {
        eng::setLogLevel(static_cast<eng::LogLevel>(4));  // the fuzzer's own output stays readable
        std::snprintf(gFolder, sizeof gFolder, "/tmp/lilyhop-fuzz-store-XXXXXX");
        if (::mkdtemp(gFolder) == nullptr)
            std::abort();
        std::atexit(removeFolder);
    }
    return gFolder;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = folder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    const fs::path file = dir / eng::KeyValueStore::kFileName;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;

    {
        eng::KeyValueStore inspect(dir, lily::saveTables(), eng::KeyValueStore::Access::ReadOnly);
        inspect.entries();
        (void)inspect.get(u"gems");
        (void)lily::findKeyFromEntries(inspect);
    }
    if (readFile(file) != bytes)
        std::abort();  // the read-only open wrote to the file

    eng::KeyValueStore store(dir, lily::saveTables());
    store.entries();
    (void)lily::findKeyFromEntries(store);
    if (store.mode() == eng::KeyValueStore::Mode::Disk) {
        if (!store.set(u"fuzz", u"\u00e9t\u00e9") || store.get(u"fuzz") != u"\u00e9t\u00e9")
            std::abort();
    }
    return 0;
}
