// The windowed backend: an SDL2 window with an OpenGL 3.3 core context, input (touch, mouse,
// keyboard, game controllers), sound output, and the drawing of the scene and its interface.
// Game code sees only this header; SDL and GL stay inside src/platform/sdl/.
//
// The loop of a windowed run:
//     engine.time.fixedStep = false;
//     engine.render = [&](eng::Scene& s) { window.render(s); };
//     while (window.pumpEvents(engine)) {
//         engine.frame(window.measuredDelta());
//         window.present();
//     }
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_settings.h"

namespace eng {

class Engine;
class Scene;
struct GraphicsInfo;

struct WindowOptions {
    int width = 1280;  // in screen points; the drawable may have more pixels on high-DPI screens
    int height = 720;
    bool fullscreen = false;
    std::string title = "Lilyhop";
    // The desktop's name for the program: the window's class on X11 and its app ID on Wayland,
    // the same as the launcher's StartupWMClass, so docks and task switchers group the window
    // under the launcher's icon. SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS in the
    // environment still win. Empty: SDL's own choice (the executable's name).
    std::string appId;
    // The window's icon, RGBA, row 0 the top, iconSize pixels square; none when empty.
    std::vector<std::uint8_t> iconRgba;
    int iconSize = 0;
    bool vsync = false;
    // With vsync off, present() waits out the rest of the frame at Engine::time.targetFrameRate.
    // Benchmarks switch this off to measure the frame itself.
    bool limitFrameRate = true;
    bool hidden = false;  // no window on screen (tests, benchmarks); everything else as usual
    bool audio = true;    // open a sound device (the game stays silent without one)
    // Where the window was last time; brought back onto a display when it would lie off all.
    bool hasPosition = false;
    int x = 0;
    int y = 0;
};

struct RenderStats {
    int drawCalls = 0;
    int stateChanges = 0;   // program, vertex array, texture, blend and depth switches
    int meshInstances = 0;  // mesh renderers drawn
    int triangles = 0;
    int textRenders = 0;  // labels rasterised this frame (unchanged labels come from the cache)
};

// A glyph's horizontal extent inside a rendered label, in pixels from the label's left edge.
struct GlyphBox {
    std::uint32_t codepoint;
    int x0;
    int x1;
};

// The parts of a windowed frame. All are drawn in play; the render benchmark turns them off one
// at a time to see what each costs.
struct RenderPasses {
    bool sky = true;
    bool world = true;  // the opaque meshes
    bool water = true;  // the surface and its whirlpools
    bool particles = true;
    bool interface = true;  // the canvases (the frame-time overlay is drawn regardless)
};

class Window {
  public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True when a video device can be opened here (a display, or an offscreen driver).
    static bool displayAvailable();

    bool open(const WindowOptions& options);
    void close();
    bool isOpen() const;

    // Handles the window's events: input goes to the engine's queues, application events to
    // Engine::applicationPause / applicationQuit. Returns false once the app should quit
    // (window closed, SIGINT, SIGTERM); applicationQuit has then run exactly once.
    bool pumpEvents(Engine& engine);
    // Draws the scene and its interface into the back buffer and syncs the sound mixer.
    void render(Scene& scene);
    // Shows the frame; then, with vsync off, waits out the frame at the target frame rate.
    void present();
    // Writes the back buffer as a PNG: call it after render() and before present().
    bool screenshot(const std::string& pngPath);
    // The back buffer as RGBA rows, bottom row first.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

    // Seconds between the last two presents (the measured delta for Engine::frame).
    float measuredDelta() const;
    int drawableWidth() const;
    int drawableHeight() const;
    // What the graphics device says about itself (read when the window opened), and the
    // display's pixel density (0 when the system does not say).
    const GraphicsInfo& graphicsInfo() const;
    float displayDpi() const;
    const RenderStats& stats() const;
    // What render() draws (everything unless a benchmark says otherwise).
    RenderPasses passes;
    // The frame-time overlay in a corner (F3 toggles it): frames per second, the CPU time of a
    // frame and its draw calls.
    void setFrameOverlay(bool on);
    bool frameOverlay() const;

    // How a label lays out at a pixel size: the glyph boxes of its first line.
    std::vector<GlyphBox> layoutText(std::string_view utf8, int pixelSize);

    // Full screen on or off (F11 and Alt+Enter do this too); the interface lays itself out
    // again from the next frame's screen size.
    void setFullscreen(bool on);
    bool fullscreen() const;
    // The window's place as it should be remembered: its windowed size and position (kept while
    // full screen) and whether it is full screen.
    WindowSettings placement() const;

    // Where F12 puts its screenshots: the pictures folder of the desktop's user folders
    // (XDG_PICTURES_DIR in user-dirs.dirs), else ~/Pictures. Tests may point it elsewhere.
    std::filesystem::path screenshotFolder;
    // Asks for a screenshot into screenshotFolder, named after the date and time, taken from the
    // next rendered frame (F12 does this).
    void requestScreenshot();

    // Escape, or a controller's back button.
    std::function<void()> onBack;
    // The controller the player was using was unplugged.
    std::function<void()> onControllerLost;
    // A short message for the player, after a screenshot ("saved to ..." or why not).
    std::function<void(const std::string& text)> onNotice;

    struct Impl;

  private:
    void saveRequestedScreenshot();
    std::unique_ptr<Impl> impl_;
};

// Where F12 keeps its pictures: XDG_PICTURES_DIR of the desktop's user folders, else
// ~/Pictures, under the home folder as the save store finds it; empty when no home is known.
std::filesystem::path defaultScreenshotFolder();

}  // namespace eng
