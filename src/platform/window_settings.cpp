#include "platform/window_settings.h"

#include <algorithm>    // Required for: std::min, std::max
#include <charconv>     // Required for: std::from_chars
#include <cstdint>      // Required for: std::int64_t
#include <string_view>  // Required for: std::string_view
#include <utility>      // Required for: std::pair

#include "platform/config_file.h"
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
constexpr const char* kWhat = "window settings";

bool parseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

}  // namespace

std::filesystem::path defaultWindowSettingsFile() {
    const std::filesystem::path dir = defaultConfigDir();
    return dir.empty() ? dir : dir / "window.ini";
}

bool loadWindowSettings(const std::filesystem::path& file, WindowSettings& out) {
    ConfigValues values;
    const ConfigRead read = readConfigFile(file, kWhat, kVersion, values);
    if (read == ConfigRead::Missing)
        return true;
    const WindowSettings defaults;
    auto refuse = [&](const std::string& why) {
        LOG_WARN("%s %s: %s; the window takes its defaults", kWhat, file.c_str(), why.c_str());
        out = defaults;
        return false;
    };
    if (read == ConfigRead::Refused) {
        out = defaults;
        return false;
    }
    WindowSettings s;
    if (const std::string* v = values.get("fullscreen")) {
        if (*v != "true" && *v != "false")
            return refuse("fullscreen is neither true nor false");
        s.fullscreen = *v == "true";
    }
    const std::pair<const char*, int*> numbers[] = {
        {"width", &s.width}, {"height", &s.height}, {"x", &s.x}, {"y", &s.y}};
    for (const auto& [name, target] : numbers) {
        const std::string* v = values.get(name);
        if (v != nullptr && !parseInt(*v, *target))
            return refuse(std::string(name) + " is not a number");
    }
    if (s.width < kMinSide || s.width > kMaxSide || s.height < kMinSide || s.height > kMaxSide)
        return refuse("a size no window has");
    s.hasPosition = values.get("x") != nullptr && values.get("y") != nullptr;
    out = s;
    return true;
}

bool saveWindowSettings(const std::filesystem::path& file, const WindowSettings& s) {
    ConfigValues values;
    values.set("width", std::to_string(s.width));
    values.set("height", std::to_string(s.height));
    if (s.hasPosition) {
        values.set("x", std::to_string(s.x));
        values.set("y", std::to_string(s.y));
    }
    values.set("fullscreen", s.fullscreen ? "true" : "false");
    return writeConfigFile(file, kWhat, "The Lilyhop window, as it was when the game last closed.",
                           kVersion, values);
}

void keepOnScreen(WindowSettings& s, std::span<const ScreenRect> displays) {
    int widest = 0, tallest = 0;
    bool topShows = false;
    for (const ScreenRect& d : displays) {
        widest = std::max(widest, d.w);
        tallest = std::max(tallest, d.h);
        // The top edge, where the title bar is: enough of it on this display, and the top
        // itself inside the display's height. In 64 bits: a file may hold any 32-bit position.
        using Wide = std::int64_t;
        const Wide left = std::max<Wide>(s.x, d.x);
        const Wide right = std::min(Wide{s.x} + s.width, Wide{d.x} + d.w);
        if (right - left >= kMinVisible && s.y >= d.y &&
            Wide{s.y} < Wide{d.y} + d.h - kMinVisible / 2)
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
