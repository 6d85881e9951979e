// The automation driver against the real executable: bad scripts stop with the line number and
// exit 2; failed expectations exit 3 and print what was seen.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct RunResult {
    int code;
    std::string output;
};

RunResult runScript(const std::string& script, const std::string& extra = "") {
    // One file per script and process: ctest runs these tests in parallel.
    static int serial = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = ::testing::TempDir() + "lilyhop_" + info->name() + "_" +
                       std::to_string(getpid()) + "_" + std::to_string(serial++) + ".lhs";
    std::ofstream(path) << script;
    std::string cmd = std::string(LILYHOP_BINARY) + " --headless --seed 3 --data-dir " +
                      ::testing::TempDir() + "lilyhop-data " + extra + " --script " + path +
                      " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf{};
    while (p != nullptr && std::fgets(buf.data(), buf.size(), p) != nullptr) out += buf.data();
    int status = p != nullptr ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(AutomationDriver, BadInputStopsWithTheLineNumber) {
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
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
    for (const Case& c : cases) {
        RunResult r = runScript(c.script);
        EXPECT_EQ(r.code, c.code) << c.script << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.script << r.output;
    }
}

TEST(AutomationDriver, ReadsWritesAndCompares) {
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

TEST(AutomationDriver, HeadlessRunsAreDeterministicForASeed) {
    const char* script =
        "set Procedural_Manager.moveEnviro true\nframes 900\nget VurazAttack.speed\n";
    RunResult a = runScript(script);
    RunResult b = runScript(script);
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.output, b.output);
}

TEST(CommandLine, HelpVersionAndUnknownFlags) {
    struct Case {
        const char* args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"--help", 0, "--headless"},
        {"--version", 0, "lilyhop "},
        {"--no-such-flag", 2, "--no-such-flag"},
        {"--headless --frames 600", 0, "frames="},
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
        {"--headless --script /", 2, "is a folder, not a script"},
        {"--headless --data-dir ''", 2, "an empty folder name"},
        {"--headless --size 0x720", 2, "a size is WIDTHxHEIGHT"},
        {"--headless --size 1280x100000", 2, "a size is WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        std::string cmd = std::string(LILYHOP_BINARY) + " " + c.args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        std::array<char, 512> buf{};
        while (std::fgets(buf.data(), buf.size(), p) != nullptr) out += buf.data();
        int status = pclose(p);
        EXPECT_EQ(WEXITSTATUS(status), c.code) << c.args << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << out;
    }
}

}  // namespace
