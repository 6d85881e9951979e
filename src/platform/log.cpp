#include "platform/log.h"

#include <sys/stat.h>  // Required for: mkdir()

#include <cerrno>   // Required for: errno
#include <cstdio>   // Required for: vsnprintf(), fputs(), fopen(), rename()
#include <cstdlib>  // Required for: getenv()
#include <cstring>  // Required for: strerror(), strncpy()
#include <ctime>    // Required for: time(), localtime_r(), strftime()

namespace eng {
namespace {

LogLevel gLevel = LogLevel::Info;
LogCounts gCounts;
LogSink gSink = nullptr;
void* gSinkUser = nullptr;

// The log file: its name, the open stream, how large it may grow and how large it is.
char gFileName[4096] = "";
// Null means no file is in use, and writeFileLine then does nothing.
std::FILE* gFile = nullptr;
std::size_t gFileMax = 0;
// Counted up with each line written, so the limit check needs no file system call.
std::size_t gFileSize = 0;

void closeFile() {
    if (gFile != nullptr)
        std::fclose(gFile);
    gFile = nullptr;
    gFileSize = 0;
}

bool openFile() {
    gFile = std::fopen(gFileName, "ae");
    if (gFile == nullptr)
        return false;
    // The position right after opening for append is not the end on every C library, so seek
    // before asking for the size.
    std::fseek(gFile, 0, SEEK_END);
    const long at = std::ftell(gFile);
    gFileSize = at > 0 ? static_cast<std::size_t>(at) : 0;
    return true;
}

// Keeps only the newest `keep` bytes of `path`, from the start of a line: an old log far past
// the bound (an older game's, or one grown by hand) is not kept whole. A file that cannot be
// cut goes, rather than break the bound.
void keepTail(const char* path, std::size_t keep) {
    std::FILE* in = std::fopen(path, "re");
    if (in == nullptr)
        return;
    std::fseek(in, 0, SEEK_END);
    const long size = std::ftell(in);
    if (size >= 0 && static_cast<std::size_t>(size) <= keep) {
        std::fclose(in);
        return;
    }
    std::fseek(in, size - static_cast<long>(keep), SEEK_SET);
    // The line cut in two is left out.
    for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) {
    }
    char tmp[sizeof gFileName + 8];
    std::snprintf(tmp, sizeof tmp, "%s.tmp", path);
    std::FILE* out = std::fopen(tmp, "we");
    bool ok = out != nullptr;
    char buf[8192];
    for (std::size_t n = 0; ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
        ok = std::fwrite(buf, 1, n, out) == n;
    std::fclose(in);
    if (out != nullptr)
        ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(tmp, path) != 0) {
        std::remove(tmp);
        std::remove(path);
    }
}

// The log and its older half stay below the bound together: the file may grow to half of it,
// then moves to "<file>.1" (cut to that half when it came in larger) and a new file begins.
void rotateFile() {
    closeFile();
    char old[sizeof gFileName + 2];
    std::snprintf(old, sizeof old, "%s.1", gFileName);
    std::rename(gFileName, old);
    keepTail(old, gFileMax / 2);
    openFile();
}

void writeFileLine(const char* line) {
    if (gFile == nullptr)
        return;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::size_t stampLen = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    const std::size_t lineLen = std::strlen(line) + 1;
    if (gFileSize > 0 && gFileSize + stampLen + lineLen > gFileMax / 2)
        rotateFile();
    if (gFile == nullptr)
        return;
    std::fputs(stamp, gFile);
    std::fputs(line, gFile);
    std::fputc('\n', gFile);
    std::fflush(gFile);
    gFileSize += stampLen + lineLen;
}

// Makes every missing folder above `file`, 0700.
void makeParents(const char* file) {
    char path[sizeof gFileName];
    std::snprintf(path, sizeof path, "%s", file);
    // Starts past the first character so a leading slash never yields an empty path. Results of
    // mkdir are ignored: an existing folder is normal and keeps its mode, and a real failure shows
    // when the file is opened.
    for (char* p = path + 1; *p != '\0'; ++p) {
        if (*p != '/')
            continue;
        *p = '\0';
        ::mkdir(path, 0700);
        *p = '/';
    }
}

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

// Counting comes before the level filter, so dropped warnings and errors still count. A sink also
// gets messages below the level, while stderr and the file do not.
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
    // Appends after the prefix: "lilyhop warning: " takes 17 bytes, leaving 1007 for the text and
    // its terminator.
    std::vsnprintf(line + n, sizeof line - static_cast<std::size_t>(n), fmt, args);
    if (gSink != nullptr)
        gSink(level, line, gSinkUser);
    if (level >= gLevel) {
        std::fputs(line, stderr);
        std::fputc('\n', stderr);
        writeFileLine(line);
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
bool setLogFile(const char* file, std::size_t maxBytes) {
    closeFile();
    gFileName[0] = '\0';
    if (file == nullptr || file[0] == '\0')
        return true;
    if (std::strlen(file) >= sizeof gFileName - 2) {
        std::fprintf(stderr,
                     "lilyhop warning: the log file's name is too long; logging to stderr only\n");
        return false;
    }
    std::snprintf(gFileName, sizeof gFileName, "%s", file);
    gFileMax = maxBytes;
    makeParents(gFileName);
    if (!openFile()) {
        std::fprintf(stderr, "lilyhop warning: cannot write the log file %s: %s\n", gFileName,
                     std::strerror(errno));
        gFileName[0] = '\0';
        return false;
    }
    if (gFileSize >= gFileMax / 2)
        rotateFile();
    return true;
}

void defaultLogFile(char* out, std::size_t size) {
    if (size == 0)
        return;
    out[0] = '\0';
    const char* state = std::getenv("XDG_STATE_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (state != nullptr && state[0] == '/') {
        std::snprintf(out, size, "%s/lilyhop/lilyhop.log", state);
        return;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        std::snprintf(out, size, "%s/.local/state/lilyhop/lilyhop.log", home);
}

// The line passed to the sink lives in vlogf's stack buffer, so a sink that keeps it must copy it.
void setLogSink(LogSink sink, void* user) {
    gSink = sink;
    gSinkUser = user;
}

}  // namespace eng
