// Lilyhop: the command line, the headless loop and the automation driver's entry point.
#include <CLI/CLI.hpp>  // Required for: the command line

#include <fstream>
#include <iostream>
#include <string>

#include "app/automation.h"
#include "app/game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "startup/screen_resolutions.h"

namespace {

struct Options {
    bool headless = false;
    std::uint64_t seed = 1;
    std::string dataDir;
    long long frames = -1;
    std::string script;
    std::string lang;  // "en" or "zh"; empty: the system locale
};

// Exit codes: 0 ok, 2 bad command line or script, 3 a failed expectation.
constexpr int kExitUsage = 2;
// Without a script or --frames, a headless run plays this many frames (10 s at 60 per second).
constexpr long long kDefaultHeadlessFrames = 600;

int runHeadless(const Options& opt) {
    eng::Engine engine(opt.seed);
    lily::app::registerScenes(engine);
    if (!lily::app::loadMainScene(engine)) {
        LOG_ERROR("the main scene did not load");
        return 1;
    }
    int code = 0;
    if (!opt.script.empty()) {
        lily::app::ScriptRunner runner(engine, std::cout, std::cerr);
        runner.stepFrame = [&engine] { engine.frame(); };
        if (opt.script == "-") {
            code = runner.run(std::cin, "<stdin>").exitCode;
        } else {
            std::ifstream in(opt.script);
            if (!in) {
                std::cerr << "lilyhop: cannot open script " << opt.script << "\n";
                return kExitUsage;
            }
            code = runner.run(in, opt.script).exitCode;
        }
        if (code == 0 && opt.frames > 0) {
            for (long long i = 0; i < opt.frames; ++i) engine.frame();
        }
    } else {
        // No script: start a run as a player would (play, skip, continue, countdown), and
        // watch what happens.
        if (!lily::app::startRun(engine)) return 1;
        long long n = opt.frames >= 0 ? opt.frames : kDefaultHeadlessFrames;
        for (long long i = 0; i < n; ++i) engine.frame();
    }
    std::cout << lily::app::summaryLine(engine) << "\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lilyhop: a frog hops from lily pad to lily pad down an endless river.", "lilyhop"};
    app.set_version_flag("--version", std::string("lilyhop ") + LILYHOP_VERSION);
    Options opt;
    app.add_flag("--headless", opt.headless, "Run without a window: fixed 1/60 s steps, silent audio");
    app.add_option("--seed", opt.seed, "Seed of the random generator (headless runs are deterministic for a seed)");
    app.add_option("--data-dir", opt.dataDir, "Folder of the save store (default $XDG_DATA_HOME/lilyhop)");
    app.add_option("--frames", opt.frames, "Frames to run (after the script, if any)")->check(CLI::NonNegativeNumber);
    app.add_option("--script", opt.script, "Automation script to run, or - for standard input");
    app.add_option("--lang", opt.lang, "Language of the texts: en or zh (default: the system locale, LANG/LC_ALL)")
        ->check(CLI::IsMember({"en", "zh"}));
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
    lily::ScreenResolutions::setStartupLanguage(lily::ScreenResolutions::parseLanguage(opt.lang));
    if (!opt.headless) {
        // The window comes with the rendering backend; until then every run is headless.
        LOG_INFO("no window backend in this build: running headless");
    }
    return runHeadless(opt);
}
