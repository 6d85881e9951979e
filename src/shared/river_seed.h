// The river's seeds. Every run lays its river from one seed; each block of it draws from its own
// stream, seeded by that seed and the block's place in the run, so the same seed lays the same
// river whatever the frog does and whatever else draws random numbers meanwhile.
#pragma once

#include <chrono>   // Required for: std::chrono::year_month_day
#include <cstdint>  // Required for: std::int64_t, std::uint64_t
#include <optional>
#include <string>
#include <string_view>

namespace lily {

// A fresh river's seed has nine digits, so it reads well on the death prompt and is never the
// seed of a day's river (eight digits, below).
inline constexpr std::int32_t kFirstFreshRiverSeed = 100000000;
inline constexpr std::int32_t kFreshRiverSeedEnd = 1000000000;  // excluded

// The finaliser of SplitMix64: every input bit reaches every output bit, so the streams of
// neighbouring blocks (and of neighbouring seeds) start far apart.
constexpr std::uint64_t mixRiverBits(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The seed of the stream that block number `blockSeq` of the run on `riverSeed` draws from.
constexpr std::uint64_t blockStreamSeed(std::int64_t riverSeed, std::int64_t blockSeq) {
    return mixRiverBits(mixRiverBits(static_cast<std::uint64_t>(riverSeed)) ^
                        static_cast<std::uint64_t>(blockSeq));
}

// Settings of the command line: the first river's seed (`--river-seed`), and the UTC date the
// day's river is made from (`--date`) in place of the time check's or the device's.
struct RiverSettings {
    std::optional<std::int64_t> firstSeed;
    std::optional<std::chrono::year_month_day> date;
};
inline RiverSettings riverSettings;

// The day's river: its seed is the UTC date written yyyymmdd, so everyone who plays on that day
// meets the same river, and the seed on the prompt reads as the day.
std::int64_t dailyRiverSeed(std::chrono::year_month_day day);
// "yyyy-mm-dd", the form the day's best is stored with.
std::string isoDate(std::chrono::year_month_day day);
// Reads "yyyy-mm-dd" strictly (a real date, four-digit year); nothing for anything else.
std::optional<std::chrono::year_month_day> parseIsoDate(std::string_view text);

}  // namespace lily
