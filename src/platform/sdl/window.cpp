/*
 * Runs the game's SDL window: turns SDL events into the engine's touches, keys and clicks, draws
 * each frame and paces it. A frame goes through pumpEvents(), the game's own step, render() and
 * present(), which saves a requested screenshot before the swap and measures the frame after it.
 * The state lives in Impl, and its GL objects are usable only between open() and close(). handle()
 * leaves flags for what concerns the window's owner, and pumpEvents() makes those calls once the
 * event is done. Quitting, whether by window, signal or the game's request, meets in one flag and
 * reaches the engine once.
 */
#include "platform/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/config_file.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/gl_state.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/render_target.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/ui_renderer.h"
#include "platform/ui.h"

namespace eng {
namespace {

// Set from the signal handler; read by pumpEvents. The handler does nothing else, so it is
// safe at any moment.
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void onQuitSignal(int) {
    gQuitSignal = 1;
}

// One haptic pulse: a short, firm rumble, in the controller's 16-bit strength and milliseconds.
constexpr Uint16 kRumbleLow = 0xA000;
constexpr Uint16 kRumbleHigh = 0xFFFF;
constexpr Uint32 kRumbleMs = 80;
// The limiter sleeps until this close to the frame's end, then yields, because a sleep may
// overshoot by a millisecond or more on a busy desktop.
constexpr double kSpinSeconds = 0.0015;
// Fingers and mouse held at once that can each press a control.
constexpr std::size_t kMaxPointers = 11;
constexpr int kMouseFinger = 0;

// A pointer that went down on the interface, kept until its release. pointerUp() compares both
// addresses with what it finds then; `control` is null when the press met a panel rather than a
// control.
struct Pressed {
    bool used = false;
    int finger = 0;
    const Scene* scene = nullptr;
    const void* control = nullptr;  // compared only, never followed
};

}  // namespace

// The members that hold GL objects must be started after the context exists and shut down before
// it goes. Window's destructor calls close(), so this has happened by the time Impl is destroyed.
struct Window::Impl {
    int swapInterval = 0;  // what SDL_GL_SetSwapInterval was last given
    GraphicsInfo graphics;
    void readGraphicsInfo() {
        auto glText = [](GLenum name) {
            const auto* v = reinterpret_cast<const char*>(glGetString(name));
            return std::string(v != nullptr ? v : "unknown");
        };
        graphics.deviceName = glText(GL_RENDERER);
        graphics.version = glText(GL_VERSION);
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        graphics.maxTextureSize = size;
        int major = 0, minor = 0;
        // The string starts with major.minor and may go on with the driver's own text. "3.30"
        // gives 3 * 10 + 30 / 10 = 33 and "4.60" gives 46; a string that does not parse leaves
        // shaderLevel as it was.
        const std::string glsl = glText(GL_SHADING_LANGUAGE_VERSION);
        if (std::sscanf(glsl.c_str(), "%d.%d", &major, &minor) == 2)
            graphics.shaderLevel = major * 10 + minor / 10;
        GLint glMajor = 0, glMinor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &glMajor);
        glGetIntegerv(GL_MINOR_VERSION, &glMinor);
        // Compute shaders are core from OpenGL 4.3 on, so 4.2 gives false and 4.6 true.
        graphics.computeShaders = glMajor > 4 || (glMajor == 4 && glMinor >= 3);
        graphics.textures3D = true;  // every OpenGL 3.3 core context has them
        graphics.shadows = true;     // depth textures and comparison samplers, likewise
        graphics.memoryMb = 0;       // OpenGL has no portable query for it
    }
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    gfx::GlState gl;
    gfx::SceneRenderer scene;
    gfx::RenderTarget target;  // the 3D scene at a lower render scale
    gfx::TextCache text;
    gfx::UiRenderer ui;
    gfx::AudioMixer mixer;
    RenderStats stats;
    // Framebuffer pixels, while winW and winH are in the units of SDL's mouse positions; on a
    // high-DPI display the two differ.
    int drawW = 0, drawH = 0;
    int winW = 0, winH = 0;

    Engine* engine = nullptr;
    bool paused = false;
    bool quitting = false;
    bool backTaken = false;  // this event's Escape or Back cancelled a rebinding
    // Keeps applicationQuit() to one call per open(). Once it is set, pumpEvents() no longer polls
    // events.
    bool quitDelivered = false;
    std::uint64_t hapticsSeen = 0;
    bool hapticsPrimed = false;
    std::array<Pressed, kMaxPointers> pressed{};
    std::vector<SDL_GameController*> controllers;
    SDL_JoystickID lastController = -1;  // the controller whose button was pressed last

    // The windowed size and position, remembered while the window is full screen.
    WindowSettings windowed;
    bool screenshotRequested = false;
    bool controllerLost = false;  // for the owner's onControllerLost, after the event

    using Clock = std::chrono::steady_clock;
    // The frame-time overlay (F3): figures gathered over half a second, so they can be read.
    struct FrameOverlay {
        bool on = false;
        Clock::time_point frameStart{};
        Clock::time_point since{};
        int frames = 0;
        double busySeconds = 0.0;  // events, the game's frame, drawing and the swap
        std::string line;
    } overlay;
    void countFrame(Clock::time_point swapped);
    Clock::time_point lastPresent{};
    Clock::time_point deadline{};
    // Starts at a sixtieth of a second, so a caller asking before the first present() gets a
    // usable step instead of zero.
    float delta = 1.0f / 60.0f;

    // The handlers found by open(), put back by close(); they hold something only while
    // signalsInstalled is set.
    struct sigaction oldInt {};
    struct sigaction oldTerm {};
    bool signalsInstalled = false;

    void updateSizes() {
        SDL_GL_GetDrawableSize(window, &drawW, &drawH);
        SDL_GetWindowSize(window, &winW, &winH);
    }
    bool isFullscreen() const {
        // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so the test covers both kinds of full
        // screen.
        return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    // Keeps the windowed place up to date, so leaving full screen and the next start find it.
    void rememberWindowed() {
        if (window == nullptr || isFullscreen())
            return;
        SDL_GetWindowSize(window, &windowed.width, &windowed.height);
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        windowed.hasPosition = true;
    }
    void setFullscreen(bool on) {
        if (window == nullptr || on == isFullscreen())
            return;
        // Must come before the switch, while the window still has its windowed size. On the way
        // out of full screen it does nothing, and `keep` is then the place remembered earlier.
        rememberWindowed();
        const WindowSettings keep = windowed;
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            LOG_WARN("window: full screen cannot be %s: %s", on ? "entered" : "left",
                     SDL_GetError());
        if (!on) {
            // Not every window system gives the window its size back: ask for it.
            SDL_SetWindowSize(window, keep.width, keep.height);
            if (keep.hasPosition)
                SDL_SetWindowPosition(window, keep.x, keep.y);
            windowed = keep;
        }
        // Read now rather than at the resize event, so pointer events handled before that one are
        // already mapped with the size SDL reports.
        updateSizes();
    }
    // In an 800 by 600 window with a 1600 by 1200 framebuffer, a click at (100, 50) becomes (200,
    // 1200 - 100) = (200, 1100). A window size of zero gives a scale of 1 instead of a division by
    // zero.
    Vec2 mouseToPixels(int x, int y) const {
        float sx = winW > 0 ? static_cast<float>(drawW) / static_cast<float>(winW) : 1.0f;
        float sy = winH > 0 ? static_cast<float>(drawH) / static_cast<float>(winH) : 1.0f;
        // SDL counts from the top; the engine's touches from the bottom.
        return Vec2(static_cast<float>(x) * sx,
                    static_cast<float>(drawH) - static_cast<float>(y) * sy);
    }
    // SDL reports fingers as fractions of the window from its top left, so the window's size is
    // not needed: y = 0.25 at 1200 pixels high is 0.75 * 1200 = 900.
    Vec2 fingerToPixels(float x, float y) const {
        return Vec2(x * static_cast<float>(drawW), (1.0f - y) * static_cast<float>(drawH));
    }
    // Only changes are passed on: minimising can report both the lost focus and the minimising,
    // and the engine must hear of one pause.
    void setPaused(Engine& e, bool p) {
        if (p == paused)
            return;
        paused = p;
        LOG_INFO("window: application %s", p ? "paused" : "resumed");
        e.applicationPause(p);
    }
    void pointerDown(Engine& e, int finger, Vec2 px);
    void pointerUp(Engine& e, int finger, Vec2 px);
    // A bound key or pad button clicks the button the scene's binding table names.
    void handle(Engine& e, const SDL_Event& ev);
};

// Called right after the swap. The busy time runs from the start of pumpEvents() to the swap's
// end, so it leaves out the limiter's wait, while the frame rate counts all the time since the
// last figures.
void Window::Impl::countFrame(Clock::time_point swapped) {
    if (!overlay.on)
        return;
    overlay.busySeconds += std::chrono::duration<double>(swapped - overlay.frameStart).count();
    overlay.frames += 1;
    double span = std::chrono::duration<double>(swapped - overlay.since).count();
    // An empty line is filled after the first frame instead of staying blank for half a second.
    if (span < 0.5 && !overlay.line.empty())
        return;
    char figures[96];
    // 30 frames in 0.5 s with 0.15 s of busy time read as 60 fps and 5.0 ms. The draw calls are
    // those of the latest frame, not an average.
    std::snprintf(figures, sizeof figures, "%.0f fps  %.1f ms CPU  %d draw calls",
                  span > 0.0 ? overlay.frames / span : 0.0,
                  overlay.frames > 0 ? overlay.busySeconds * 1000.0 / overlay.frames : 0.0,
                  stats.drawCalls);
    overlay.line = figures;
    overlay.since = swapped;
    overlay.frames = 0;
    overlay.busySeconds = 0.0;
}

// Only notes what the press met; the click itself is decided by pointerUp().
void Window::Impl::pointerDown(Engine& e, int finger, Vec2 px) {
    Scene* s = e.scene();
    if (s == nullptr)
        return;
    gfx::UiHit hit;
    if (!ui.pick(*s, drawW, drawH, px, hit))
        return;
    const void* control = hit.button != nullptr ? static_cast<const void*>(hit.button)
                                                : static_cast<const void*>(hit.toggle);
    // Frees a slot left by a press of this finger whose release never came, so one finger never
    // holds two.
    for (Pressed& p : pressed) {
        if (p.used && p.finger == finger)
            p.used = false;
    }
    // With every slot taken the press is not noted, and its release then clicks nothing.
    for (Pressed& p : pressed) {
        if (!p.used) {
            p = {true, finger, s, control};
            return;
        }
    }
}

void Window::Impl::pointerUp(Engine& e, int finger, Vec2 px) {
    Pressed* held = nullptr;
    for (Pressed& p : pressed) {
        if (p.used && p.finger == finger)
            held = &p;
    }
    if (held == nullptr)
        return;
    // Copied and freed first, so each early return below leaves the pointer released.
    Pressed was = *held;
    held->used = false;
    Scene* s = e.scene();
    // The scene may have been replaced while the pointer was down, and the old control with it.
    // Addresses are compared, never followed.
    if (s == nullptr || s != was.scene)
        return;
    // A click is a press and release on the same control, as on a phone.
    gfx::UiHit hit;
    if (!ui.pick(*s, drawW, drawH, px, hit))
        return;
    if (hit.button != nullptr && hit.button == was.control) {
        // Asked at the release, so a control that stopped accepting the pointer while it was held
        // is not clicked.
        if (hit.button->acceptsPointer())
            e.queueClick(*hit.button);
    } else if (hit.toggle != nullptr && hit.toggle == was.control) {
        if (hit.toggle->acceptsPointer())
            e.queuePress(*hit.toggle);
    }
}

namespace {
// SDL's keys and controller buttons in the engine's names, for the scene's binding table.
Key keyOf(SDL_Keycode k) {
    // Letters and digits in a row of their own in both tables.
    if (k >= SDLK_a && k <= SDLK_z) {
        constexpr Key kLetters[] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G,
                                    Key::H, Key::I, Key::J, Key::K, Key::L, Key::M, Key::N,
                                    Key::O, Key::P, Key::Q, Key::R, Key::S, Key::T, Key::U,
                                    Key::V, Key::W, Key::X, Key::Y, Key::Z};
        // SDL's letter codes are their ASCII codes and so run without gaps: SDLK_c - SDLK_a = 2
        // picks Key::C.
        return kLetters[k - SDLK_a];
    }
    // Relies on the engine's digit keys following one another from Digit0: SDLK_7 becomes Digit0 +
    // 7.
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    switch (k) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

// The Back button has no entry because handle() takes it before it gets here. Anything else not
// listed becomes PadButton::None.
PadButton padButtonOf(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        default:
            return PadButton::None;
    }
}
}  // namespace

// Applies one event. Input goes to the engine at once, while Back, a lost controller and quitting
// are left as flags for pumpEvents() to act on.
void Window::Impl::handle(Engine& e, const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            quitting = true;
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quitting = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    setPaused(e, true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    setPaused(e, false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_MOVED:
                    updateSizes();
                    rememberWindowed();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL marks mouse events made from touches with this id. The finger events already
            // carry that press, so taking both would count it twice.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                break;
            e.input.lastDevice = InputDevice::Mouse;
            e.input.queueTouch(kMouseFinger, mouseToPixels(ev.button.x, ev.button.y),
                               TouchPhase::Began);
            pointerDown(e, kMouseFinger, mouseToPixels(ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            // The mouse stands in for a finger, which exists only while it touches, so movement
            // counts only with the left button held.
            if (ev.motion.which == SDL_TOUCH_MOUSEID || (ev.motion.state & SDL_BUTTON_LMASK) == 0)
                break;
            e.input.queueTouch(kMouseFinger, mouseToPixels(ev.motion.x, ev.motion.y),
                               TouchPhase::Moved);
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                break;
            e.input.queueTouch(kMouseFinger, mouseToPixels(ev.button.x, ev.button.y),
                               TouchPhase::Ended);
            pointerUp(e, kMouseFinger, mouseToPixels(ev.button.x, ev.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The mouse is finger 0 of its own; touches are numbered as phones number them.
            auto id = static_cast<int>(ev.tfinger.fingerId);
            Vec2 px = fingerToPixels(ev.tfinger.x, ev.tfinger.y);
            TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                         : TouchPhase::Moved;
            e.input.queueDeviceTouch(static_cast<std::int64_t>(ev.tfinger.fingerId), px, phase);
            if (ev.type == SDL_FINGERDOWN) {
                e.input.lastDevice = InputDevice::Touch;
                pointerDown(e, id, px);
            }
            if (ev.type == SDL_FINGERUP)
                pointerUp(e, id, px);
            break;
        }
        case SDL_KEYDOWN:
            // Holding a key down makes SDL repeat the event; only the first one counts as a press.
            if (ev.key.repeat != 0)
                break;
            // Alt+Enter is the desktop's (full screen), not a key of the game.
            if (ev.key.keysym.sym != SDLK_RETURN || (ev.key.keysym.mod & KMOD_ALT) == 0)
                e.pressKey(keyOf(ev.key.keysym.sym));
            switch (ev.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    // A rebinding waiting for its key takes Escape as its cancel; otherwise the
                    // owner's onBack goes back a step.
                    backTaken = e.pressBack();
                    break;
                // The desktop's own keys: full screen, and a screenshot into the pictures folder.
                case SDLK_F11:
                    setFullscreen(!isFullscreen());
                    break;
                case SDLK_RETURN:
                    if ((ev.key.keysym.mod & KMOD_ALT) != 0)
                        setFullscreen(!isFullscreen());
                    break;
                case SDLK_F12:
                    screenshotRequested = true;
                    break;
                case SDLK_F3:
                    // Turning the overlay on or off discards the figures gathered so far, so time
                    // spent while it was hidden does not enter the next average.
                    overlay.on = !overlay.on;
                    overlay.line.clear();
                    overlay.frames = 0;
                    overlay.busySeconds = 0.0;
                    overlay.since = Clock::now();
                    break;
                default:
                    break;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index in this event but an instance id in the removal event,
            // which is why the removal below compares SDL_JoystickInstanceID. SDL also sends this
            // event for controllers connected before the start, so they need no search of their
            // own.
            if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
                controllers.push_back(c);
                LOG_INFO("input: controller %s connected", SDL_GameControllerName(c));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = controllers.begin(); it != controllers.end(); ++it) {
                SDL_Joystick* j = SDL_GameControllerGetJoystick(*it);
                if (j != nullptr && SDL_JoystickInstanceID(j) == ev.cdevice.which) {
                    // The name is read before the close, which ends the handle. erase() then
                    // invalidates the iterator, so the loop has to stop there.
                    LOG_INFO("input: controller %s disconnected", SDL_GameControllerName(*it));
                    SDL_GameControllerClose(*it);
                    controllers.erase(it);
                    break;
                }
            }
            // The player's controller is gone mid-game: the game pauses rather than play on
            // without them.
            if (ev.cdevice.which == lastController) {
                lastController = -1;
                controllerLost = true;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            lastController = ev.cbutton.which;
            if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
                e.input.lastDevice = InputDevice::Gamepad;
                backTaken = e.pressBack();
            } else {
                e.pressPad(padButtonOf(ev.cbutton.button));
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- Window

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
    close();
}

// Tries out SDL's video and leaves it as found: it is stopped again only when this call started
// it, so an open window is not disturbed.
bool Window::displayAvailable() {
    bool wasInit = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasInit && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The dummy driver has no GL: nothing could be drawn there.
    bool ok = driver != nullptr && std::string_view(driver) != "dummy";
    if (!wasInit)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

bool Window::isOpen() const {
    return impl_->window != nullptr;
}

// The order matters: hints and environment before SDL's video starts, GL attributes before the
// window, the window before the context, and the context before any renderer. On failure
// everything started so far is undone and the result is false; missing controllers, vsync, icon or
// fonts are only logged.
bool Window::open(const WindowOptions& options) {
    if (isOpen())
        close();
    Impl& m = *impl_;
    m.options = options;
    // Our own handlers for SIGINT and SIGTERM, so that quitting always runs the application's
    // quit step (a save) exactly once, whatever SDL would do.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Touches arrive as touches; we make the mouse act as a finger ourselves.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Leaves a full-screen window in place when the player turns to another window or display,
    // instead of minimising it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL reads the class when its video starts; a setting of the player's own stays.
    if (!options.appId.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LOG_ERROR("window: SDL video does not start: %s", SDL_GetError());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        LOG_INFO("input: no game controller support here (%s)", SDL_GetError());
    }
    // These apply to windows and contexts created later, so they must be set before
    // SDL_CreateWindow. The shaders ask for version 330 core, which a 3.3 core context provides.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The scene's outlines keep off their models' own pixels by the stencil.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The remembered place, brought back onto a display that is there now.
    WindowSettings place;
    place.width = std::max(1, options.width);
    place.height = std::max(1, options.height);
    place.hasPosition = options.hasPosition;
    place.x = options.x;
    place.y = options.y;
    std::vector<ScreenRect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) == 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    // May change `place`, which serves twice: as the new window's geometry and, below, as the
    // remembered windowed place.
    keepOnScreen(place, displays);
    m.window = SDL_CreateWindow(
        options.title.c_str(), place.hasPosition ? place.x : SDL_WINDOWPOS_CENTERED,
        place.hasPosition ? place.y : SDL_WINDOWPOS_CENTERED, place.width, place.height, flags);
    if (m.window == nullptr) {
        LOG_ERROR("window: cannot be created: %s", SDL_GetError());
        // close() stops SDL's subsystems only when there is a window, so they are stopped here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    // Four bytes per pixel: a 32-pixel icon needs 32 * 32 * 4 = 4096. SDL gets a bare pointer
    // without a length, so pixels of another size must not reach it.
    const std::size_t iconBytes =
        static_cast<std::size_t>(options.iconSize) * static_cast<std::size_t>(options.iconSize) * 4;
    if (options.iconSize > 0 && options.iconRgba.size() == iconBytes) {
        // The surface borrows the caller's pixels and does not change them, hence the const_cast.
        // It can be freed as soon as SDL has taken the icon.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(options.iconRgba.data()), options.iconSize, options.iconSize,
            32, options.iconSize * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon != nullptr) {
            SDL_SetWindowIcon(m.window, icon);
            SDL_FreeSurface(icon);
        } else {
            LOG_WARN("window: the icon is not set: %s", SDL_GetError());
        }
    } else if (!options.iconRgba.empty()) {
        LOG_WARN("window: the icon's pixels do not make a %d-pixel square", options.iconSize);
    }
    m.context = SDL_GL_CreateContext(m.window);
    // From here on close() does the cleaning up; it leaves the renderers alone while there is no
    // context.
    if (m.context == nullptr) {
        LOG_ERROR("window: no OpenGL 3.3 core context: %s", SDL_GetError());
        close();
        return false;
    }
    SDL_GL_MakeCurrent(m.window, m.context);
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
        LOG_INFO("window: vsync not available (%s)", SDL_GetError());
    }
    LOG_INFO("window: %s video, %s, OpenGL %s", SDL_GetCurrentVideoDriver(),
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
             reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    m.readGraphicsInfo();
    m.swapInterval = options.vsync ? 1 : 0;
    m.updateSizes();
    // A window that starts in full screen thus still has a windowed size to return to. Otherwise
    // rememberWindowed() replaces this with what the window system really gave.
    m.windowed = place;
    m.rememberWindowed();
    m.lastController = -1;
    m.screenshotRequested = false;
    // A new context starts in GL's default state, so anything recorded for an earlier window's
    // context no longer holds.
    m.gl.reset();
    if (!m.scene.init()) {
        LOG_ERROR("window: the 3D renderer does not start");
        close();
        return false;
    }
    if (!m.text.init())
        LOG_WARN("window: no fonts; labels are not drawn");
    // Without fonts the interface gets no text cache and draws everything but labels, so the
    // window still opens.
    if (!m.ui.init(m.text.ready() ? &m.text : nullptr)) {
        LOG_ERROR("window: the interface renderer does not start");
        close();
        return false;
    }
    if (options.audio)
        m.mixer.open();

    // Cleared before the handlers go in: a signal that ended an earlier window does not close this
    // one, and one that arrives after the installation is not lost.
    gQuitSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &m.oldInt);
    sigaction(SIGTERM, &sa, &m.oldTerm);
    m.signalsInstalled = true;

    // The same Window can be opened again, so what the last session left must go. Unpriming the
    // haptics makes the next pumpEvents() take the current pulse count as its starting point.
    m.paused = false;
    m.quitting = false;
    m.quitDelivered = false;
    m.hapticsPrimed = false;
    m.pressed = {};
    m.lastPresent = Impl::Clock::now();
    m.deadline = m.lastPresent;
    return true;
}

// Works after an open() that failed part way and when called twice, because signals, context and
// window are each tested before they are undone.
void Window::close() {
    Impl& m = *impl_;
    if (m.signalsInstalled) {
        sigaction(SIGINT, &m.oldInt, nullptr);
        sigaction(SIGTERM, &m.oldTerm, nullptr);
        m.signalsInstalled = false;
    }
    m.mixer.close();
    for (SDL_GameController* c : m.controllers) SDL_GameControllerClose(c);
    m.controllers.clear();
    // GL objects can be deleted only while their context exists, so the four shutdowns come before
    // SDL_GL_DeleteContext.
    if (m.context != nullptr) {
        m.ui.shutdown();
        m.text.shutdown();
        m.target.shutdown();
        m.scene.shutdown();
        SDL_GL_DeleteContext(m.context);
        m.context = nullptr;
    }
    // SDL_ttf stays up: its fonts belong to the process's text layout, which headless layout and
    // the next window share.
    if (m.window != nullptr) {
        SDL_DestroyWindow(m.window);
        m.window = nullptr;
        // What the closed window still reported (hidden, focus lost) must not reach the next
        // window of this program as its own events.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }
}

// Starts a frame. False means there is no window or the program is to end; after a quit, further
// calls keep returning false until the window is opened again.
bool Window::pumpEvents(Engine& engine) {
    Impl& m = *impl_;
    if (m.window == nullptr)
        return false;
    m.engine = &engine;
    m.overlay.frameStart = Impl::Clock::now();
    if (!m.quitDelivered) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            m.handle(engine, ev);
            // Taken and cleared for each event, so an Escape that cancelled a rebinding does not
            // swallow the next one.
            const bool backTaken = m.backTaken;
            m.backTaken = false;
            if (ev.type == SDL_KEYDOWN && ev.key.repeat == 0 &&
                (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) && onBack &&
                !backTaken) {
                onBack();
            }
            if (m.controllerLost) {
                m.controllerLost = false;
                if (onControllerLost)
                    onControllerLost();
            }
            // Start is a bindable button (the pause key's, unless the player chose another);
            // Back always goes back.
            if (ev.type == SDL_CONTROLLERBUTTONDOWN &&
                ev.cbutton.button == SDL_CONTROLLER_BUTTON_BACK && onBack && !backTaken) {
                onBack();
            }
        }
        // The signal flag need not be cleared here: the quit is delivered in this same call, and
        // this block is not entered again until open() has reset both.
        if (gQuitSignal != 0) {
            LOG_INFO("window: quit signal received");
            m.quitting = true;
        }
        if (engine.services.quitRequested && !m.quitting) {
            LOG_INFO("window: the game asked to quit");
            m.quitting = true;
        }
    }
    // Read on every frame, so the game lays itself out for the current size even if no resize
    // event came.
    m.updateSizes();
    engine.services.screenWidth = m.drawW;
    engine.services.screenHeight = m.drawH;

    // One rumble per pulse the game asked for since the last frame.
    std::uint64_t pulses = engine.services.hapticPulses;
    // The first call after open() only adopts the count, so pulses asked for before the window
    // existed do not rumble now.
    if (!m.hapticsPrimed) {
        m.hapticsPrimed = true;
        m.hapticsSeen = pulses;
    }
    // Several pulses in one frame give a single rumble: a count going from 3 to 5 starts one on
    // each controller. A count that has fallen is simply adopted.
    if (pulses > m.hapticsSeen) {
        for (SDL_GameController* c : m.controllers)
            SDL_GameControllerRumble(c, kRumbleLow, kRumbleHigh, kRumbleMs);
    }
    m.hapticsSeen = pulses;

    if (m.quitting) {
        if (!m.quitDelivered) {
            m.quitDelivered = true;
            LOG_INFO("window: quitting");
            engine.applicationQuit();
        }
        return false;
    }
    return true;
}

void Window::render(Scene& scene) {
    Impl& m = *impl_;
    if (m.window == nullptr)
        return;
    m.updateSizes();
    m.gl.beginFrame();
    m.stats = {};
    // Wrapped at an hour before narrowing. A float near 100000 s moves in steps of about 0.008 s,
    // which would make the water jerk; below 3600 s the steps stay under 0.00025 s.
    float seconds = static_cast<float>(std::fmod(scene.engine().time.unscaledTime, 3600.0));
    // A lower quality may draw the 3D scene at fewer pixels; the interface stays sharp on top.
    const float scale = scene.engine().quality.renderScale();
    // A width of 1920 at scale 0.75 gives 1440. The floor of 1 keeps a tiny window or scale from
    // rounding to an empty target.
    const int sceneW =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(m.drawW) * scale)));
    const int sceneH =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(m.drawH) * scale)));
    // If the smaller target cannot be bound, the scene is drawn straight into the window at full
    // size.
    const bool scaled = scale < 1.0f && m.target.bind(sceneW, sceneH);
    if (scaled) {
        m.scene.render(scene, sceneW, sceneH, seconds, passes, m.gl, m.stats);
        m.target.resolve(m.drawW, m.drawH);
    } else {
        m.scene.render(scene, m.drawW, m.drawH, seconds, passes, m.gl, m.stats);
    }
    m.ui.setOverlay(m.overlay.on ? std::string_view(m.overlay.line) : std::string_view());
    m.ui.render(scene, m.drawW, m.drawH, passes.interface, m.gl, m.stats);
    // Read after both renderers, so the counts cover the whole frame since gl.beginFrame().
    m.stats.drawCalls = m.gl.drawCalls;
    m.stats.stateChanges = m.gl.stateChanges;
    m.mixer.sync(scene);
    // present() gets no scene; it reads the frame rate and the vertical-sync count from this
    // engine.
    m.engine = &scene.engine();
}

void Window::present() {
    Impl& m = *impl_;
    if (m.window == nullptr)
        return;
    // Must come before the swap, after which the contents of the back buffer are undefined.
    if (m.screenshotRequested) {
        m.screenshotRequested = false;
        saveRequestedScreenshot();
    }
    // The game's vertical-sync count decides from its first frame on (the device adaptation
    // switches it off); the window's own option holds until then.
    if (m.engine != nullptr && m.engine->quality.vSyncCount != m.swapInterval) {
        // Noted even if SDL refuses the interval, so the same request is not repeated and logged
        // on every frame.
        m.swapInterval = m.engine->quality.vSyncCount;
        if (SDL_GL_SetSwapInterval(m.swapInterval) != 0)
            LOG_INFO("window: swap interval %d not available (%s)", m.swapInterval, SDL_GetError());
    }
    SDL_GL_SwapWindow(m.window);
    auto now = Impl::Clock::now();
    m.countFrame(now);
    int fps = m.engine != nullptr ? m.engine->time.targetFrameRate : 0;
    // Limits only when vertical sync is off, since the swap otherwise sets the pace, and only for
    // a positive target rate, which also keeps the division below from dividing by zero.
    if (m.swapInterval == 0 && m.options.limitFrameRate && fps > 0) {
        auto period = std::chrono::duration_cast<Impl::Clock::duration>(
            std::chrono::duration<double>(1.0 / fps));
        // Counts from the last deadline, not from now, so small overshoots do not add up: at 50
        // fps, frames are due at 20, 40 and 60 ms, and one that ends at 41 does not move the next.
        m.deadline += period;
        // Far behind (a stall, a breakpoint): start counting again from now.
        if (now > m.deadline + period)
            m.deadline = now;
        auto spin = std::chrono::duration_cast<Impl::Clock::duration>(
            std::chrono::duration<double>(kSpinSeconds));
        // With 8 ms left it sleeps for 6.5 ms and yields through the last 1.5 ms.
        if (m.deadline - now > spin)
            std::this_thread::sleep_until(m.deadline - spin);
        while (Impl::Clock::now() < m.deadline) std::this_thread::yield();
        // Read again after the wait, so the measured delta covers the whole time from one present
        // to the next.
        now = Impl::Clock::now();
    }
    m.delta = std::chrono::duration<float>(now - m.lastPresent).count();
    m.lastPresent = now;
}

const GraphicsInfo& Window::graphicsInfo() const {
    return impl_->graphics;
}

// The diagonal DPI of the display the window is on. 0 means unknown, so a caller must test for it
// before dividing.
float Window::displayDpi() const {
    float ddpi = 0.0f;
    if (impl_->window == nullptr)
        return 0.0f;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0)
        return 0.0f;
    return ddpi;
}

// Reads the back buffer, so it is meaningful only between render() and the swap. The rows come
// bottom up, with four bytes per pixel.
bool Window::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    Impl& m = *impl_;
    if (m.window == nullptr)
        return false;
    width = m.drawW;
    height = m.drawH;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

bool Window::screenshot(const std::string& pngPath) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!readPixels(px, w, h)) {
        LOG_ERROR("screenshot %s: the frame cannot be read", pngPath.c_str());
        return false;
    }
    // GL's rows run bottom up; PNG's top down.
    std::vector<std::uint8_t> flipped(px.size());
    std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // With h = 4, row 0 of the picture comes from row 3 of the frame and row 3 from row 0.
        std::copy_n(
            px.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - y) * row),
            row, flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    }
    // Every fourth byte is alpha. Blending can leave it below 255, and the saved picture would
    // then look partly see-through.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return gfx::writePng(pngPath, w, h, flipped.data());
}

void Window::setFullscreen(bool on) {
    impl_->setFullscreen(on);
}

bool Window::fullscreen() const {
    return impl_->isFullscreen();
}

// In full screen this returns the last windowed place together with the full-screen flag, so the
// next start can restore both.
WindowSettings Window::placement() const {
    Impl& m = *impl_;
    m.rememberWindowed();
    WindowSettings s = m.windowed;
    s.fullscreen = m.isFullscreen();
    return s;
}

void Window::requestScreenshot() {
    impl_->screenshotRequested = true;
}

// The pictures folder of the desktop's user folders: XDG_PICTURES_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs (what `xdg-user-dir PICTURES` reads), else ~/Pictures.
std::filesystem::path defaultScreenshotFolder() {
    // The home folder as the save store finds it: without one, no folder is known (and the
    // picture is refused with a notice) rather than "$HOME/Pictures" read as "/Pictures".
    const std::string homeDir = homeFolder().string();
    if (homeDir.empty())
        return {};
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The XDG base directory specification has a relative path in this variable ignored, so only
    // one starting with a slash is used.
    const std::filesystem::path dirs =
        (config != nullptr && config[0] == '/')
            ? std::filesystem::path(config) / "user-dirs.dirs"
            : std::filesystem::path(homeDir) / ".config" / "user-dirs.dirs";
    std::ifstream in(dirs);
    std::string line;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        // An empty line fails the prefix test first, so back() is never called on one. Comment
        // lines fail it too.
        if (line.rfind(kKey, 0) != 0 || line.back() != '"')
            continue;
        // Keeps what stands between the quotes. "$HOME/Images" then loses its first five
        // characters and gets the home folder in front.
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        // The file's only substitution is a leading $HOME; a value without it is absolute.
        if (value.rfind("$HOME", 0) == 0)
            value = homeDir + value.substr(5);
        // An empty or relative value is passed over; the search goes on, and ~/Pictures remains as
        // the last resort.
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return homeDir.empty() ? std::filesystem::path() : std::filesystem::path(homeDir) / "Pictures";
}

// Each outcome goes to the log and, when the owner has set onNotice, to the player as well.
void Window::saveRequestedScreenshot() {
    std::filesystem::path folder =
        screenshotFolder.empty() ? defaultScreenshotFolder() : screenshotFolder;
    auto notice = [this](const std::string& text) {
        LOG_INFO("%s", text.c_str());
        if (onNotice)
            onNotice(text);
    };
    std::error_code ec;
    if (folder.empty()) {
        notice("Screenshot not saved: no pictures folder is known");
        return;
    }
    // The error code keeps this from throwing and is not examined: if the folder cannot be made,
    // writing the picture fails and the notice below names the folder.
    std::filesystem::create_directories(folder, ec);
    // The pattern yields 29 characters with a four-digit year, well within the buffer; the last
    // four are the ".png" that the loop below cuts off to insert a number.
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(name, sizeof name, "lilyhop-%Y-%m-%d-%H%M%S.png", &local);
    std::filesystem::path file = folder / name;
    // Two in one second get a number, never overwrite each other.
    for (int n = 2; std::filesystem::exists(file, ec) && n < 100; ++n)
        file =
            folder / (std::string(name, std::strlen(name) - 4) + "-" + std::to_string(n) + ".png");
    if (screenshot(file.string())) {
        notice("Screenshot saved: " + file.string());
    } else {
        notice("Screenshot not saved: cannot write in " + folder.string());
    }
}

float Window::measuredDelta() const {
    return impl_->delta;
}
int Window::drawableWidth() const {
    return impl_->drawW;
}
int Window::drawableHeight() const {
    return impl_->drawH;
}
const RenderStats& Window::stats() const {
    return impl_->stats;
}

// Setting the state it already has changes nothing, so calling this repeatedly does not restart
// the half-second figures.
void Window::setFrameOverlay(bool on) {
    Impl& m = *impl_;
    if (m.overlay.on == on)
        return;
    m.overlay = {};
    m.overlay.on = on;
    m.overlay.since = Impl::Clock::now();
}

bool Window::frameOverlay() const {
    return impl_->overlay.on;
}

std::vector<GlyphBox> Window::layoutText(std::string_view utf8, int pixelSize) {
    if (!impl_->text.ready())
        return {};
    return impl_->text.layout(utf8, pixelSize);
}

}  // namespace eng
