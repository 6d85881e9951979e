// The engine: the clock, input, the services every Part reaches, the scene manager, and the
// frame in the engine contract's order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/config_file.h"
#include "platform/math.h"
#include "platform/preferences.h"
#include "platform/quality.h"
#include "platform/random.h"
#include "platform/rewarded_video.h"
#include "platform/scene.h"

namespace eng {

class Button;
class Toggle;
class Slider;
class Selectable;
class Canvas;
class KeyValueStore;
class HttpClient;
class FieldTable;

struct Time {
    float deltaTime = 0;  // scaled
    float unscaledDeltaTime = 0;
    double time = 0;  // scaled seconds since start
    double unscaledTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
    int targetFrameRate = 60;  // the fixed step headless is 1 / targetFrameRate
    bool fixedStep = true;     // headless: every frame is exactly 1 / targetFrameRate
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vec2 position{0.0f};  // pixels, origin bottom left
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// The kind of device the player last pressed something with, so the interface can show the
// keys or pad buttons that work its controls (and none on a touch screen).
enum class InputDevice { Keyboard = 0, Mouse = 1, Touch = 2, Gamepad = 3 };

// This frame's touches. A finger that went down and has not lifted stays as Stationary in the
// frames in which it did not move; an Ended touch is reported once and then dropped.
class Input {
  public:
    static constexpr std::size_t kMaxTouches = 10;
    bool multiTouchEnabled = false;
    // The window sets it on each key, button, click or touch that comes down; a desktop starts
    // on the keyboard.
    InputDevice lastDevice = InputDevice::Keyboard;
    // The controls page waits for the next key or pad button: while `waiting`, a press is
    // taken here instead of pressing what it is bound to, and Escape or a pad's Back cancels.
    struct Capture {
        bool waiting = false;
        Key key = Key::None;
        PadButton pad = PadButton::None;
        bool cancelled = false;
    };
    Capture capture;
    int touchCount() const { return static_cast<int>(count_); }
    const Touch& getTouch(int i) const { return touches_[static_cast<std::size_t>(i)]; }

    // Queued for the next frame's input step.
    void queueTouch(int fingerId, Vec2 position, TouchPhase phase);
    // A touch as the device numbers it (any 64-bit id). Fingers are handed to the game as
    // phones number them: a finger that comes down takes the lowest finger id not in use and
    // keeps it until it lifts, so two fingers on the screen are 0 and 1.
    void queueDeviceTouch(std::int64_t deviceFinger, Vec2 position, TouchPhase phase);
    void deliver();  // frame step 2

  private:
    struct Queued {
        int fingerId;
        Vec2 position;
        TouchPhase phase;
    };
    std::array<Touch, kMaxTouches> touches_{};
    std::size_t count_ = 0;
    std::array<Queued, 32> queue_{};
    std::size_t queued_ = 0;
    std::array<std::int64_t, kMaxTouches> deviceIds_{};  // device id of each finger id in use
    std::array<bool, kMaxTouches> inUse_{};
};

// What the graphics device says about itself; the window fills it in when it opens (a headless
// run has none, and says so).
struct GraphicsInfo {
    std::string deviceName = "none";
    std::string version = "none";
    int memoryMb = 0;
    int maxTextureSize = 0;
    int shaderLevel = 0;  // the shading language's version, times ten (33 for 3.30)
    bool computeShaders = false;
    bool textures3D = false;
    bool shadows = false;
};

// Platform services that the game reaches and tests count.
struct Services {
    std::uint64_t memoryCollections = 0;  // full-collection requests (counted; nothing else)
    std::uint64_t hapticPulses = 0;
    // The device model the quality table looks up; empty when the system names none.
    std::string deviceModel;
    std::string deviceType = "Desktop";
    std::string processorType;
    std::string platformName = "Linux";
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 0.0f;  // 0: not known
    GraphicsInfo graphics;
    // The save store, owned by whoever runs the engine (the app, or a test with a temporary
    // folder); nullptr: nothing is saved.
    KeyValueStore* store = nullptr;
    // The HTTP client, owned like the store; nullptr: every request is a connection failure
    // (tests of other parts never reach the network).
    HttpClient* http = nullptr;
    // The rewarded-video stand-in, the same headless and in the window.
    RewardedVideo rewardedVideo;
    // The plain preference floats (in memory; the app gives them a file).
    Preferences preferences;
    void requestMemoryCollection() { ++memoryCollections; }
    void hapticPulse() { ++hapticPulses; }
    // The game asks to close (the pause screen's quit); the window, or the headless loop,
    // closes as on a close of the window, so the quit callbacks save.
    bool quitRequested = false;
    void requestQuit() { quitRequested = true; }
    // The player's own choices (language, controls): the file they are kept in, and its values
    // as read at start and as the settings page last wrote them. An empty path keeps nothing
    // (headless runs without --config-dir, tests).
    std::string playerSettingsFile;
    ConfigValues playerSettings;
};

struct SceneLoad {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// The work that makes a scene's assets before its objects are built (sounds synthesized, models
// made): steps that touch only what they make, so they may run on a thread of their own.
using ScenePreparation = std::vector<std::function<void()>>;

class Engine {
  public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit Engine(std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time time;
    Random random;
    Input input;
    Services services;
    QualitySettings quality;

    // Scenes by build index, in registration order; loaded by name or index. `prepare` is the
    // scene's asset work, which an asynchronous load runs first and counts as its progress.
    void registerScene(std::string name, SceneBuilder builder, ScenePreparation prepare = {});
    // Whether an asynchronous load prepares on a worker thread while frames go on (the window),
    // or one step at the end of each frame on this thread (headless: the same frames every run).
    bool prepareOnWorker = false;
    int sceneCount() const { return static_cast<int>(sceneBuilders_.size()); }
    // Replaces the current scene at the end of this frame (at once when no frame or callback
    // runs; asked for while a scene is built or from a pause or quit callback, at the end of the
    // next frame, so the scene is never torn down under a callback that is still running).
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    // Prepares the scene while frames go on, its progress the share of the preparation done (up
    // to 0.9); a frame after all is done, when activation is allowed, the scene is built at the
    // end of the frame and replaces the current one (progress 1, done).
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    Scene* scene() const { return scene_.get(); }
    int activeSceneIndex() const { return sceneIndex_; }

    // Interface events, delivered in the next frame's input step.
    void queueClick(Button& b);
    void queueToggle(Toggle& t, bool value);
    // A press on a toggle, as a finger gives it (Toggle::press).
    void queuePress(Toggle& t);
    // A press as a pointer at the control's centre gives it, delivered in the next frame: the
    // control is pressed only when it is what a finger meets there (a card, a backdrop or
    // another panel over it takes the press, and one log line names what took it). The driver's
    // click and the autopilot press this way, so what they do a player can do.
    void queuePointerClick(Button& b);
    void queuePointerPress(Toggle& t);
    // Whether a pointer at the control's centre meets it now (nothing lies over it, and it is
    // on screen); with `say`, a miss is logged with what took the press.
    bool pointerReaches(Selectable& control, bool say = false);

    // A key or pad button the player pressed (the window's, or a script's): a waiting capture
    // takes it, else it presses the current scene's button bound to it (next frame). None does
    // nothing.
    void pressKey(Key key);
    void pressPad(PadButton pad);
    // Escape or a pad's Back: true when a waiting capture took it as its cancel; false when the
    // caller is to go back a step.
    bool pressBack();

    // One frame. `measuredDelta` is used only when time.fixedStep is false.
    void frame(float measuredDelta = 0.0f);

    // Application callbacks to every behaviour of the scene.
    void applicationPause(bool paused);
    void applicationQuit();

    // Windowed backends hook their drawing in here (frame step 8).
    std::function<void(Scene&)> render;

    // The engine's own state that the driver may read by path ("Engine.hapticPulses"):
    // the counted services, the quality and the time scale.
    void describe(FieldTable& t);

  private:
    void applyPendingLoad();
    void buildScene(int index);
    void deliverInterfaceEvents();

    struct SceneEntry {
        std::string name;
        SceneBuilder build;
        ScenePreparation prepare;
    };
    std::vector<SceneEntry> sceneBuilders_;
    // The preparation of the asynchronous load under way: steps done, and the worker thread.
    struct Preparing;
    std::unique_ptr<Preparing> preparing_;
    void advanceAsyncLoad();
    std::unique_ptr<Scene> scene_;
    int sceneIndex_ = -1;
    int pendingLoad_ = -1;
    std::shared_ptr<SceneLoad> asyncLoad_;
    int asyncIndex_ = -1;
    bool inCallbacks_ = false;  // a frame, a scene build or an application callback is running

    struct UiEvent {
        Button* button;
        Toggle* toggle;
        bool value;
        bool press = false;
        bool atCentre = false;  // a pointer at the control's centre: what covers it takes it
    };
    std::vector<UiEvent> uiEvents_;
    std::vector<Canvas*> pickCanvases_;  // scratch of the pointer presses' picks
};

}  // namespace eng
