// Under a file-size limit (ulimit -f) the game is not killed at the write past it: the write
// fails, the log says the disk is full in those words, the game plays on in memory, and no line
// promises a later save that cannot come.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

using lily::testing::TempDir;

TEST(FileSizeLimit, IsADiskFullAndTheGamePlaysOnInMemory) {
    TempDir dir("lilyhop-fsize");
    ASSERT_FALSE(dir.path().empty());
    // A run that dies, so the full save and a new best both want to write.
    std::ofstream(dir.file("die.lhs"))
        << "seconds 1\nclick @UI/PrivacyPage/Card/Accept\nseconds 1\n"
        << "click @UI/SavedProgress/WelcomePage/Card/Close\n"
           "frames 1\n"
           "set SaveAndLoad.popupMessagesPlayed[0] true\n"
           "click @UI/Menu/Play\n"
           "frames 2\n"
           "click @UI/SkipIntro\n"
           "until Procedural_Manager.moveEnviro == true within 1500\n"
           "lane 0\n"
           "until @UI/DeathPrompt.alpha == 1 within 900\n";
    // dash's ulimit counts 512-byte blocks: 12 KB, less than a store needs.
    const std::string cmd = "sh -c 'ulimit -f 24; exec " + std::string(LILYHOP_BINARY) +
                            " --headless --time-url http://127.0.0.1:1/ --data-dir " +
                            dir.file("data") + " --script " + dir.file("die.lhs") + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 512> buf{};
    std::string out;
    while (std::fgets(buf.data(), buf.size(), p) != nullptr) out += buf.data();
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << "killed: " << status << "\n" << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("failed: disk full"), std::string::npos) << out;
    EXPECT_NE(out.find("died=true"), std::string::npos) << "the run was played" << out;
    if (out.find("nothing of this session will be saved") != std::string::npos) {
        EXPECT_EQ(out.find("written at the next one"), std::string::npos) << out;
    }
}

}  // namespace
