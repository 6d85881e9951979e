#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"

namespace {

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
    eng::setLogSink(nullptr, nullptr);
    eng::setLogLevel(eng::LogLevel::Info);
    EXPECT_EQ(eng::logCounts().warnings, 1u);
    EXPECT_EQ(eng::logCounts().errors, 1u);
    EXPECT_NE(seen.find("lilyhop warning: routine \"Nope\" is not registered"), std::string::npos);
    EXPECT_NE(seen.find("lilyhop error: disk full"), std::string::npos);
}

}  // namespace
