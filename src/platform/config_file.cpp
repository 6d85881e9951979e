#include "platform/config_file.h"

#include <pwd.h>       // Required for: getpwuid_r()
#include <sys/stat.h>  // Required for: mkdir()
#include <unistd.h>    // Required for: write(), close(), unlink()

#include <cerrno>        // Required for: errno
#include <charconv>      // Required for: std::from_chars
#include <cstdio>        // Required for: rename()
#include <cstdlib>       // Required for: std::getenv(), mkstemp()
#include <cstring>       // Required for: std::strerror()
#include <fstream>       // Required for: std::ifstream, std::ofstream
#include <sstream>       // Required for: std::ostringstream
#include <system_error>  // Required for: std::error_code

#include "platform/log.h"

namespace eng {
namespace {

// The files are a handful of lines; a larger one is not ours.
constexpr std::uintmax_t kMaxFileBytes = 16384;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

const std::string* ConfigValues::get(std::string_view name) const {
    for (const auto& [n, v] : lines_) {
        if (n == name)
            return &v;
    }
    return nullptr;
}

void ConfigValues::set(std::string_view name, std::string_view value) {
    for (auto& [n, v] : lines_) {
        if (n == name) {
            v = value;
            return;
        }
    }
    lines_.emplace_back(std::string(name), std::string(value));
}

std::filesystem::path homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::filesystem::path defaultConfigDir() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (config != nullptr && config[0] == '/')
        return std::filesystem::path(config) / "lilyhop";
    const std::filesystem::path home = homeFolder();
    return home.empty() ? home : home / ".config" / "lilyhop";
}

ConfigRead readConfigFile(const std::filesystem::path& file, const char* what, int newestVersion,
                          ConfigValues& out) {
    out.clear();
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec))
        return ConfigRead::Missing;
    auto refuse = [&](const std::string& why) {
        LOG_WARN("%s %s: %s; the defaults are used", what, file.c_str(), why.c_str());
        out.clear();
        return ConfigRead::Refused;
    };
    if (!std::filesystem::is_regular_file(file, ec))
        return refuse("not a file");
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes)
        return refuse("too large to be ours");
    std::ifstream in(file);
    if (!in)
        return refuse("cannot be read");
    int version = -1;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view l = trim(line);
        if (l.empty() || l.front() == '#')
            continue;
        const auto eq = l.find('=');
        if (eq == std::string_view::npos)
            return refuse("a line without \"=\"");
        const std::string_view name = trim(l.substr(0, eq));
        const std::string_view value = trim(l.substr(eq + 1));
        if (name.empty())
            return refuse("a line without a name");
        if (name == "version") {
            const char* end = value.data() + value.size();
            const auto r = std::from_chars(value.data(), end, version);
            if (value.empty() || r.ec != std::errc() || r.ptr != end)
                return refuse("version is not a number");
            continue;
        }
        if (out.get(name) != nullptr)
            return refuse(std::string(name) + " is given twice");
        out.set(name, value);
    }
    if (in.bad())
        return refuse("cannot be read");
    if (version < 1)
        return refuse("no version");
    if (version > newestVersion)
        return refuse("written by a newer version of the game");
    return ConfigRead::Read;
}

bool writeConfigFile(const std::filesystem::path& file, const char* what, std::string_view header,
                     int version, const ConfigValues& values) {
    if (file.empty())
        return false;
    std::ostringstream text;
    text << "# " << header << "\nversion=" << version << "\n";
    for (const auto& [name, value] : values.lines()) {
        // A name or value that would read back as another line is not written at all.
        if (name.find_first_of("=\n\r#") != std::string::npos ||
            value.find_first_of("\n\r") != std::string::npos) {
            LOG_ERROR("%s %s: the value of %s cannot be written", what, file.c_str(), name.c_str());
            return false;
        }
        text << name << "=" << value << "\n";
    }
    std::filesystem::path partial;
    for (const auto& part : file.parent_path()) {
        partial /= part;
        ::mkdir(partial.c_str(), 0700);
    }
    // The new text goes to a file made for it alone in the same folder (mkstemp creates it
    // exclusively, 0600), so nothing already there, a link planted as "window.ini.new" or a
    // stale file, is followed or overwritten; one rename then puts it in place.
    std::string temp = file.string() + ".new-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        LOG_WARN("%s %s: cannot be written: %s", what, file.c_str(), std::strerror(errno));
        return false;
    }
    const std::string body = text.str();
    bool written = true;
    for (std::size_t done = 0; written && done < body.size();) {
        const ssize_t n = ::write(fd, body.data() + done, body.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<std::size_t>(n);
    }
    const int err = errno;
    if (::close(fd) != 0)
        written = false;
    if (!written) {
        LOG_WARN("%s %s: cannot be written: %s", what, file.c_str(), std::strerror(err));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        LOG_WARN("%s %s: cannot be written: %s", what, file.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
