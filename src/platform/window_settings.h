// The window's place between starts: its size, position and full-screen state, in a small text
// file of its own (not the save store), `$XDG_CONFIG_HOME/lilyhop/window.ini`. A file that is
// damaged, from a newer version or unreadable gives the defaults, with a log line.
#pragma once

#include <filesystem>  // Required for: std::filesystem::path
#include <span>        // Required for: std::span
#include <string>      // Required for: std::string

namespace eng {

struct WindowSettings {
    int width = 1280;  // the windowed size, in screen points
    int height = 720;
    bool hasPosition = false;  // false: centred by the system
    int x = 0;
    int y = 0;
    bool fullscreen = false;
};

// A rectangle of the desktop, in screen points.
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// `$XDG_CONFIG_HOME/lilyhop/window.ini` when that variable holds an absolute path, else
// `$HOME/.config/lilyhop/window.ini`; empty when neither is known.
std::filesystem::path defaultWindowSettingsFile();

// Reads the file into `out`. A missing file leaves the defaults and answers true; a damaged,
// newer or unreadable one leaves the defaults, logs why and answers false.
bool loadWindowSettings(const std::filesystem::path& file, WindowSettings& out);
// Writes the file whole (a new file renamed over the old), its folder made 0700 if missing.
bool saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings);

// A window whose title bar would lie off every display comes back onto one: the position is
// dropped (the system centres the window) unless at least `kMinVisible` points of its top edge
// show on some display. The size is cut to the largest display.
void keepOnScreen(WindowSettings& s, std::span<const ScreenRect> displays);

}  // namespace eng
