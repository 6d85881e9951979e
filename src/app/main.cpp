// Lilyhop: the command line, the headless loop and the automation driver's entry point.
#include <CLI/CLI.hpp>  // Required for: the command line

#include <charconv>
#include <cmath>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/automation.h"
#include "app/autopilot.h"
#include "app/command_line_help.h"
#include "app/game.h"
#include "content/model_raster.h"
#include "flow/desktop_notice.h"
#include "flow/pause_menu.h"
#include "flow/player_choices.h"
#include "persist/encryptor_decryptor.h"
#include "persist/gems_time_script.h"
#include "persist/save_dump.h"
#include "persist/save_tables.h"
#include "platform/device_info.h"
#include "platform/engine.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/window.h"
#include "platform/window_settings.h"
#include "run/main_control.h"
#include "shared/river_seed.h"
#include "startup/screen_resolutions.h"

namespace {

struct Options {
    bool headless = false;
    std::uint64_t seed = 1;
    std::string dataDir;
    long long frames = -1;
    std::string script;
    bool autoplay = false;
    std::string autoplaySkill = "expert";  // how well the autopilot plays
    bool fixedStep = false;  // windowed runs step 1/60 s per frame, as headless runs do
    double seconds = -1.0;
    bool dumpSave = false;
    std::string lang;  // "en" or "zh"; empty: the system locale
    bool fullscreen = false;
    std::string size = "1280x720";
    bool sizeGiven = false;  // --size on the command line: it wins over the remembered size
    std::string screenshot;  // a PNG of the last frame, in the window
    bool gallery = false;
    std::vector<std::string> writeIcon;  // SIZE FILE: the game's icon as a PNG, then exit
    bool verbose = false;
    bool quiet = false;
    std::string timeUrl = lily::GemsTimeScript::kDefaultTimeSource;
    bool timeUrlGiven = false;  // --time-url on the command line
    std::string videoSeconds;   // a number, or "never"; empty: the house ad's own length
    std::string riverSeed;      // the first river's seed; empty: a fresh one
    std::string date;           // yyyy-mm-dd: the day's river of that UTC date
    std::string deviceModel;    // the device model the quality table reads; empty: the DMI name
    bool deviceModelGiven = false;
    bool systemInfo = false;  // print the device's diagnostic text and exit
    std::string configDir;    // the player's settings folder; empty: the default one
};

// Exit codes: 0 ok, 2 bad command line or script, 3 a failed expectation.
constexpr int kExitUsage = 2;
// Without a script or --frames, a headless run plays this many frames (10 s at 60 per second).
constexpr long long kDefaultHeadlessFrames = 600;
// The most frames the autopilot may shop for before the first run (a minute of play time).
// An autoplay without --seconds plays this long (scaled seconds), run after run.
constexpr double kDefaultAutoplaySeconds = 300.0;

// The window's icon, in pixels: large enough for a dock, which scales it down.
constexpr int kWindowIconSize = 128;

// The log file of a windowed game and its older half (kept beside it) stay below this size
// together.
constexpr std::size_t kLogFileMaxBytes = 512 * 1024;

// Bounds of the command line's numbers. A run longer than these is a typing slip, not a plan:
// 10^8 frames are 19 days at 60 frames a second, 10^7 game seconds 115 days.
constexpr long long kMaxFrames = 100'000'000;
constexpr double kMaxSeconds = 10'000'000.0;
// Wider or taller than any screen is a typing slip too.
constexpr int kMaxWindowSide = 16384;

// A number that is finite and within [0 or above 0, most]; CLI11's own range lets NaN through.
CLI::Validator finiteAtMost(double most, bool zeroAllowed) {
    return CLI::Validator(
        [most, zeroAllowed](std::string& text) -> std::string {
            double v = 0.0;
            const char* end = text.data() + text.size();
            const auto r = std::from_chars(text.data(), end, v);
            if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
                return "not a finite number: " + text;
            if (v < 0.0 || (!zeroAllowed && v == 0.0))
                return std::string(zeroAllowed ? "negative: " : "not above 0: ") + text;
            if (v > most)
                return "larger than " + std::to_string(static_cast<long long>(most)) + ": " + text;
            return {};
        },
        "NUMBER");
}

// The seed: decimal digits only, within 64 bits (CLI11 would wrap "-1" round to a huge seed).
const CLI::Validator kSeedText(
    [](std::string& text) -> std::string {
        std::uint64_t v = 0;
        const char* end = text.data() + text.size();
        const auto r = std::from_chars(text.data(), end, v);
        if (text.empty() || r.ec != std::errc() || r.ptr != end)
            return "a seed is a whole number from 0 to 18446744073709551615, not " + text;
        return {};
    },
    "SEED");

// A river seed: a whole number within 64 signed bits, as the prompt shows it.
const CLI::Validator kRiverSeedText(
    [](std::string& text) -> std::string {
        std::int64_t v = 0;
        const char* end = text.data() + text.size();
        const auto r = std::from_chars(text.data(), end, v);
        if (text.empty() || r.ec != std::errc() || r.ptr != end)
            return "a river seed is a whole number within 64 signed bits, not " + text;
        return {};
    },
    "SEED");

const CLI::Validator kDateText(
    [](std::string& text) -> std::string {
        if (!lily::parseIsoDate(text))
            return "a date is yyyy-mm-dd, a real day, not " + text;
        return {};
    },
    "YYYY-MM-DD");

const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string {
        return text.empty() ? std::string("an empty folder name") : std::string();
    },
    "DIR");

const CLI::Validator kScriptPath(
    [](std::string& text) -> std::string {
        std::error_code ec;
        if (text.empty())
            return "an empty script name";
        if (text != "-" && std::filesystem::is_directory(text, ec))
            return text + " is a folder, not a script";
        return {};
    },
    "FILE");

// WIDTHxHEIGHT, each side from 1 to kMaxWindowSide.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto w = std::from_chars(begin, begin + x, width);
    const auto h = std::from_chars(begin + x + 1, end, height);
    return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == end &&
           width >= 1 && height >= 1 && width <= kMaxWindowSide && height <= kMaxWindowSide;
}

const CLI::Validator kWindowSize(
    [](std::string& text) -> std::string {
        int w = 0, h = 0;
        if (!parseSize(text, w, h))
            return "a size is WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxWindowSide) +
                   ", not " + text;
        return {};
    },
    "WxH");

// The rewarded video's length: seconds above 0 and at most an hour; "never" gives nothing (every
// video is closed before its end).
constexpr double kMaxVideoSeconds = 3600.0;
std::optional<float> parseVideoSeconds(const std::string& text) {
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (text.empty() || r.ec != std::errc() || r.ptr != end || !(v > 0.0) || v > kMaxVideoSeconds)
        return std::nullopt;
    return static_cast<float>(v);
}

const CLI::Validator kVideoSeconds(
    [](std::string& text) -> std::string {
        if (text == "never" || parseVideoSeconds(text))
            return {};
        return "a video lasts a number of seconds above 0 and at most 3600, or never, not " + text;
    },
    "S|never");

// The time source is fetched over http or https only.
const CLI::Validator kTimeUrl(
    [](std::string& text) -> std::string {
        auto starts = [&](std::string_view p) { return text.rfind(p, 0) == 0; };
        if (starts("http://") || starts("https://"))
            return {};
        return "a time source is an http:// or https:// address, not " + text;
    },
    "URL");

// SIGINT and SIGTERM end the game as a close would. The handler only records the signal; the
// loops see it between frames and end, and the quit path runs as after any run: the quit
// callbacks (the full save), the summary, and a normal return from main, so the store is
// closed by its destructor and leaves no journal files behind.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void onStopSignal(int sig) {
    gStopSignal = sig;
}

bool stopRequested() {
    return gStopSignal != 0;
}

// The exit code of a run ended by a signal, the shell's convention; `code` otherwise.
int exitCodeAfterSignal(int code) {
    if (!stopRequested())
        return code;
    LOG_INFO("signal %d: quit", static_cast<int>(gStopSignal));
    return 128 + static_cast<int>(gStopSignal);
}

std::filesystem::path dataDir(const Options& opt) {
    return opt.dataDir.empty() ? eng::defaultDataDir() : std::filesystem::path(opt.dataDir);
}

// --dump-save: the store's entries, decoded. The file is opened read-only and nothing in the
// folder changes; a file that cannot be shown is said so plainly, with exit 1.
int dumpSave(const Options& opt) {
    const std::filesystem::path dir = dataDir(opt);
    if (dir.empty()) {
        std::cout << "no save store: no data folder is known\n";
        return 0;
    }
    eng::KeyValueStore store(dir, lily::saveTables(), eng::KeyValueStore::Access::ReadOnly);
    using State = eng::KeyValueStore::FileState;
    switch (store.fileState()) {
        case State::Ours:
            lily::dumpSave(store, lily::SaveKeys{}.standardKey, std::cout);
            return 0;
        case State::Missing:
        case State::Created:
            std::cout << "no save store in " << dir.string() << " (" << store.fileProblem()
                      << ")\n";
            return 0;
        case State::Damaged:
        case State::NotOurs:
        case State::Newer:
        case State::Unreadable:
            break;
    }
    std::cout << "the save store " << store.filePath().string()
              << " cannot be shown: " << store.fileProblem() << "\n";
    return 1;
}

// --write-icon SIZE FILE: the icon the desktop shows, drawn by the game's own rasterizer.
int writeIcon(const std::string& sizeText, const std::string& file) {
    int size = 0;
    const char* end = sizeText.data() + sizeText.size();
    const auto r = std::from_chars(sizeText.data(), end, size);
    if (r.ec != std::errc() || r.ptr != end || size < 16 || size > 1024) {
        std::cerr << "lilyhop: --write-icon wants a size from 16 to 1024, not " << sizeText << "\n";
        return kExitUsage;
    }
    const bool svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
    if (!(svg ? lily::content::raster::writeIconSvg(file, size)
              : lily::content::raster::writeIconPng(file, size))) {
        std::cerr << "lilyhop: cannot write " << file << "\n";
        return 1;
    }
    return 0;
}

// Runs the script named on the command line ("-": standard input); nothing when it cannot be
// opened (said on stderr).
std::optional<lily::app::ScriptResult> runScript(lily::app::ScriptRunner& runner,
                                                 const std::string& script) {
    if (script == "-")
        return runner.run(std::cin, "<stdin>");
    std::ifstream in(script);
    if (!in) {
        std::cerr << "lilyhop: cannot open script " << script << "\n";
        return std::nullopt;
    }
    return runner.run(in, script);
}

// The network and the rewarded video, as the command line sets them (checked when parsed).
// The device as the adaptation sees it: the model from --device-model, else the name the system
// gives the machine; the processor.
void setUpDevice(const Options& opt, eng::Engine& engine) {
    if (opt.deviceModelGiven) {
        bool changed = false;
        engine.services.deviceModel = eng::cleanDeviceModel(opt.deviceModel, changed);
        if (changed)
            LOG_WARN("--device-model: control characters or excess length dropped");
    } else {
        engine.services.deviceModel = eng::systemDeviceModel();
    }
    engine.services.processorType = eng::processorModel();
}

// --system-info: the diagnostic text, with the graphics device's own words when a window can
// be opened (a hidden one, closed at once).
int printSystemInfo(const Options& opt) {
    eng::Engine engine(opt.seed);
    setUpDevice(opt, engine);
    engine.services.deviceType = opt.headless ? "Headless" : "Desktop";
    eng::Window window;
    if (!opt.headless && eng::Window::displayAvailable()) {
        eng::WindowOptions wo;
        wo.hidden = true;
        wo.audio = false;
        if (window.open(wo)) {
            engine.services.graphics = window.graphicsInfo();
            engine.services.screenDpi = window.displayDpi();
            engine.services.screenWidth = window.drawableWidth();
            engine.services.screenHeight = window.drawableHeight();
        }
    }
    std::cout << lily::ScreenResolutions::systemInfoOf(engine) << "\n";
    return 0;
}

void setUpServices(const Options& opt, eng::Engine& engine, eng::HttpClient& http) {
    // A headless run is a test, a script or an autoplay: it stays off the network (the packs see
    // a connection failure) unless --time-url names a time source for it.
    if (!opt.headless || opt.timeUrlGiven)
        engine.services.http = &http;
    lily::GemsTimeScript::timeSource = opt.timeUrl;
    setUpDevice(opt, engine);
    // The plain preferences sit beside the save store, in a file of their own.
    const std::filesystem::path data = dataDir(opt);
    if (!data.empty())
        engine.services.preferences.open(data / "preferences.ini");
    // The player's language and controls: a window's game keeps them in the config folder; a
    // headless run only in a folder it is given, so tests never read a person's choices.
    const std::filesystem::path configDir = !opt.configDir.empty()
                                                ? std::filesystem::path(opt.configDir)
                                            : opt.headless ? std::filesystem::path()
                                                           : eng::defaultConfigDir();
    if (!configDir.empty()) {
        lily::readPlayerSettings(engine.services,
                                 (configDir / lily::kPlayerSettingsFileName).string(),
                                 !opt.lang.empty());
    }
    if (opt.videoSeconds.empty())
        return;
    eng::RewardedVideo::Settings& video = engine.services.rewardedVideo.settings;
    const std::optional<float> seconds = parseVideoSeconds(opt.videoSeconds);
    video.completes = seconds.has_value();
    if (seconds)
        video.lengthSeconds = *seconds;
}

// The level the command line asked for (checked when parsed).
lily::app::PlayerSkill autopilotSkill(const Options& opt) {
    return lily::app::Autopilot::parseSkill(opt.autoplaySkill)
        .value_or(lily::app::PlayerSkill::Expert);
}

int runHeadless(const Options& opt) {
    // The store outlives the engine, whose scene writes to it until the very end.
    eng::KeyValueStore store(dataDir(opt), lily::saveTables());
    eng::HttpClient http;
    eng::Engine engine(opt.seed);
    engine.services.store = &store;
    setUpServices(opt, engine, http);
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    lily::app::registerScenes(engine);
    if (!lily::app::loadMainScene(engine)) {
        LOG_ERROR("the main scene did not load");
        return 1;
    }
    int code = 0;
    bool quit = false;
    auto step = [&engine] { engine.frame(); };
    // The autopilot plays run after run (through the death prompt: revives, restarts, the way
    // home) until the time is up or a signal asks to stop; each run's line is printed as it ends.
    auto autoplay = [&] {
        // The autopilot starts where a player does: it closes the welcome card, shops with what
        // the save holds, and presses play.
        lily::app::Autopilot pilot(engine, opt.seed, autopilotSkill(opt));
        // The first frame starts the scene (the save is read or the first run stored) even when
        // a signal came during the load, so what is saved at the end is a started game's.
        engine.frame();
        // A first start: the player accepts the privacy page before anything else.
        lily::app::acceptPrivacyPage(engine);
        double limit = opt.seconds > 0 ? opt.seconds : kDefaultAutoplaySeconds;
        double end = engine.time.time + limit;
        std::string line;
        while (engine.time.time < end && !pilot.stuck() && !stopRequested()) {
            pilot.beforeFrame();
            engine.frame();
            while (pilot.takeRunLine(line)) std::printf("%s\n", line.c_str());
            while (pilot.takeStuckLine(line)) std::printf("%s\n", line.c_str());
        }
        std::printf("%s\n", pilot.currentRunLine().c_str());
        lily::app::Autopilot::Report r = pilot.report();
        std::printf(
            "autoplay: runs=%d deaths=%d revives=%d videos=%d restarts=%d homes=%d best=%d "
            "score=%d flies=%d gems=%d "
            "distance=%.1f hops=%d doubleTaps=%d dives=%d skills=%d flights=%d softLocks=%d "
            "end=\"%s\" deathsByCause=\"%s\" bought=\"%s\"\n",
            r.runs, r.deaths, r.revives, r.videoRevives, r.restarts, r.homes, r.bestScore, r.score,
            r.flies, r.gems, static_cast<double>(r.distance), r.hops, r.doubleTaps, r.dives,
            r.skills, r.flights, r.stuckRuns, r.cause.c_str(), r.deathsByCause.c_str(),
            r.bought.c_str());
        std::printf("%s\n", pilot.pathsLine().c_str());
        if (r.stuck) {
            LOG_ERROR("autoplay stuck: %s", r.stuckReason.c_str());
            code = 1;
        }
        if (r.stuckRuns > 0) {
            LOG_ERROR("autoplay: %d stuck run(s)", r.stuckRuns);
            code = 1;
        }
    };
    if (!opt.script.empty()) {
        lily::app::ScriptRunner runner(engine, std::cout, std::cerr);
        runner.stepFrame = step;
        runner.stopRequested = stopRequested;
        const std::optional<lily::app::ScriptResult> result = runScript(runner, opt.script);
        if (!result)
            return kExitUsage;
        code = result->exitCode;
        quit = result->quit;
        // With --autoplay the script sets the game up (a frog, its skill) and the autopilot
        // plays on from there, unless a signal ended the script.
        if (code == 0 && !quit && opt.autoplay && !stopRequested()) {
            autoplay();
        } else if (code == 0 && !quit && opt.frames > 0) {
            for (long long i = 0; i < opt.frames && !stopRequested(); ++i) step();
        }
    } else if (opt.autoplay) {
        autoplay();
    } else {
        // No script: start a run as a player would (play, skip, continue, countdown), and
        // watch what happens.
        if (!lily::app::startRun(engine))
            return 1;
        long long n = opt.frames >= 0 ? opt.frames : kDefaultHeadlessFrames;
        for (long long i = 0; i < n && !stopRequested(); ++i) step();
    }
    // The end of a run is the application closing: the quit callbacks save the progress.
    if (!quit)
        engine.applicationQuit();
    engine.services.preferences.flush();
    std::cout << lily::app::summaryLine(engine) << "\n";
    return exitCodeAfterSignal(code);
}

// A windowed run: the same game, drawn and heard, with real time and real input. --frames,
// --script, --autoplay and --screenshot work here as they do headless.
int runWindowed(const Options& opt) {
    eng::WindowOptions wo;
    // The window comes back as it was when the game last closed, unless the command line says
    // otherwise.
    const std::filesystem::path settingsFile =
        opt.configDir.empty() ? eng::defaultWindowSettingsFile()
                              : std::filesystem::path(opt.configDir) / "window.ini";
    eng::WindowSettings remembered;
    eng::loadWindowSettings(settingsFile, remembered);
    wo.width = remembered.width;
    wo.height = remembered.height;
    wo.hasPosition = remembered.hasPosition;
    wo.x = remembered.x;
    wo.y = remembered.y;
    wo.fullscreen = opt.fullscreen || (!opt.sizeGiven && remembered.fullscreen);
    // The launcher's name for the game and its icon, so the desktop shows the window as the game.
    wo.appId = LILYHOP_APP_ID;
    wo.iconSize = kWindowIconSize;
    wo.iconRgba = lily::content::raster::drawIcon(kWindowIconSize);
    if (opt.sizeGiven && !parseSize(opt.size, wo.width, wo.height)) {
        std::cerr << "lilyhop: --size wants WIDTHxHEIGHT, got " << opt.size << "\n";
        return kExitUsage;
    }
    // A player's game keeps its log in a file too, for a report after the window has closed.
    char logFile[4096];
    eng::defaultLogFile(logFile, sizeof logFile);
    eng::setLogFile(logFile, kLogFileMaxBytes);
    eng::KeyValueStore store(dataDir(opt), lily::saveTables());
    eng::HttpClient http;
    eng::Engine engine(opt.seed);
    engine.services.store = &store;
    setUpServices(opt, engine, http);
    eng::Window window;
    if (!window.open(wo)) {
        LOG_ERROR("the window did not open");
        return 1;
    }
    engine.services.screenWidth = window.drawableWidth();
    engine.services.screenHeight = window.drawableHeight();
    engine.services.graphics = window.graphicsInfo();
    engine.services.screenDpi = window.displayDpi();
    // What the desktop's keys did shows on screen for a moment (and in the log).
    window.onNotice = [&engine](const std::string& text) {
        if (eng::Scene* s = engine.scene()) {
            if (auto* notice = s->findObjectOfType<lily::DesktopNotice>(true))
                notice->Show(text);
        }
    };
    // Real time, unless asked to step like a headless run (a scripted windowed run then plays
    // the same frames as headless, so its screenshots show what a headless script checked).
    engine.time.fixedStep = opt.fixedStep;
    engine.render = [&window](eng::Scene& s) { window.render(s); };
    // Escape, a controller's back or Start: the pause screen decides what going back means.
    window.onBack = [&engine] {
        if (eng::Scene* s = engine.scene()) {
            if (auto* pause = s->findObjectOfType<lily::PauseMenu>(true))
                pause->Back();
        }
    };
    // The player's controller was unplugged: a run under way pauses until they are back.
    window.onControllerLost = [&engine] {
        if (eng::Scene* s = engine.scene()) {
            auto* pause = s->findObjectOfType<lily::PauseMenu>(true);
            if (pause != nullptr && pause->canPause() && !pause->isPaused)
                pause->Open();
        }
    };
    lily::app::registerScenes(engine);
    bool running = true;
    auto step = [&] {
        if (!running || !window.pumpEvents(engine)) {
            running = false;
            return;
        }
        engine.frame(window.measuredDelta());
        window.present();
    };
    // The window prepares the main scene on a worker thread while the splash keeps drawing.
    engine.prepareOnWorker = true;
    if (opt.gallery) {
        engine.loadScene("Gallery");
    } else if (!lily::app::loadMainScene(engine, lily::app::kStartFrames, step) && running) {
        return 1;
    }
    int code = 0;
    if (!opt.script.empty()) {
        lily::app::ScriptRunner runner(engine, std::cout, std::cerr);
        runner.stepFrame = step;
        runner.screenshot = [&](const std::string& path) {
            window.render(*engine.scene());
            return window.screenshot(path);
        };
        const std::optional<lily::app::ScriptResult> result = runScript(runner, opt.script);
        if (!result)
            return kExitUsage;
        code = result->exitCode;
    }
    // With --autoplay a script only sets the game up; the autopilot plays on from there.
    if (opt.script.empty() || (opt.autoplay && code == 0)) {
        std::unique_ptr<lily::app::Autopilot> pilot;
        // A windowed autoplay ends, like a headless one, when --seconds of game time are up (it
        // plays on until the window closes when no --seconds is given).
        double autoplayEnd = std::numeric_limits<double>::infinity();
        if (opt.autoplay) {
            lily::app::acceptPrivacyPage(engine, lily::app::kStartFrames, step);
            pilot = std::make_unique<lily::app::Autopilot>(engine, opt.seed, autopilotSkill(opt));
            if (opt.seconds > 0)
                autoplayEnd = engine.time.time + opt.seconds;
        }
        std::string line;
        for (long long i = 0;
             running && (opt.frames < 0 || i < opt.frames) && engine.time.time < autoplayEnd; ++i) {
            if (pilot)
                pilot->beforeFrame();
            step();
            while (pilot && pilot->takeRunLine(line)) std::printf("%s\n", line.c_str());
        }
    }
    if (!opt.screenshot.empty() && engine.scene() != nullptr) {
        window.render(*engine.scene());
        if (!window.screenshot(opt.screenshot)) {
            LOG_ERROR("could not write the screenshot %s", opt.screenshot.c_str());
            code = 1;
        }
    }
    if (running)
        engine.applicationQuit();
    engine.services.preferences.flush();
    eng::saveWindowSettings(settingsFile, window.placement());
    std::cout << lily::app::summaryLine(engine) << "\n";
    return code;
}

// What the parser left over: an unknown option, or an argument (the game takes none); each is
// said on stderr. False when there was none. "--" ends the options, as everywhere, so what
// follows it is an argument even when it begins with "-".
bool reportLeftovers(const std::vector<std::string>& left) {
    bool optionsEnded = false;
    bool any = false;
    for (const std::string& arg : left) {
        if (arg == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        any = true;
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-')
            std::cerr << "lilyhop: unrecognized option '" << arg << "'\n";
        else
            std::cerr << "lilyhop: '" << arg
                      << "' is not an option lilyhop takes (it takes no other arguments)\n";
    }
    return any;
}

int runCommandLine(int argc, char** argv) {
    CLI::App app{"Lilyhop: a frog hops from lily pad to lily pad down an endless river.",
                 "lilyhop"};
    app.formatter(std::make_shared<lily::app::GnuHelpFormatter>());
    app.set_help_flag("-h,--help", "Print this help and exit");
    // The version, then who holds the copyright and under which licence, as GNU programs say it.
    app.set_version_flag(
        "--version",
        std::string("lilyhop ") + LILYHOP_VERSION +
            "\nCopyright (c) 2026 The Lilyhop developers\n"
            "Released under the MIT licence <https://spdx.org/licenses/MIT.html>.\n"
            "There is NO WARRANTY, to the extent permitted by law.",
        "Print the version and exit");
    // Leftovers are reported by reportLeftovers, in the order given, "--" understood.
    app.allow_extras();
    Options opt;
    app.add_flag("--headless", opt.headless,
                 "Run without a window: fixed 1/60 s steps, silent audio");
    CLI::Option* seedOption =
        app.add_option("--seed", opt.seed,
                       "Seed of the random generator (headless runs are deterministic for a seed)")
            ->check(kSeedText);
    app.add_option("--data-dir", opt.dataDir,
                   "Folder of the save store (default $XDG_DATA_HOME/lilyhop)")
        ->check(kNotEmpty);
    app.add_option("--frames", opt.frames, "Frames to run (after the script, if any)")
        ->check(finiteAtMost(static_cast<double>(kMaxFrames), true));
    app.add_option("--script", opt.script, "Automation script to run, or - for standard input")
        ->check(kScriptPath);
    app.add_flag("--autoplay", opt.autoplay,
                 "Let the autopilot play, through the lane buttons and touches (after --script, "
                 "if given)");
    app.add_option("--autoplay-skill", opt.autoplaySkill,
                   "How well the autopilot plays: expert (the default), casual or novice")
        ->check(CLI::IsMember({"expert", "casual", "novice"}));
    app.add_option("--seconds", opt.seconds, "How long an autoplay may run, in game seconds")
        ->check(finiteAtMost(kMaxSeconds, false));
    app.add_flag("--dump-save", opt.dumpSave,
                 "Print every entry of the save store, decoded, and exit");
    bool windowed = false;
    app.add_flag("--windowed", windowed, "Play in a window (the default)");
    app.add_flag("--fullscreen", opt.fullscreen, "Play full screen");
    app.add_flag("--fixed-step", opt.fixedStep,
                 "Windowed: step a fixed 1/60 s per frame as headless runs do, not real time");
    CLI::Option* sizeOption =
        app.add_option("--size", opt.size,
                       "Window size, WIDTHxHEIGHT (default: as it was last time, else 1280x720)")
            ->check(kWindowSize);
    app.add_option("--screenshot", opt.screenshot, "Write a PNG of the last frame (windowed runs)")
        ->type_name("FILE");
    app.add_flag("--gallery", opt.gallery, "Show every model and its animation states (windowed)");
    CLI::Option* verbose =
        app.add_flag("--verbose", opt.verbose, "Log everything, the debugging lines too");
    app.add_flag("--quiet", opt.quiet, "Log errors only")->excludes(verbose);
    app.add_option("--write-icon", opt.writeIcon,
                   "Write the game's icon, SIZE pixels square, as a PNG FILE (an SVG when FILE "
                   "ends in .svg) "
                   "and exit")
        ->expected(2)
        ->type_name("SIZE FILE");
    app.add_option("--lang", opt.lang,
                   "Language of the texts: en or zh (default: the system locale, as LANGUAGE, "
                   "LC_ALL, LC_MESSAGES or LANG name it)")
        ->check(CLI::IsMember({"en", "zh"}));
    app.add_option("--config-dir", opt.configDir,
                   "Folder of the player's settings: language, controls, the window (default "
                   "$XDG_CONFIG_HOME/lilyhop in a window; a headless run keeps none unless given "
                   "one)");
    CLI::Option* timeUrlOption =
        app.add_option("--time-url", opt.timeUrl,
                       std::string("Time source of the gem packs: an http or https address whose "
                                   "answers carry a \"date\" header (default ") +
                           lily::GemsTimeScript::kDefaultTimeSource +
                           "; a headless run asks none unless given one)")
            ->check(kTimeUrl);
    app.add_option("--video-seconds", opt.videoSeconds,
                   "Length of the rewarded video in seconds, or never: every video is closed "
                   "before its end (default 5)")
        ->check(kVideoSeconds);
    app.add_option("--river-seed", opt.riverSeed,
                   "Seed of the first run's river (default: a fresh one, drawn from --seed)")
        ->check(kRiverSeedText);
    CLI::Option* deviceModelOption = app.add_option(
        "--device-model", opt.deviceModel,
        "Device model the quality table looks up (default: the system's DMI product name)");
    app.add_flag("--system-info", opt.systemInfo,
                 "Print what the game knows of the device, the system and the graphics, and exit");
    app.add_option("--date", opt.date,
                   "UTC date of the day's river, in place of the internet time check's and the "
                   "device's")
        ->check(kDateText);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "lilyhop: " << e.what() << "\nRun with --help for the options.\n";
        return kExitUsage;
    }
    if (reportLeftovers(app.remaining())) {
        std::cerr << "Run with --help for the options.\n";
        return kExitUsage;
    }
    opt.sizeGiven = sizeOption->count() > 0;
    opt.timeUrlGiven = timeUrlOption->count() > 0;
    opt.deviceModelGiven = deviceModelOption->count() > 0;
    if (opt.verbose)
        eng::setLogLevel(eng::LogLevel::Debug);
    if (opt.quiet)
        eng::setLogLevel(eng::LogLevel::Error);
    if (opt.systemInfo)
        return printSystemInfo(opt);
    if (opt.dumpSave)
        return dumpSave(opt);
    if (!opt.writeIcon.empty())
        return writeIcon(opt.writeIcon[0], opt.writeIcon[1]);
    // A person's game draws from a fresh seed, so each installation draws its own save key; a
    // headless run keeps seed 1 unless told otherwise, so it stays repeatable.
    if (seedOption->count() == 0 && !opt.headless)
        opt.seed = std::random_device{}();
    lily::ScreenResolutions::setStartupLanguage(lily::ScreenResolutions::parseLanguage(opt.lang));
    if (!opt.riverSeed.empty()) {
        std::int64_t river = 0;
        std::from_chars(opt.riverSeed.data(), opt.riverSeed.data() + opt.riverSeed.size(), river);
        lily::riverSettings.firstSeed = river;
    }
    if (!opt.date.empty())
        lily::riverSettings.date = lily::parseIsoDate(opt.date);
    if (opt.gallery && opt.frames < 0)
        opt.frames = 10;
    if (!opt.headless) {
        if (eng::Window::displayAvailable())
            return runWindowed(opt);
        LOG_INFO("no display: playing headless");
    }
    return runHeadless(opt);
}

}  // namespace

// Whatever went to standard output must have reached it: a full disk or a closed pipe is a
// failure, said on stderr, even after a run that went well.
int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) would kill the game at the write past it; ignored, the
    // write fails with EFBIG instead, which the save store reports as a full disk and the
    // game plays on in memory.
    std::signal(SIGXFSZ, SIG_IGN);
    int code = runCommandLine(argc, argv);
    errno = 0;
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || !std::cout) {
        const int err = errno;
        std::cerr << "lilyhop: write error on standard output"
                  << (err != 0 ? std::string(": ") + std::strerror(err) : std::string()) << "\n";
        if (code == 0)
            code = 1;
    }
    return code;
}
