// The platform's plain preference store: a few named floats, kept apart from the scrambled save
// store. The game hands the loading progress from the splash to the main scene through it
// ("val"). Values live in memory; with a file (`open`), they are read at open and written back,
// whole and atomically (a temporary file renamed over the old one), by `flush`, which the app
// calls when the game closes.
//
// File format: one `name=value` line per float, the value in the C locale's decimal notation.
// A line that is not a name and a finite number is ignored with one log line for the file; a
// missing file is an empty store.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Preferences {
  public:
    // More names than the game has use for; a name past this is refused (logged), not stored.
    static constexpr std::size_t kMaxEntries = 32;
    static constexpr std::size_t kMaxNameBytes = 64;

    // `fallback` when the name has never been stored.
    float getFloat(std::string_view name, float fallback = 0.0f) const;
    // A non-finite value is refused (logged) and the old one kept.
    void setFloat(std::string_view name, float value);
    bool hasKey(std::string_view name) const;
    void deleteAll();

    // Reads `file` (a missing one is an empty store) and writes there from now on.
    void open(const std::filesystem::path& file);
    // Writes every value to the file, when there is one and something changed; false (logged)
    // when the file could not be written.
    bool flush();
    const std::filesystem::path& file() const { return file_; }

  private:
    std::vector<std::pair<std::string, float>> values_;
    std::filesystem::path file_;
    bool dirty_ = false;
};

}  // namespace eng
