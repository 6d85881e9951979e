// The automation driver against the real executable: bad scripts stop with the line number and
// exit 2; failed expectations exit 3 and print what was seen.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "app/automation.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "platform/timeline.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

// The outcome of one run of the game. `code` is its exit status, or -1 when the command could not
// be started or did not exit normally; `output` holds stdout and stderr together, in the order
// they reached the pipe.
struct RunResult {
    int code;
    std::string output;
};

// Runs the game's command line in `dir`'s folder (its save store goes there too); the exit
// code and everything it printed.
// The gem packs' time source is a closed loopback port unless a case names its own: a test never
// reaches the internet.
RunResult runGame(const std::string& args) {
    // The closed port goes in only when the text "--time-url" is absent from `args`. It is
    // appended last, so `args` must not contain a bare "--": everything after that would be read
    // as arguments instead of options.
    const std::string timeUrl =
        args.find("--time-url") == std::string::npos ? " --time-url http://127.0.0.1:1/" : "";
    // The string goes through a shell, so quotes in `args` are shell quotes: '' passes one empty
    // argument. The trailing 2>&1 brings error messages into the same pipe.
    FILE* p = popen((std::string(LILYHOP_BINARY) + " " + args + timeUrl + " 2>&1").c_str(), "r");
    std::string out;
    // `fgets` returns at most 511 characters a time, so a longer line arrives in pieces and is
    // joined again in `out`. The pipe is drained to its end before `pclose`, otherwise a talkative
    // game could block on a full pipe or be cut off while writing.
    std::array<char, 512> buf{};
    while (p != nullptr && std::fgets(buf.data(), buf.size(), p) != nullptr) out += buf.data();
    // `pclose` waits for the command and returns a wait status, not the exit code; WEXITSTATUS
    // means something only when WIFEXITED holds. A failed `popen` gives -1 here, which does not
    // count as a normal exit, so the result is -1 too.
    int status = p != nullptr ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// One folder per script run, for the script and the save store, removed afterwards: ctest runs
// these tests in parallel, and nothing is left behind.
RunResult runScript(const std::string& script, const std::string& extra = "") {
    // `dir` must outlive the run. `runGame` returns after the process has ended, and the folder
    // goes when this function returns.
    lily::testing::TempDir dir("lilyhop-script");
    const std::string path = dir.file("run.lhs");
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the script before the game opens it.
    std::ofstream(path) << script;
    // The fixed seed makes runs repeatable. `extra` goes before --script, so a caller can add
    // options without touching the script path.
    return runGame("--headless --seed 3 --data-dir " + dir.file("data") + " " + extra +
                   " --script " + path);
}

TEST(AutomationDriver, BadInputStopsWithTheLineNumber) {
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
    // Code 2 marks a script that cannot be carried out, code 3 one that ran and saw a wrong value.
    // The number between colons counts comments and blank lines as well: the third script has one
    // of each before its bad `expect`, hence ":3:". The fourth fails because `until` needs the
    // word `within` before its frame limit.
    const Case cases[] = {
        {"frames 2\nfrobnicate 3\n", 2, ":2: unknown command \"frobnicate\""},
        {"frames x\n", 2, ":1: usage: frames N"},
        {"# comment\n\nexpect MainControl.scoreVal =~ 3\n", 2, ":3: usage: expect"},
        {"until MainControl.died == true 10\n", 2, ":1: usage: until"},
        {"lane 3\n", 2, ":1: usage: lane"},
        {"set \"MainControl.scoreVal 3\n", 2, ":1: unterminated quote"},
        {"frames 1\nget NoSuchClass.field\n", 2, ":2: no instance of NoSuchClass"},
        {"get MainControl.noSuchField\n", 2, ":1: MainControl has no field noSuchField"},
        {"get MainControl.crocsUnderwaterSet[9]\n", 2, ":1: index 9 out of range"},
        {"get @No/Such/Object.active\n", 2, ":1: no object @No/Such/Object"},
        {"set MainControl.scoreVal banana\n", 2, ":1: expected a number"},
        {"expect MainControl.scoreVal == 4\n", 3, ":1: expected MainControl.scoreVal == 4, saw 0"},
        {"until MainControl.died == true within 5\n", 3, "still false after 5 frames"},
    };
    // Each case gets a new process and a new folder, so a value set or saved by one script cannot
    // reach the next.
    for (const Case& c : cases) {
        RunResult r = runScript(c.script);
        EXPECT_EQ(r.code, c.code) << c.script << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.script << r.output;
    }
}

// Code 0 at the end already proves the four `expect` commands, since a failed one exits with 3.
// The output is searched only for what `get` prints and for the closing "frames=" summary.
TEST(AutomationDriver, ReadsWritesAndCompares) {
    // No frame runs between setting `scoreVal` to 8 and reading the score label, which is why the
    // label is still expected to be 0. Quotes keep a value with spaces, such as "1 2 3", together
    // as one word.
    RunResult r = runScript(
        "set MainControl.scoreVal 8\n"
        "get MainControl.scoreVal\n"
        "expect MainControl.scoreVal >= 8\n"
        "get MainControl.crocsUnderwaterSet[0]\n"
        "set MainControl.crocsUnderwaterSet[1] true\n"
        "expect MainControl.crocsUnderwaterSet[1] == true\n"
        "get MainControl.initPos.z\n"
        "expect @UI/HUD/Score.text == 0\n"
        "set @UI/HUD/Score.text \"1 2 3\"\n"
        "expect @UI/HUD/Score.text contains \"2 3\"\n"
        "lane 1\n"
        "frames 1\n"
        "quit\n");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("MainControl.scoreVal = 8"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("MainControl.crocsUnderwaterSet[0] = false"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("frames="), std::string::npos) << r.output;
}

TEST(CommandLine, HelpVersionAndUnknownFlags) {
    struct Case {
        const char* args;
        int code;
        const char* message;
    };
    // Several rows sit just past a limit: 18446744073709551616 is 2^64, one more than an unsigned
    // 64-bit seed can hold, and 9223372036854775808 is 2^63, one more than a signed 64-bit river
    // seed can hold. The first date row names a February 29 in a year that is not a leap year, so
    // its form is right but the day does not exist.
    const Case cases[] = {
        {"--help", 0, "--headless"},
        {"--version", 0, "lilyhop "},
        {"--no-such-flag", 2, "--no-such-flag"},
        {"--headless --time-url http://127.0.0.1:1/ --frames 600", 0, "frames="},
        {"--headless --video-seconds soon", 2, "a video lasts a number of seconds"},
        {"--headless --video-seconds 0", 2, "a video lasts a number of seconds"},
        {"--headless --time-url file:///etc/passwd", 2, "a time source is an http"},
        {"--headless --lang fr", 2, "--lang"},
        // Numbers and names a run cannot use are refused before anything starts.
        {"--headless --seed -1", 2, "a seed is a whole number"},
        {"--headless --seed 18446744073709551616", 2, "a seed is a whole number"},
        {"--headless --frames -5", 2, "negative"},
        {"--headless --frames 1e20", 2, "larger than"},
        {"--headless --autoplay --seconds nan", 2, "not a finite number"},
        {"--headless --autoplay --seconds inf", 2, "not a finite number"},
        {"--headless --autoplay --seconds -3", 2, "not above 0"},
        {"--headless --autoplay --seconds 1e12", 2, "larger than"},
        {"--headless --autoplay --autoplay-skill wizard", 2, "--autoplay-skill"},
        {"--headless --script /", 2, "is a folder, not a script"},
        {"--headless --data-dir ''", 2, "an empty folder name"},
        {"--headless --size 0x720", 2, "a size is WIDTHxHEIGHT"},
        {"--headless --size 1280x100000", 2, "a size is WIDTHxHEIGHT"},
        {"--headless --river-seed 12x", 2, "a river seed is a whole number"},
        {"--headless --river-seed 9223372036854775808", 2, "a river seed is a whole number"},
        {"--headless --date 2026-02-29", 2, "a date is yyyy-mm-dd, a real day"},
        {"--headless --date 23.12.2026", 2, "a date is yyyy-mm-dd, a real day"},
    };
    for (const Case& c : cases) {
        // A run that plays saves at its end: into a folder of its own, never the player's.
        lily::testing::TempDir dir("lilyhop-cli");
        const std::string args(c.args);
        // A case that names its own --data-dir keeps it, so the empty name reaches the game as the
        // one value given. The other cases get the temporary folder added at the end.
        RunResult r =
            runGame(args.find("--data-dir") == std::string::npos ? args + " --data-dir " + dir.str()
                                                                 : args);
        EXPECT_EQ(r.code, c.code) << c.args << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << r.output;
    }
}

// The command line's conventions, beyond its own options: "--" ends the options, an argument
// (the game takes none) is named alone, and output that cannot be written is a failure.
TEST(CommandLine, ArgumentsAndWriteErrors) {
    struct Case {
        const char* args;  // with the shell's redirections
        int code;
        const char* said;     // on stderr
        const char* notSaid;  // nor this
    };
    // Redirections apply from left to right. "2>&1 >/dev/full" first points stderr at the pipe and
    // then stdout at the full device, so the pipe carries stderr alone and writes to stdout fail
    // with "no space left". With the order reversed, the error message would go to the full device
    // as well.
    const Case cases[] = {
        {"-- foo 2>&1", 2, "'foo' is not an option", "'--'"},
        {"foo 2>&1", 2, "'foo' is not an option", "'--'"},
        {"--headless -- --frames 2>&1", 2, "'--frames' is not an option", "unrecognized"},
        {"--no-such-flag 2>&1", 2, "unrecognized option '--no-such-flag'", "not expected"},
        {"--help 2>&1 >/dev/full", 1, "write error on standard output", "Usage:"},
        {"--version 2>&1 >/dev/full", 1, "write error on standard output", "lilyhop 0"},
        {"--help 2>&1 >/dev/null", 0, "", "write error"},
    };
    for (const Case& c : cases) {
        // This bypasses `runGame`, which would add --time-url behind the "--" cases, making it an
        // argument, and would put its own 2>&1 after the redirections under test.
        FILE* p = popen((std::string(LILYHOP_BINARY) + " " + c.args).c_str(), "r");
        // ASSERT ends the test here, since the reads below need a valid pipe.
        ASSERT_NE(p, nullptr);
        std::string out;
        std::array<char, 512> buf{};
        while (std::fgets(buf.data(), buf.size(), p) != nullptr) out += buf.data();
        const int status = pclose(p);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.code) << c.args << out;
        // An empty `said` is found in any text, so the /dev/null row checks just its exit code and
        // the absence of "write error".
        EXPECT_NE(out.find(c.said), std::string::npos) << c.args << out;
        EXPECT_EQ(out.find(c.notSaid), std::string::npos) << c.args << out;
    }
}

// ---------------------------------------------------------------- reach, in a small scene

// A behaviour with a float and a double field, a delayed call and a routine by name.
class Pinger : public eng::Behaviour {
  public:
    // `Ping` does nothing when it fires; the tests look at whether it is pending, not at an
    // effect. Both names must be registered before the paths isInvoking(Ping) and
    // isRoutineRunning(Hum) can resolve; an unregistered one is reported as an error.
    Pinger() {
        registerCall("Ping", [] {});
        registerRoutine("Hum", [this] { return Hum(); });
    }
    const char* typeName() const override { return "Pinger"; }
    void describe(eng::FieldTable& t) override {
        t.add("speed", speed);
        t.add("far", far);
    }
    // Both defaults need more digits than a short print gives. At six digits 34.11376 becomes
    // 34.1138, a different float, and 0.1 + 0.2 needs 17 digits to print as 0.30000000000000004.
    float speed = 34.11376f;
    double far = 0.1 + 0.2;

  private:
    eng::Routine Hum() {
        // The loop has no end, so once started the routine stays running until something stops it.
        for (;;) co_await eng::waitSeconds(0.01f);
    }
};

// Rig/Croc carries two sphere colliders, a sound, a timeline and a Pinger; Other a second
// Pinger; UI/Score a label.
class DriverReach : public ::testing::Test {
  protected:
    DriverReach()
        : h([this](eng::Scene& s) {
              eng::GameObject& rig = s.create("Rig");
              eng::GameObject& croc = s.create("Croc", &rig);
              croc.add<eng::SphereCollider>().radius = 0.25f;
              // The second collider differs from the first in both radius and enabled state, so a
              // path that ignores its index reads a visibly wrong value. The 2.5 speed on the
              // second Pinger serves the same purpose for Pinger[1].
              auto& second = croc.add<eng::SphereCollider>();
              second.radius = 0.75f;
              second.enabled = false;
              auto& sound = croc.add<eng::AudioSource>();
              sound.clip = &snap;
              sound.volume = 0.8f;
              croc.add<eng::Timeline>().duration = 5.0;
              croc.add<Pinger>();
              s.create("Other").add<Pinger>().speed = 2.5f;
              eng::GameObject& ui = s.create("UI");
              s.create("Score", &ui).add<eng::Text>().setText("34");
              s.finishBuild();
          }),
          paths(h.engine) {}

    eng::GameObject& croc() { return *h.scene().find("Rig/Croc"); }
    // Folds a failed lookup into the text "error: why", so one table can list values and errors
    // side by side.
    std::string get(const std::string& path) {
        lily::app::PathValue r = paths.get(path);
        return r.found ? r.value.text : "error: " + r.error;
    }
    // Runs a script in this scene; the exit code, and what it printed on both streams.
    int run(const std::string& script, std::string* said = nullptr) {
        // The runner and its streams are new for each call, but the scene is not: fields, labels
        // and the frame count carry over from one `run` to the next within a test.
        std::ostringstream out, err;
        lily::app::ScriptRunner runner(h.engine, out, err);
        // The runner advances the game through this hook, one harness frame per call.
        runner.stepFrame = [this] { h.frames(1); };
        std::istringstream in(script);
        int code = runner.run(in, "test").exitCode;
        if (said != nullptr)
            *said = out.str() + err.str();
        return code;
    }

    // Declared before `h` because the scene built there stores `&snap` in the sound. Members are
    // built in this order and destroyed in reverse, so the clip exists before the scene and
    // outlasts it. `paths` follows `h` because it is built from the harness's engine.
    eng::AudioClip snap = [] {
        eng::AudioClip c;
        c.name = "Snap";
        c.length = 0.4f;
        return c;
    }();
    enginetest::Harness h;
    lily::app::PathResolver paths;
};

TEST_F(DriverReach, ReadsAnyComponentOfAnyObject) {
    struct Case {
        const char* path;
        const char* seen;  // the printed value, or the start of "error: why"
    };
    // A type without an index means the first one. A path starting with @ names an object, while a
    // bare type such as Pinger[1] counts instances across the scene. An index past the end must
    // say how many there are, and for an object's components also list what it has.
    const Case cases[] = {
        {"@Rig/Croc:SphereCollider.radius", "0.25"},
        {"@Rig/Croc:SphereCollider[0].enabled", "true"},
        {"@Rig/Croc:SphereCollider[1].radius", "0.75"},
        {"@Rig/Croc:SphereCollider[1].enabled", "false"},
        {"@Rig/Croc:SphereCollider[1].center.x", "0"},
        {"@Rig/Croc:AudioSource.clip", "Snap"},
        {"@Rig/Croc:AudioSource.isPlaying", "false"},
        {"@Rig/Croc:AudioSource.volume", "0.8"},
        {"@Rig/Croc:AudioSource.playCount", "0"},
        {"@Rig/Croc:Timeline.time", "0"},
        {"@Rig/Croc:Timeline.duration", "5"},
        {"@Rig/Croc:Pinger.speed", "34.11376"},
        {"@Rig/Croc:Pinger.isInvoking(Ping)", "false"},
        {"@Rig/Croc:Pinger.isRoutineRunning(Hum)", "false"},
        {"@UI/Score:Text.text", "34"},
        {"@Rig/Croc.position.x", "0"},
        {"Pinger.speed", "34.11376"},
        {"Pinger[1].speed", "2.5"},
        {"Pinger.far", "0.30000000000000004"},
        {"Engine.hapticPulses", "0"},
        {"Engine.frameCount", "0"},
        {"@Rig/Croc:SphereCollider[2].radius",
         "error: @Rig/Croc has 2 SphereCollider, no [2] (it has: SphereCollider, SphereCollider, "
         "AudioSource, Timeline, Pinger)"},
        {"@Rig/Croc:Animator.state", "error: @Rig/Croc has no Animator (it has: "},
        {"@Rig/Croc:Pinger.isInvoking(Pong)", "error: @Rig/Croc:Pinger has no delayed call Pong"},
        {"@Rig/Croc:Pinger.isRoutineRunning(Ping)", "error: @Rig/Croc:Pinger has no routine Ping"},
        {"@Rig/Croc:Timeline.isInvoking(Ping)", "error: @Rig/Croc:Timeline is not a behaviour"},
        {"@Rig/Croc:SphereCollider[1].height",
         "error: @Rig/Croc:SphereCollider[1] has no field height"},
        {"@Rig/Croc:Pinger", "error: expected @path:Type.field"},
        {"@Rig/Croc:Pinger[x].speed", "error: expected @path:Type.field"},
        {"@No/Such:Pinger.speed", "error: no object @No/Such"},
        {"Pinger[2].speed", "error: 2 instance(s) of Pinger in scene Test, no [2]"},
        {"Engine.noSuch", "error: Engine has no field noSuch"},
    };
    // Zero frames, since the table expects Engine.frameCount to read 0.
    h.frames(0);
    for (const Case& c : cases) {
        const std::string seen = get(c.path);
        // The comparison covers as many characters as `seen` has, so a long error can be cut
        // short, as in "has no Animator (it has: ".
        EXPECT_EQ(seen.substr(0, std::string(c.seen).size()), c.seen) << c.path;
    }
}

TEST_F(DriverReach, SeesWhatChangesAsTheGameRuns) {
    auto& pinger = *croc().getComponent<Pinger>();
    pinger.invoke("Ping", 0.05f);
    pinger.startRoutine("Hum");
    h.engine.services.hapticPulse();
    h.engine.services.hapticPulse();
    auto* sound = croc().getComponent<eng::AudioSource>();
    sound->play();
    // A one-shot counts as a play too: with `play` before it, `playCount` is 2, while
    // `lastOneShot` names the clip given here.
    sound->playOneShot(&snap);
    EXPECT_EQ(get("@Rig/Croc:Pinger.isInvoking(Ping)"), "true");
    EXPECT_EQ(get("@Other:Pinger.isInvoking(Ping)"), "false");  // the other instance's own
    EXPECT_EQ(get("Pinger.isRoutineRunning(Hum)"), "true");
    EXPECT_EQ(get("Engine.hapticPulses"), "2");
    EXPECT_EQ(get("@Rig/Croc:AudioSource.isPlaying"), "true");
    EXPECT_EQ(get("@Rig/Croc:AudioSource.lastOneShot"), "Snap");
    EXPECT_EQ(get("@Rig/Croc:AudioSource.playCount"), "2");
    // Four frames are enough to pass the 0.05 s delay, so the call has run and is no longer
    // pending.
    h.frames(4);
    EXPECT_EQ(get("@Rig/Croc:Pinger.isInvoking(Ping)"), "false");
}

TEST_F(DriverReach, WritesComponentsAndRefusesWhatIsComputed) {
    struct Case {
        const char* path;
        const char* value;
        const char* error;  // empty: the write takes
        const char* after;
    };
    // `after` is read back for refused writes as well: "big" must leave the radius at 0.75 and
    // "Roar" must leave the clip at Snap. An error can be given in part, because it is searched
    // for within the message.
    const Case cases[] = {
        {"@Rig/Croc:Timeline.time", "2.5", "", "2.5"},
        {"@Rig/Croc:SphereCollider[1].enabled", "true", "", "true"},
        {"@Rig/Croc:AudioSource.volume", "0.1", "", "0.1"},
        {"Pinger[1].speed", "7.25", "", "7.25"},
        {"Engine.hapticPulses", "3", "Engine.hapticPulses is read-only", "0"},
        {"@Rig/Croc:Pinger.isInvoking(Ping)", "true", "is read-only", "false"},
        {"@Rig/Croc:AudioSource.clip", "Roar", "is read-only", "Snap"},
        {"@Rig/Croc:SphereCollider[1].radius", "big", "expected a number", "0.75"},
    };
    for (const Case& c : cases) {
        const std::string err = paths.set(c.path, c.value);
        if (std::string(c.error).empty()) {
            EXPECT_EQ(err, "") << c.path;
        } else {
            EXPECT_NE(err.find(c.error), std::string::npos) << c.path << ": " << err;
        }
        EXPECT_EQ(get(c.path), c.after) << c.path;
    }
    // Reads the timeline directly, so the write is proved on the component itself and not just
    // through the resolver that made it.
    EXPECT_EQ(croc().getComponent<eng::Timeline>()->time(), 2.5);
}

TEST_F(DriverReach, PrintedNumbersPasteBackExactly) {
    auto& pinger = *croc().getComponent<Pinger>();
    // The values cover rounding and both ends of the range. 16777217 is 2^24 + 1, which a float
    // cannot hold, so 16777216 is stored and must be what prints. The largest float has infinity
    // as its next neighbour, and the smallest denormal has its own double.
    const float floats[] = {34.11376f,
                            0.1f,
                            -2.5f,
                            1e-7f,
                            123456.79f,
                            16777217.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min()};
    for (float f : floats) {
        pinger.speed = f;
        const std::string printed = get("Pinger.speed");
        EXPECT_EQ(run("expect Pinger.speed == " + printed + "\n"), 0) << printed;
        // The next float up is a different value, and compares so.
        pinger.speed = std::nextafter(f, std::numeric_limits<float>::infinity());
        EXPECT_EQ(run("expect Pinger.speed == " + printed + "\n"), 3) << printed;
        EXPECT_EQ(run("expect Pinger.speed > " + printed + "\n"), 0) << printed;
    }
    // -0.0 compares equal to zero however its sign is printed, and its next neighbour up is the
    // smallest positive double, which must no longer compare equal. All five values lie below
    // 1e308, so `nextafter` moves each of them upward.
    const double doubles[] = {0.1 + 0.2, 1.0 / 3.0, 28.1, 1e300, -0.0};
    for (double d : doubles) {
        pinger.far = d;
        const std::string printed = get("Pinger.far");
        EXPECT_EQ(run("expect Pinger.far == " + printed + "\n"), 0) << printed;
        pinger.far = std::nextafter(d, 1e308);
        EXPECT_EQ(run("expect Pinger.far == " + printed + "\n"), 3) << printed;
    }
}

TEST_F(DriverReach, ComparesNumbersTextsAndLabelsThatHoldNumbers) {
    struct Case {
        const char* label;  // the text of UI/Score
        const char* line;
        int code;
    };
    // When both sides read as numbers they compare as numbers, so a label of "34" equals 34.0.
    // Otherwise equality compares text, and an ordering fails with 3. An empty label is not taken
    // as 0: "" < 1 fails. The rows on Pinger.speed do not depend on the label.
    const Case cases[] = {
        {"34", "expect @UI/Score.text > 9", 0},  // as text "34" < "9"
        {"34", "expect @UI/Score.text < 100", 0},
        {"34", "expect @UI/Score.text < 9", 3},
        {"34", "expect @UI/Score.text == 34.0", 0},
        {"34", "expect @UI/Score:Text.text >= 34", 0},
        {"34", "expect @UI/Score.text != 35", 0},
        {"GO", "expect @UI/Score.text == GO", 0},
        {"GO", "expect @UI/Score.text > 9", 3},  // ordering needs numbers
        {"1 2 3", "expect @UI/Score.text contains \"2 3\"", 0},
        {"", "expect @UI/Score.text < 1", 3},
        {"34", "expect Pinger.speed < 34.11377", 0},
        {"34", "expect Pinger.speed >= 34.11376", 0},
        {"34", "expect Pinger.speed > 34.11376", 3},
        {"34", "expect Pinger.speed == 34.1138", 3},  // six digits are not the value
    };
    auto* label = h.scene().find("UI/Score")->getComponent<eng::Text>();
    for (const Case& c : cases) {
        label->setText(c.label);
        std::string said;
        EXPECT_EQ(run(std::string(c.line) + "\n", &said), c.code) << c.line << "\n" << said;
    }
}

TEST_F(DriverReach, UntilWaitsForAPendingCallToRun) {
    croc().getComponent<Pinger>()->invoke("Ping", 0.1f);
    // `until` must stop on the first frame that makes it true, not use up its limit of 10. The
    // bounds fit a frame of about 1/60 s: 0.1 s is six such frames, and a seventh is allowed for
    // rounding in the summed time.
    EXPECT_EQ(run("expect @Rig/Croc:Pinger.isInvoking(Ping) == true\n"
                  "until @Rig/Croc:Pinger.isInvoking(Ping) == false within 10\n"
                  "expect Engine.frameCount >= 6\n"
                  "expect Engine.frameCount <= 7\n"),
              0);
}

TEST_F(DriverReach, AStopRequestEndsTheScriptAfterThatFrame) {
    std::ostringstream out, err;
    lily::app::ScriptRunner runner(h.engine, out, err);
    int frames = 0;
    runner.stepFrame = [&] {
        h.frames(1);
        ++frames;
    };
    // The count rises inside `stepFrame`, so the request first reads true once the third frame is
    // complete.
    runner.stopRequested = [&] { return frames >= 3; };
    // One script for each command that waits: `frames`, `seconds` and `until`. All of them ask for
    // far more than three frames, so reaching their own end would show in the count.
    for (const char* script : {"frames 100\nexpect Engine.frameCount == 0\n", "seconds 10\n",
                               "until Engine.frameCount == 1000 within 2000\n"}) {
        // Reset for each script because the runner and its hooks are shared; a count left at 3
        // would request a stop from the outset.
        frames = 0;
        std::istringstream in(script);
        lily::app::ScriptResult r = runner.run(in, "test");
        EXPECT_TRUE(r.stopped) << script;
        EXPECT_EQ(r.exitCode, 0) << script;  // the expectation after the stop never ran
        EXPECT_EQ(frames, 3) << script;
    }
}

}  // namespace
