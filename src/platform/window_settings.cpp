#include "platform/window_settings.h"

#include <sys/stat.h>  // Required for: mkdir()

#include <algorithm>     // Required for: std::min, std::max
#include <charconv>      // Required for: std::from_chars
#include <cstdlib>       // Required for: std::getenv()
#include <fstream>       // Required for: std::ifstream, std::ofstream
#include <sstream>       // Required for: std::ostringstream
#include <string_view>   // Required for: std::string_view
#include <system_error>  // Required for: std::error_code

#include "platform/log.h"

namespace eng {
namespace {

// The file's format; a file of a higher version is a newer game's and is not read.
constexpr int kVersion = 1;
// Sides outside this range are not a window anyone meant.
constexpr int kMinSide = 100;
constexpr int kMaxSide = 16384;
// How much of the window's top edge must show on a display for the position to be kept, in
// screen points: enough to grab the title bar.
constexpr int kMinVisible = 64;
// The file is a handful of lines; a larger one is not ours.
constexpr std::uintmax_t kMaxFileBytes = 4096;

bool parseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::filesystem::path defaultWindowSettingsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (config != nullptr && config[0] == '/')
        return std::filesystem::path(config) / "lilyhop" / "window.ini";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::filesystem::path(home) / ".config" / "lilyhop" / "window.ini";
    return {};
}

bool loadWindowSettings(const std::filesystem::path& file, WindowSettings& out) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec))
        return true;
    const WindowSettings defaults;
    auto refuse = [&](const std::string& why) {
        LOG_WARN("window settings %s: %s; the window takes its defaults", file.c_str(),
                 why.c_str());
        out = defaults;
        return false;
    };
    if (!std::filesystem::is_regular_file(file, ec))
        return refuse("not a file");
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes)
        return refuse("too large to be ours");
    std::ifstream in(file);
    if (!in)
        return refuse("cannot be read");
    WindowSettings s;
    int version = -1;
    bool hasX = false, hasY = false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        const std::string_view l = trim(line);
        if (l.empty() || l.front() == '#')
            continue;
        const auto eq = l.find('=');
        if (eq == std::string_view::npos)
            return refuse("a line without \"=\"");
        const std::string_view key = trim(l.substr(0, eq));
        const std::string_view value = trim(l.substr(eq + 1));
        if (key == "fullscreen") {
            if (value != "true" && value != "false")
                return refuse("fullscreen is neither true nor false");
            s.fullscreen = value == "true";
            continue;
        }
        int* target = key == "version"  ? &version
                      : key == "width"  ? &s.width
                      : key == "height" ? &s.height
                      : key == "x"      ? &s.x
                      : key == "y"      ? &s.y
                                        : nullptr;
        if (target == nullptr)
            continue;  // a key of a later version that this one does not know
        if (!parseInt(value, number))
            return refuse(std::string(key) + " is not a number");
        *target = number;
        hasX = hasX || key == "x";
        hasY = hasY || key == "y";
    }
    if (in.bad())
        return refuse("cannot be read");
    if (version < 1)
        return refuse("no version");
    if (version > kVersion)
        return refuse("written by a newer version of the game");
    if (s.width < kMinSide || s.width > kMaxSide || s.height < kMinSide || s.height > kMaxSide)
        return refuse("a size no window has");
    s.hasPosition = hasX && hasY;
    out = s;
    return true;
}

bool saveWindowSettings(const std::filesystem::path& file, const WindowSettings& s) {
    if (file.empty())
        return false;
    std::error_code ec;
    const std::filesystem::path dir = file.parent_path();
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        ::mkdir(partial.c_str(), 0700);
    }
    std::ostringstream text;
    text << "# The Lilyhop window, as it was when the game last closed.\n"
         << "version=" << kVersion << "\nwidth=" << s.width << "\nheight=" << s.height << "\n";
    if (s.hasPosition)
        text << "x=" << s.x << "\ny=" << s.y << "\n";
    text << "fullscreen=" << (s.fullscreen ? "true" : "false") << "\n";
    const std::filesystem::path temp = file.string() + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << text.str();
        out.flush();
        if (!out) {
            LOG_WARN("window settings %s: cannot be written", file.c_str());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        LOG_WARN("window settings %s: cannot be written: %s", file.c_str(), ec.message().c_str());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

void keepOnScreen(WindowSettings& s, std::span<const ScreenRect> displays) {
    int widest = 0, tallest = 0;
    bool topShows = false;
    for (const ScreenRect& d : displays) {
        widest = std::max(widest, d.w);
        tallest = std::max(tallest, d.h);
        // The top edge, where the title bar is: enough of it on this display, and the top
        // itself inside the display's height.
        const int left = std::max(s.x, d.x), right = std::min(s.x + s.width, d.x + d.w);
        if (right - left >= kMinVisible && s.y >= d.y && s.y < d.y + d.h - kMinVisible / 2)
            topShows = true;
    }
    if (widest > 0)
        s.width = std::min(s.width, widest);
    if (tallest > 0)
        s.height = std::min(s.height, tallest);
    if (s.hasPosition && !topShows) {
        LOG_INFO("window settings: the window was off every screen; it is centred again");
        s.hasPosition = false;
    }
}

}  // namespace eng
