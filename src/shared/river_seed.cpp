/*
 * Converts a calendar date to a numeric seed, and to and from its ten-character text.
 */
#include "shared/river_seed.h"

#include <cstdio>

namespace lily {

std::int64_t dailyRiverSeed(std::chrono::year_month_day day) {
    const auto y = static_cast<std::int64_t>(static_cast<int>(day.year()));
    const auto m = static_cast<std::int64_t>(static_cast<unsigned>(day.month()));
    const auto d = static_cast<std::int64_t>(static_cast<unsigned>(day.day()));
    // Month and day get two decimal digits each, so different dates cannot share a seed: 7 March
    // 2025 gives 20250000 + 300 + 7 = 20250307.
    return y * 10000 + m * 100 + d;
}

std::string isoDate(std::chrono::year_month_day day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return buf;
}

std::optional<std::chrono::year_month_day> parseIsoDate(std::string_view text) {
    // Fixing the length first keeps each index used by digits() inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    auto digits = [&text](std::size_t from, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y = 0, m = 0, d = 0;
    if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d))
        return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year{y},
                                          std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    // Digits alone would let 2023-02-30 through; ok() knows month lengths and leap years.
    if (!day.ok())
        return std::nullopt;
    return day;
}

}  // namespace lily
