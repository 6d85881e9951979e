/*
 * Appends finished runs to a capped table and reads them back as records, as sums and as a score
 * summary. Row ids grow with each insert, so they stand for age: the trim and the newest-first
 * reading both go by id, and a changed device clock cannot reorder runs. Everything read here
 * covers the kept rows only, so the sums can shrink when an old run is dropped.
 */
#include "persist/run_history.h"

#include <algorithm>  // Required for: std::sort

#include "persist/save_tables.h"

namespace lily {
namespace {

constexpr const char* kCreate =
    "CREATE TABLE runs(id INTEGER PRIMARY KEY NOT NULL, ended INTEGER NOT NULL, "
    "seed INTEGER NOT NULL, daily INTEGER NOT NULL, frog INTEGER NOT NULL, "
    "score INTEGER NOT NULL, flies INTEGER NOT NULL, gems INTEGER NOT NULL, "
    "distance INTEGER NOT NULL, played_ms INTEGER NOT NULL, cause INTEGER NOT NULL, "
    "revives INTEGER NOT NULL)";

// Each value is the position of its statement in kStatements, so the two lists must keep the same
// order.
enum Statement { Add, Trim, Clear, Newest, Totals, Causes };
// The trim looks up the newest id that is one too many. With ids 1 to 1001 and ?1 = 1000 it finds
// id 1 and deletes that row; with 1000 rows or fewer it finds NULL, the comparison matches nothing
// and no row goes.
constexpr eng::KeyValueStore::Table::Statement kStatements[] = {
    {"INSERT INTO runs(ended, seed, daily, frog, score, flies, gems, distance, played_ms, "
     "cause, revives) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
     "storing a run"},
    {"DELETE FROM runs WHERE id <= (SELECT id FROM runs ORDER BY id DESC LIMIT 1 OFFSET ?1)",
     "dropping the oldest runs"},
    {"DELETE FROM runs", "deleting the runs"},
    {"SELECT ended, seed, daily, frog, score, flies, gems, distance, played_ms, cause, revives "
     "FROM runs ORDER BY id DESC LIMIT ?1",
     "reading the runs"},
    {"SELECT count(*), coalesce(sum(distance), 0), coalesce(sum(flies), 0), "
     "coalesce(sum(gems), 0), coalesce(sum(played_ms), 0) FROM runs",
     "adding up the runs"},
    {"SELECT cause, count(*) FROM runs GROUP BY cause", "counting the runs' ends"},
};

// Schema 2 added the ghosts; 3 the runs.
constexpr int kRunsSince = 3;

}  // namespace

const eng::KeyValueStore::Table& RunHistory::table() {
    static constexpr eng::KeyValueStore::Table kTable{"runs", kCreate, kRunsSince, kStatements};
    return kTable;
}

bool RunHistory::add(const RunRecord& r) {
    // The insert's result is held back so that the trim, standing left of the &&, runs even after
    // a failed insert. True means that both writes succeeded.
    const bool added = store_.query(kRunTable, Add)
                           .bind(r.ended)
                           .bind(r.seed)
                           .bind(r.daily ? 1 : 0)
                           .bind(r.frog)
                           .bind(r.score)
                           .bind(r.flies)
                           .bind(r.gems)
                           .bind(r.distance)
                           .bind(r.playedMs)
                           .bind(static_cast<std::int64_t>(r.cause))
                           .bind(r.revives)
                           .write();
    // The trim's offset is the last row kept: rows at or below the one past it go.
    return store_.query(kRunTable, Trim).bind(kRunsKept).write() && added;
}

bool RunHistory::clear() {
    return store_.query(kRunTable, Clear).write();
}

std::vector<RunRecord> RunHistory::newest(int count) {
    std::vector<RunRecord> out;
    auto q = store_.query(kRunTable, Newest);
    q.bind(count);
    // The column numbers follow the SELECT list of the Newest statement; a column added there in
    // the middle shifts those after it.
    while (q.next()) {
        RunRecord r;
        r.ended = q.integer(0);
        r.seed = q.integer(1);
        r.daily = q.integer(2) != 0;
        r.frog = static_cast<std::int32_t>(q.integer(3));
        r.score = q.integer(4);
        r.flies = q.integer(5);
        r.gems = q.integer(6);
        r.distance = q.integer(7);
        r.playedMs = q.integer(8);
        const std::int64_t cause = q.integer(9);
        // A cause this build does not know (a newer one's) counts as no death.
        r.cause = cause >= 0 && cause < static_cast<std::int64_t>(kRunEndCount)
                      ? static_cast<RunEnd>(cause)
                      : RunEnd::NoDeath;
        r.revives = static_cast<std::int32_t>(q.integer(10));
        out.push_back(r);
    }
    return out;
}

RunTotals RunHistory::totals() {
    RunTotals t;
    {
        // The inner block ends this query before the next one starts. On an empty table the sums
        // come back as 0 through coalesce rather than as NULL.
        auto q = store_.query(kRunTable, Totals);
        if (q.next()) {
            t.runs = q.integer(0);
            t.distance = q.integer(1);
            t.flies = q.integer(2);
            t.gems = q.integer(3);
            t.playedMs = q.integer(4);
        }
    }
    auto q = store_.query(kRunTable, Causes);
    while (q.next()) {
        const std::int64_t cause = q.integer(0);
        const std::size_t i = cause >= 0 && cause < static_cast<std::int64_t>(kRunEndCount)
                                  ? static_cast<std::size_t>(cause)
                                  : 0;
        // Added rather than assigned, since several groups can land in slot 0: 3 runs of cause 0
        // and 2 of an unknown cause 7 make 5.
        t.byCause[i] += q.integer(1);
    }
    return t;
}

RecentScores summarizeScores(std::span<const RunRecord> runs) {
    RecentScores s;
    s.count = static_cast<std::int64_t>(runs.size());
    if (runs.empty())
        return s;
    std::vector<std::int64_t> scores;
    scores.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        scores.push_back(runs[i].score);
        // The index test lets the first run in even with a score of 0. The strict comparison keeps
        // the earlier index on a tie, which is the newer run.
        if (s.bestIndex < 0 || runs[i].score > s.best) {
            s.best = runs[i].score;
            s.bestIndex = static_cast<std::int64_t>(i);
        }
    }
    std::sort(scores.begin(), scores.end());
    // Sorting a copy leaves the caller's order, which bestIndex refers to, untouched. Scores 10,
    // 20, 30 and 40 give index (4 - 1) / 2 = 1, so the median is 20.
    s.median = scores[(scores.size() - 1) / 2];
    return s;
}

}  // namespace lily
