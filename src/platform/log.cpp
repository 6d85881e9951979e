#include "platform/log.h"

#include <cstdio>  // Required for: vsnprintf(), fputs()

namespace eng {
namespace {

LogLevel gLevel = LogLevel::Info;
LogCounts gCounts;
LogSink gSink = nullptr;
void* gSinkUser = nullptr;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void vlogf(LogLevel level, const char* fmt, va_list args) {
    if (level == LogLevel::Warning)
        ++gCounts.warnings;
    if (level == LogLevel::Error)
        ++gCounts.errors;
    if (level < gLevel && gSink == nullptr)
        return;
    char line[1024];
    int n = std::snprintf(line, sizeof line, "lilyhop %s: ", levelName(level));
    if (n < 0)
        n = 0;
    std::vsnprintf(line + n, sizeof line - static_cast<std::size_t>(n), fmt, args);
    if (gSink != nullptr)
        gSink(level, line, gSinkUser);
    if (level >= gLevel) {
        std::fputs(line, stderr);
        std::fputc('\n', stderr);
    }
}

void logf(LogLevel level, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vlogf(level, fmt, args);
    va_end(args);
}

LogCounts logCounts() {
    return gCounts;
}
void resetLogCounts() {
    gCounts = {};
}
void setLogLevel(LogLevel level) {
    gLevel = level;
}
void setLogSink(LogSink sink, void* user) {
    gSink = sink;
    gSinkUser = user;
}

}  // namespace eng
