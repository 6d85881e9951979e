// The player's small settings files under `$XDG_CONFIG_HOME/lilyhop/` (not the save store):
// lines of `name=value`, `#` comments, and a `version` line. A file of a newer version, or one
// that is damaged or unreadable, is refused whole with one log line, and its reader takes its
// defaults; the file is never half-read. Writing replaces the file whole (a new file renamed
// over the old), so a kill in the middle leaves the old file or the new one.
#pragma once

#include <filesystem>   // Required for: std::filesystem::path
#include <string>       // Required for: std::string
#include <string_view>  // Required for: std::string_view
#include <utility>      // Required for: std::pair
#include <vector>       // Required for: std::vector

namespace eng {

// The values of a settings file, in the file's order; names are unique.
class ConfigValues {
  public:
    // nullptr when the name is absent.
    const std::string* get(std::string_view name) const;
    // Replaces the value of `name`, or adds it at the end.
    void set(std::string_view name, std::string_view value);
    void clear() { lines_.clear(); }
    const std::vector<std::pair<std::string, std::string>>& lines() const { return lines_; }

  private:
    std::vector<std::pair<std::string, std::string>> lines_;
};

// The folder of the player's settings: `$XDG_CONFIG_HOME/lilyhop` when that variable holds an
// absolute path, else `$HOME/.config/lilyhop`; empty when neither is known.
std::filesystem::path defaultConfigDir();
// The player's home folder: $HOME when set (and absolute), else the account's home from the
// password database; empty when neither names one. The save store, the settings and the
// screenshots all find it this way.
std::filesystem::path homeFolder();

enum class ConfigRead {
    Missing,  // no file: the defaults, and nothing to say
    Read,     // every line read
    Refused,  // damaged, newer or unreadable: the defaults; the log says why
};

// Reads `file` into `out` (cleared first; left empty unless Read). `what` names the file's
// contents in the log line ("window settings"). A version above `newestVersion` is a newer
// game's and is refused; so is a file without a version, a line without "=", a name given
// twice, or a file larger than such a file can be.
ConfigRead readConfigFile(const std::filesystem::path& file, const char* what, int newestVersion,
                          ConfigValues& out);

// Writes `header` (a comment line), `version=<version>` and every value, replacing the file
// whole; its folders are made 0700 where missing. False, with a log line, when it could not be
// written (the old file then stays as it was).
bool writeConfigFile(const std::filesystem::path& file, const char* what, std::string_view header,
                     int version, const ConfigValues& values);

}  // namespace eng
