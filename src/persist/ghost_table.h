// The stored runs that ghosts race against: one run (the encoded recording, opaque here) per
// river seed, with its score and whether it was the day's river, in the `ghosts` table of the
// save store. The trim keeps the newest of the day's rivers apart from the others, so the
// table stays small.
#pragma once

#include <cstdint>  // Required for: std::int64_t, std::uint8_t
#include <span>     // Required for: std::span
#include <vector>   // Required for: std::vector

#include "platform/key_value_store.h"

namespace lily {

class GhostTable {
  public:
    // The table and its statements, as the save store is opened with them (saveTables()).
    static const eng::KeyValueStore::Table& table();

    struct Info {
        std::int64_t seed = 0;
        std::int64_t score = 0;
        bool daily = false;
        std::int64_t bytes = 0;
    };

    explicit GhostTable(eng::KeyValueStore& store) : store_(store) {}

    // Stores (or replaces) the run of `seed`; the store's answer of a write (KeyValueStore::set).
    bool set(std::int64_t seed, std::int64_t score, bool daily,
             std::span<const std::uint8_t> bytes);
    // The stored run of `seed` into `bytes` (cleared first), and its score; false when there is
    // none or it cannot be read.
    bool get(std::int64_t seed, std::vector<std::uint8_t>& bytes, std::int64_t* score);
    bool remove(std::int64_t seed);
    // Keeps the `keepDaily` newest runs of the day's river, the `keepOther` newest of other
    // seeds and the run of `keepSeed`, and deletes the rest. Newest: the last stored; storing a
    // seed again makes it the newest.
    bool trim(int keepDaily, int keepOther, std::int64_t keepSeed);
    bool clear();
    // Every stored run's seed, score and size, newest first (tools, tests).
    std::vector<Info> list();

  private:
    eng::KeyValueStore& store_;
};

}  // namespace lily
