// Every finished run, in the `runs` table of the save store: when it ended, its river, its
// frog, its score, what it caught, how far it went and for how long, how it ended and the
// revives it used. The newest kRunsKept stay.
#pragma once

#include <array>    // Required for: std::array
#include <cstdint>  // Required for: std::int64_t
#include <span>     // Required for: std::span
#include <vector>   // Required for: std::vector

#include "platform/key_value_store.h"

namespace lily {

// How a run ended, as the table keeps it (never renumber: stored rows keep these numbers).
enum class RunEnd : std::int32_t {
    NoDeath = 0,     // home, or the game closed, with the frog alive
    Camera = 1,      // caught by the camera (the chasing crocodile)
    PadCroc = 2,     // bitten on a pad
    Underwater = 3,  // eaten underwater
    Fell = 4,        // fell into the water
};
inline constexpr std::size_t kRunEndCount = 5;

struct RunRecord {
    std::int64_t ended = 0;  // unix time, seconds
    std::int64_t seed = 0;
    bool daily = false;
    std::int32_t frog = 0;
    std::int64_t score = 0;
    std::int64_t flies = 0;     // caught in the run
    std::int64_t gems = 0;      // picked up in the run
    std::int64_t distance = 0;  // whole world units the frog went forward
    std::int64_t playedMs = 0;  // the run's own time (the river moving), milliseconds
    RunEnd cause = RunEnd::NoDeath;
    std::int32_t revives = 0;
};

struct RunTotals {
    std::int64_t runs = 0;
    std::int64_t distance = 0;
    std::int64_t flies = 0;
    std::int64_t gems = 0;
    std::int64_t playedMs = 0;
    std::array<std::int64_t, kRunEndCount> byCause{};  // runs ended each way
};

// Best and median score of a set of runs (newest first, as newest() gives them): the median of
// an even count is the lower of the two middle scores, so it is always a score someone made.
struct RecentScores {
    std::int64_t count = 0;
    std::int64_t best = 0;
    std::int64_t median = 0;
    std::int64_t bestIndex = -1;  // of the newest best in `runs`, -1 with none
};
RecentScores summarizeScores(std::span<const RunRecord> runs);

class RunHistory {
  public:
    // The newest runs kept; older ones are dropped as new ones come.
    static constexpr int kRunsKept = 1000;

    static const eng::KeyValueStore::Table& table();

    explicit RunHistory(eng::KeyValueStore& store) : store_(store) {}

    // Adds the run and drops what is past the newest kRunsKept; the store's answer of a write.
    bool add(const RunRecord& run);
    bool clear();
    // The newest `count` runs, newest first.
    std::vector<RunRecord> newest(int count);
    RunTotals totals();

  private:
    eng::KeyValueStore& store_;
};

}  // namespace lily
