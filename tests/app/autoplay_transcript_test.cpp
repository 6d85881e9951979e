// Seeded autoplays of the real executable print the same transcript, line for line: two runs on
// fresh save folders, and a session after a save and reload against one without it.
//
// How the save and reload is compared. A later session cannot be compared with the
// uninterrupted earlier one: it starts from the menu with a fresh engine and what was stored, so
// it plays differently, as it should. What a save and reload must not change is the state the game
// plays from. So each path plays a first session, quits (which saves), and plays a second one on
// the same folder and seed; the interrupted path also starts and quits once in between (a load
// and a full save, nothing played). The store after that extra session must read exactly as
// before it, and the second session must print the same transcript, and leave the same store, as
// on the path without it. Anything that a load loses or a save corrupts shows as a difference.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace {

constexpr int kSeed = 1;                  // a seed whose sessions die and restart
constexpr const char* kSkill = "novice";  // who dies now and then, so the prompt is played
constexpr const char* kSeconds = "400";   // game seconds a session plays

// What one process printed, and how it ended.
struct Output {
    int code = -1;
    std::string output;  // stdout and stderr, without the line naming the save folder
};

Output run(const std::string& args) {
    std::string cmd = std::string(LILYHOP_BINARY) + " " + args + " 2>&1";
    Output r;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr)
        return r;
    std::array<char, 512> buf{};
    std::string all;
    while (std::fgets(buf.data(), buf.size(), p) != nullptr) all += buf.data();
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("save store: /") == std::string::npos)
            r.output += line + "\n";
    }
    return r;
}

using lily::testing::TempDir;

Output autoplay(const TempDir& dir) {
    return run("--headless --autoplay --autoplay-skill " + std::string(kSkill) + " --seed " +
               std::to_string(kSeed) + " --seconds " + kSeconds + " --data-dir " + dir.str());
}

Output dump(const TempDir& dir) {
    return run("--dump-save --data-dir " + dir.str());
}

TEST(AutoplayTranscript, TwoRunsOfASeedPrintTheSameTranscript) {
    TempDir a("lilyhop-transcript");
    TempDir b("lilyhop-transcript");
    ASSERT_FALSE(a.path().empty() || b.path().empty());
    Output first;
    Output second;
    std::thread other([&] { second = autoplay(b); });
    first = autoplay(a);
    other.join();
    ASSERT_EQ(first.code, 0) << first.output;
    // The transcript goes through deaths, the prompt and a restart, not only hops.
    EXPECT_NE(first.output.find("then restart"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("autoplay: "), std::string::npos) << first.output;
    EXPECT_EQ(first.output, second.output);
}

TEST(AutoplayTranscript, ASaveAndReloadChangesNothingTheNextSessionPlays) {
    struct Path {
        Output firstSession;
        Output storeAfterFirst;
        Output reload;  // the interrupted path only
        Output storeAfterReload;
        Output secondSession;
        Output storeAtEnd;
    };
    TempDir plainDir("lilyhop-transcript");
    TempDir reloadDir("lilyhop-transcript");
    ASSERT_FALSE(plainDir.path().empty() || reloadDir.path().empty());
    const std::string script = reloadDir.file("start_and_quit.lhs");
    std::ofstream(script) << "frames 1\nquit\n";

    Path plain;
    Path reloaded;
    auto play = [](const TempDir& dir, Path& p, const std::string* reloadScript) {
        p.firstSession = autoplay(dir);
        p.storeAfterFirst = dump(dir);
        if (reloadScript != nullptr) {
            p.reload = run("--headless --seed " + std::to_string(kSeed) + " --data-dir " +
                           dir.str() + " --script " + *reloadScript);
            p.storeAfterReload = dump(dir);
        }
        p.secondSession = autoplay(dir);
        p.storeAtEnd = dump(dir);
    };
    std::thread other([&] { play(plainDir, plain, nullptr); });
    play(reloadDir, reloaded, &script);
    other.join();

    ASSERT_EQ(plain.firstSession.code, 0) << plain.firstSession.output;
    ASSERT_EQ(reloaded.reload.code, 0) << reloaded.reload.output;
    ASSERT_EQ(plain.storeAfterFirst.code, 0) << plain.storeAfterFirst.output;
    // The first session stored progress worth carrying: flies and gems it earned.
    EXPECT_NE(plain.storeAfterFirst.output.find("TotalFliesText = "), std::string::npos);
    EXPECT_EQ(plain.storeAfterFirst.output.find("TotalFliesText = 0\n"), std::string::npos)
        << plain.storeAfterFirst.output;

    EXPECT_EQ(reloaded.firstSession.output, plain.firstSession.output);
    EXPECT_EQ(reloaded.storeAfterFirst.output, plain.storeAfterFirst.output);
    EXPECT_EQ(reloaded.storeAfterReload.output, reloaded.storeAfterFirst.output)
        << "a load followed by a full save changed the store";
    EXPECT_EQ(reloaded.secondSession.output, plain.secondSession.output);
    EXPECT_EQ(reloaded.storeAtEnd.output, plain.storeAtEnd.output);
    // The second session played from the stored progress: had the load read nothing, it would
    // have been a first start again, the same as the first session.
    EXPECT_NE(plain.secondSession.output, plain.firstSession.output);
}

}  // namespace
