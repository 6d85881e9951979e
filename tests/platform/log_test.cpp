/*
 * Checks the logger through what it leaves behind: warning and error counts, lines handed to a
 * sink, and log files on disk. The logger's counts, sink, level and file outlast a single call, so
 * the tests set what they need, log through the macros, then put the level back. The file tests
 * work in a temporary directory and measure the log together with its ".1" companion against a
 * bound of 1000 bytes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/log.h"
#include "support/temp_dir.h"

namespace {

// The user pointer must be the std::string given to setLogSink, since the cast is unchecked.
void capture(eng::LogLevel, const char* line, void* user) {
    static_cast<std::string*>(user)->append(line).append("\n");
}

TEST(Log, CountsWarningsAndErrorsAndFormatsTheLine) {
    std::string seen;
    eng::resetLogCounts();
    eng::setLogSink(capture, &seen);
    eng::setLogLevel(eng::LogLevel::Error);
    LOG_WARN("routine \"%s\" is not registered", "Nope");
    LOG_ERROR("disk full");
    LOG_INFO("quiet");
    // Detached before the test returns, because the sink holds a pointer to the local string.
    eng::setLogSink(nullptr, nullptr);
    eng::setLogLevel(eng::LogLevel::Info);
    EXPECT_EQ(eng::logCounts().warnings, 1u);
    EXPECT_EQ(eng::logCounts().errors, 1u);
    // The warning is expected in the sink even though the level was Error.
    EXPECT_NE(seen.find("lilyhop warning: routine \"Nope\" is not registered"), std::string::npos);
    EXPECT_NE(seen.find("lilyhop error: disk full"), std::string::npos);
}

}  // namespace

namespace {

// A file that can't be examined counts as 0 bytes, so a missing ".1" adds nothing to a sum.
std::size_t sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

}  // namespace

// An old log found at the start, however large, leaves only its newest lines beside the new
// one: the two stay under the bound together.
TEST(LogFile, AnOversizedOldLogKeepsOnlyItsNewestHalf) {
    // The smaller case writes 602 bytes of numbered lines plus a 20-byte last line: under the
    // bound, but over half of it.
    for (std::size_t oldSize : {std::size_t{600}, std::size_t{100000}}) {
        SCOPED_TRACE(oldSize);
        lily::testing::TempDir tmp("lilyhop-logfile");
        ASSERT_FALSE(tmp.path().empty());
        const std::string file = tmp.str() + "/lilyhop.log";
        {
            std::ofstream old(file);
            for (std::size_t n = 0, i = 0; n < oldSize; ++i) {
                const std::string line = "old line " + std::to_string(i) + "\n";
                old << line;
                n += line.size();
            }
            old << "the newest old line\n";
        }
        eng::setLogLevel(eng::LogLevel::Error);
        ASSERT_TRUE(eng::setLogFile(file.c_str(), 1000));
        LOG_ERROR("a line of the new session");
        eng::setLogFile("", 0);
        eng::setLogLevel(eng::LogLevel::Info);
        EXPECT_LE(sizeOf(file) + sizeOf(file + ".1"), 1000u);
        std::ifstream in(file + ".1");
        const std::string older((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(older.find("the newest old line\n"), std::string::npos);
        // rfind from position 0 can match only at the very start, so a line cut in the middle
        // fails.
        EXPECT_EQ(older.rfind("old line ", 0), 0u)
            << "starts at a whole line: " << older.substr(0, 40);
    }
}

// The log file takes every line shown, with its time, and never grows past its bound: the older
// lines move to "<file>.1".
TEST(LogFile, KeepsEveryLineAndStaysSmall) {
    lily::testing::TempDir tmp("lilyhop-logfile");
    ASSERT_FALSE(tmp.path().empty());
    const std::string dir = tmp.str();
    const std::string file = dir + "/state/lilyhop/lilyhop.log";
    eng::setLogLevel(eng::LogLevel::Error);
    ASSERT_TRUE(eng::setLogFile(file.c_str(), 1000));
    // The messages with their prefixes come to about 1750 bytes even without the times, enough to
    // force a move to ".1".
    for (int i = 0; i < 40; ++i) LOG_ERROR("line %d of the log file test", i);
    LOG_INFO("below the level: not written");
    eng::setLogFile("", 0);
    eng::setLogLevel(eng::LogLevel::Info);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("lilyhop error: line 39 of the log file test"), std::string::npos) << text;
    EXPECT_EQ(text.find("below the level"), std::string::npos);
    EXPECT_GT(sizeOf(file + ".1"), 0u);
    EXPECT_LE(sizeOf(file) + sizeOf(file + ".1"), 1000u) << "the log and its older half";
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/state/lilyhop").c_str(), &st), 0);
    // The mask drops the file type bits, leaving owner-only access on a directory the test didn't
    // create itself.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
