// Engine log: one line per message on stderr, with a level, and in a player's game also in a
// log file kept small. Nothing in the engine throws across
// the frame loop; failures are logged here and the caller gets data it can still use.
#pragma once

#include <cstdarg>  // Required for: va_list
#include <cstddef>  // Required for: size_t

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

// printf-style; never allocates (formats into a fixed buffer, long lines are cut).
void logf(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void vlogf(LogLevel level, const char* fmt, va_list args);

// Counts since start (or the last reset); tests and smoke runs check that a run logged no
// warnings or errors.
struct LogCounts {
    std::size_t warnings = 0;
    std::size_t errors = 0;
};
LogCounts logCounts();
void resetLogCounts();

// Messages below this level are dropped. Default Info; tests may raise it to keep output quiet.
void setLogLevel(LogLevel level);

// Every line from now on is also appended to `file` (its folders made 0700), with the time.
// The file and its older half `<file>.1` stay below `maxBytes` together: when a line would take
// the file past half of that, it is renamed to `<file>.1` (replacing the one before, and cut to
// its newest half when it was larger, as an old file found at the start may be) and a new one
// begun. False, after a line on stderr,
// when it cannot be opened; the log then goes to stderr only. An empty path closes the file.
bool setLogFile(const char* file, std::size_t maxBytes);

// `$XDG_STATE_HOME/lilyhop/lilyhop.log` when that variable holds an absolute path, else
// `$HOME/.local/state/lilyhop/lilyhop.log`; empty when neither is known. Written into `out`.
void defaultLogFile(char* out, std::size_t size);

// While set, every line is also handed to this sink (tests capture the log this way).
using LogSink = void (*)(LogLevel level, const char* line, void* user);
void setLogSink(LogSink sink, void* user);

}  // namespace eng

#define LOG_DEBUG(...) ::eng::logf(::eng::LogLevel::Debug, __VA_ARGS__)
#define LOG_INFO(...) ::eng::logf(::eng::LogLevel::Info, __VA_ARGS__)
#define LOG_WARN(...) ::eng::logf(::eng::LogLevel::Warning, __VA_ARGS__)
#define LOG_ERROR(...) ::eng::logf(::eng::LogLevel::Error, __VA_ARGS__)
