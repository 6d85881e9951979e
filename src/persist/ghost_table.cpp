/*
 * Keeps one recording per seed in the save store. table() supplies the schema and the statement
 * list; the other methods pick a statement by its enum value, bind its values and run it. Each
 * store gives its row a `saved` number above all present ones, and both the trim and the listing
 * take their order from that number, not from a clock.
 */
#include "persist/ghost_table.h"

#include "persist/save_tables.h"

namespace lily {
namespace {

// `saved` orders the runs by when they were stored: one more than the newest so far.
constexpr const char* kCreate =
    "CREATE TABLE ghosts(seed INTEGER PRIMARY KEY NOT NULL, score INTEGER NOT NULL, "
    "daily INTEGER NOT NULL, saved INTEGER NOT NULL, recording BLOB NOT NULL)";

// Each value is the position of its statement in kStatements, so the two lists must keep the same
// order.
enum Statement { Set, Get, Remove, Trim, Clear, List };
// The trim deletes a row only if neither newest list holds it and its seed is not ?3. With ?1 = 2
// and daily runs saved as 9, 7 and 4, the run saved as 4 goes unless its seed is ?3.
constexpr eng::KeyValueStore::Table::Statement kStatements[] = {
    {"INSERT INTO ghosts(seed, score, daily, saved, recording) VALUES(?1, ?2, ?3, "
     "(SELECT coalesce(max(saved), 0) + 1 FROM ghosts), ?4) "
     "ON CONFLICT(seed) DO UPDATE SET score = excluded.score, daily = excluded.daily, "
     "saved = excluded.saved, recording = excluded.recording",
     "storing a ghost"},
    {"SELECT recording, score FROM ghosts WHERE seed = ?1", "reading a ghost"},
    {"DELETE FROM ghosts WHERE seed = ?1", "deleting a ghost"},
    {"DELETE FROM ghosts WHERE seed NOT IN (SELECT seed FROM ghosts WHERE daily = 1 "
     "ORDER BY saved DESC LIMIT ?1) AND seed NOT IN (SELECT seed FROM ghosts WHERE daily = 0 "
     "ORDER BY saved DESC LIMIT ?2) AND seed != ?3",
     "trimming the ghosts"},
    {"DELETE FROM ghosts", "deleting the ghosts"},
    {"SELECT seed, score, daily, length(recording) FROM ghosts ORDER BY saved DESC",
     "listing the ghosts"},
};

// Schema 1 of the save had the entries and preferences alone; 2 added the ghosts.
constexpr int kGhostsSince = 2;

}  // namespace

const eng::KeyValueStore::Table& GhostTable::table() {
    static constexpr eng::KeyValueStore::Table kTable{"ghosts", kCreate, kGhostsSince, kStatements};
    return kTable;
}

bool GhostTable::set(std::int64_t seed, std::int64_t score, bool daily,
                     std::span<const std::uint8_t> bytes) {
    // Four values are bound for five columns, because the statement works out `saved` itself.
    auto q = store_.query(kGhostTable, Set);
    return q.bind(seed).bind(score).bind(daily ? 1 : 0).bind(bytes).write();
}

bool GhostTable::get(std::int64_t seed, std::vector<std::uint8_t>& bytes, std::int64_t* score) {
    bytes.clear();
    auto q = store_.query(kGhostTable, Get);
    if (!q.bind(seed).next())
        return false;
    // The span owns no bytes, so they are copied out while q is alive.
    const std::span<const std::uint8_t> stored = q.blob(0);
    bytes.assign(stored.begin(), stored.end());
    if (score != nullptr)
        *score = q.integer(1);
    return true;
}

bool GhostTable::remove(std::int64_t seed) {
    return store_.query(kGhostTable, Remove).bind(seed).write();
}

bool GhostTable::trim(int keepDaily, int keepOther, std::int64_t keepSeed) {
    return store_.query(kGhostTable, Trim).bind(keepDaily).bind(keepOther).bind(keepSeed).write();
}

bool GhostTable::clear() {
    return store_.query(kGhostTable, Clear).write();
}

std::vector<GhostTable::Info> GhostTable::list() {
    std::vector<Info> out;
    auto q = store_.query(kGhostTable, List);
    while (q.next()) out.push_back({q.integer(0), q.integer(1), q.integer(2) != 0, q.integer(3)});
    return out;
}

}  // namespace lily
