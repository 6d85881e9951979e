/*
 * Prints the whole save store as text. The keys drive the order: the standard key unlocks the
 * entry holding the install key, and that key, or one recovered from the stored names, unlocks the
 * entries of the table. Each text goes through the game's own reading, so a value the game takes
 * differently shows both forms. Ghosts and run history follow from their own tables. Names looked
 * up on the way gather in one set, which the last pass uses to count what is left over.
 */
#include "persist/save_dump.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "persist/encryptor_decryptor.h"
#include "persist/ghost_table.h"
#include "persist/run_history.h"
#include "persist/save_codec.h"
#include "persist/save_entries.h"
#include "persist/save_key.h"
#include "persist/save_reading.h"
#include "platform/key_value_store.h"
#include "platform/utf16.h"
#include "run/run_recording.h"
#include "shared/river_seed.h"

namespace lily {

namespace {
// The history's newest rows the dump lists (its totals cover every row).
constexpr int kDumpedRuns = 20;
}  // namespace

namespace {

// What is stored, exactly, and beside it the game's reading where the two differ.
std::string shown(EntryIndex which, std::u16string_view text) {
    // The stored text, in UTF-8, is also what the reading is compared with, so a note appears only
    // where the two differ: a flag stored as "true" prints as "true   (the game reads False)",
    // because only the exact "True" counts as set.
    std::string out = eng::toUtf8(text);
    const EntryReading r = readEntry(which, text);
    if (!r.readable) {
        out += "   (the game cannot read it: " + r.otherwise + ")";
    } else if (r.value != out) {
        out += "   (the game reads " + r.value + ")";
    }
    return out;
}

}  // namespace

void dumpSave(eng::KeyValueStore& store, std::int32_t standardKey, std::ostream& out) {
    std::set<std::u16string> known;
    // A null value means the entry is absent. An entry stored with an empty text still prints
    // "Name = ", so the two cases stay apart.
    auto line = [&out](std::u16string_view name, const std::string* value) {
        out << eng::toUtf8(name);
        if (value != nullptr) {
            out << " = " << *value << "\n";
        } else {
            out << " is absent\n";
        }
    };

    known.insert(std::u16string(kSavedDataName));
    if (store.has(kSavedDataName)) {
        const std::string v = eng::toUtf8(store.get(kSavedDataName));
        line(kSavedDataName, &v);
    } else {
        line(kSavedDataName, nullptr);
    }

    // The scrambled form goes into the set, since the final pass compares names as the store holds
    // them.
    const std::u16string keyName = EncryptorDecryptor::EncryptDecrypt(standardKey, kSavedKeyName);
    known.insert(keyName);
    std::optional<std::int32_t> key;
    out << eng::toUtf8(kSavedKeyName);
    if (store.has(keyName)) {
        const std::u16string text =
            EncryptorDecryptor::EncryptDecrypt(standardKey, store.get(keyName));
        // A text that is not a 32-bit integer leaves the key empty, so a garbled entry takes the
        // same recovery path as an absent one. The line stays open until that path has added its
        // note.
        key = decodeInt32(text);
        out << " = " << eng::toUtf8(text) << (key ? "" : "   (not a number)");
    } else {
        out << " is absent";
    }
    if (!key) {
        // The game reads the key off the other entries' names when its entry is lost.
        if (const std::optional<FoundKey> found = findKeyFromEntries(store)) {
            // The recovered key is masked to 16 bits, so its number can differ from the one lost:
            // 70000 comes back as 4464. It has already reproduced whole stored names, so it serves
            // below like a key that was read.
            key = found->key;
            out << "   (the game recovers key " << found->key << " from " << found->entries
                << " stored entries)";
        } else {
            out << "   (no other entry can be read)";
        }
    }
    out << "\n";

    for (std::size_t i = 0; i < kSaveEntries.size(); ++i) {
        const SaveEntry& e = kSaveEntries[i];
        // Without a key no scrambled name can be formed, so every entry is listed as absent, and
        // whatever the store holds under such names falls into the count at the end.
        if (!key) {
            line(e.logicalName, nullptr);
            continue;
        }
        const std::u16string name = EncryptorDecryptor::EncryptDecrypt(*key, e.logicalName);
        known.insert(name);
        if (!store.has(name)) {
            line(e.logicalName, nullptr);
            continue;
        }
        const std::u16string text = EncryptorDecryptor::EncryptDecrypt(*key, store.get(name));
        // The loop index doubles as the EntryIndex, which holds only while kSaveEntries keeps the
        // order of that enum.
        const std::string v = shown(static_cast<EntryIndex>(i), text);
        line(e.logicalName, &v);
    }

    // The ghosts, newest first, read as the game reads them.
    std::vector<std::uint8_t> bytes;
    RunRecording run;
    GhostTable ghosts(store);
    for (const GhostTable::Info& g : ghosts.list()) {
        out << "Ghost of river " << g.seed << (g.daily ? " (the day's river)" : "") << " = score "
            << g.score << ", " << g.bytes << " bytes";
        // Declared inside the loop so that the reason given for one ghost is not printed for the
        // next.
        std::string why;
        // The tests run left to right: the recording is decoded only from bytes that were fetched,
        // and its seed is compared only once decoding succeeded. The seed must match the river the
        // ghost is listed under.
        if (ghosts.get(g.seed, bytes, nullptr) && run.decode(bytes, why) && run.seed == g.seed) {
            out << "   (" << run.size() << " samples" << (run.cut() ? ", cut" : "") << ")";
        } else {
            out << "   (the game ignores it: " << (why.empty() ? "another river's" : why) << ")";
        }
        out << "\n";
    }

    // The history: its totals, then its newest rows.
    RunHistory history(store);
    const RunTotals totals = history.totals();
    out << "Runs kept = " << totals.runs << ": distance " << totals.distance << ", flies "
        << totals.flies << ", gems " << totals.gems << ", played " << totals.playedMs / 1000
        << " s; ended alive " << totals.byCause[0] << ", by the camera " << totals.byCause[1]
        << ", on a pad " << totals.byCause[2] << ", underwater " << totals.byCause[3] << ", fell "
        << totals.byCause[4] << "\n";
    // Indexed by the run's cause, so the order must match the enum and the byCause totals printed
    // above: 2 is "pad" in both.
    constexpr const char* kEnds[kRunEndCount] = {"alive", "camera", "pad", "underwater", "fell"};
    for (const RunRecord& r : history.newest(kDumpedRuns)) {
        // The day alone: the hour of a run is not worth a dump that differs from one session
        // of the same runs to the next.
        const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(
            std::chrono::sys_seconds(std::chrono::seconds(r.ended)));
        out << "Run ended " << isoDate(std::chrono::year_month_day(day)) << " = river " << r.seed
            << (r.daily ? " (daily)" : "") << ", frog " << r.frog << ", score " << r.score
            << ", flies " << r.flies << ", gems " << r.gems << ", distance " << r.distance << ", "
            << r.playedMs << " ms, " << kEnds[static_cast<std::size_t>(r.cause)] << ", revives "
            << r.revives << "\n";
    }

    std::size_t others = 0;
    store.forEach([&](std::u16string_view name, std::u16string_view) {
        // Names scrambled with an earlier key match nothing in the set, so they are counted but
        // not decoded.
        if (known.count(std::u16string(name)) == 0)
            ++others;
    });
    if (others > 0) {
        out << "# " << others << (others == 1 ? " other entry" : " other entries")
            << " under no name of the current key (written before a reset)\n";
    }
}

}  // namespace lily
