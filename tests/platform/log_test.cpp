/*
 * Checks logging through both outputs: a sink callback and a file. Each test changes the
 * process-wide log level and output, logs through the macros, then detaches the output and puts
 * the level back to Info before it reads the result. Without that, later tests would inherit a
 * sink pointing at a dead local string, or an Error level.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/log.h"
#include "support/temp_dir.h"

namespace {

void capture(eng::LogLevel, const char* line, void* user) {
    static_cast<std::string*>(user)->append(line).append("\n");
}

TEST(Log, CountsWarningsAndErrorsAndFormatsTheLine) {
    std::string seen;
    eng::resetLogCounts();
    eng::setLogSink(capture, &seen);
    // At level Error the warning must still be counted and reach the sink.
    eng::setLogLevel(eng::LogLevel::Error);
    LOG_WARN("routine \"%s\" is not registered", "Nope");
    LOG_ERROR("disk full");
    LOG_INFO("quiet");
    eng::setLogSink(nullptr, nullptr);
    eng::setLogLevel(eng::LogLevel::Info);
    EXPECT_EQ(eng::logCounts().warnings, 1u);
    EXPECT_EQ(eng::logCounts().errors, 1u);
    EXPECT_NE(seen.find("lilyhop warning: routine \"Nope\" is not registered"), std::string::npos);
    EXPECT_NE(seen.find("lilyhop error: disk full"), std::string::npos);
}

}  // namespace

namespace {

std::size_t sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

}  // namespace

// The log file takes every line shown, with its time, and never grows past its bound: the older
// lines move to "<file>.1".
TEST(LogFile, KeepsEveryLineAndStaysSmall) {
    lily::testing::TempDir tmp("lilyhop-logfile");
    ASSERT_FALSE(tmp.path().empty());
    const std::string dir = tmp.str();
    const std::string file = dir + "/state/lilyhop/lilyhop.log";
    eng::setLogLevel(eng::LogLevel::Error);
    // The state/lilyhop folders do not exist yet, so opening the file has to create them.
    ASSERT_TRUE(eng::setLogFile(file.c_str(), 1000));
    for (int i = 0; i < 40; ++i) LOG_ERROR("line %d of the log file test", i);
    LOG_INFO("below the level: not written");
    eng::setLogFile("", 0);
    eng::setLogLevel(eng::LogLevel::Info);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("lilyhop error: line 39 of the log file test"), std::string::npos) << text;
    EXPECT_EQ(text.find("below the level"), std::string::npos);
    // Forty lines of over 30 characters pass 1000 bytes, which forces the move to ".1".
    EXPECT_LE(sizeOf(file), 1000u);
    EXPECT_GT(sizeOf(file + ".1"), 0u);
    EXPECT_LE(sizeOf(file + ".1"), 1000u);
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/state/lilyhop").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
