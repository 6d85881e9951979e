/*
 * Keeps the named floats in a small vector searched from front to back, and moves them between
 * memory and a text file. Lines read by `open` end in the same `setFloat` that callers use, so
 * loaded and set values obey the same rules. `dirty_` links the two halves: changes raise it,
 * `open` and a successful `flush` lower it, and `flush` does nothing while it is down.
 */
#include "platform/preferences.h"

#include <charconv>  // Required for: std::from_chars, std::to_chars (locale-free numbers)
#include <cmath>     // Required for: std::isfinite
#include <fstream>
#include <system_error>

#include "platform/log.h"

namespace eng {

namespace {

// Refuses the bytes that would break a `name=value` line: the separator, spaces and control
// characters, line ends among them. The unsigned cast keeps bytes from 0x80 up, as in UTF-8, from
// comparing as negative and being refused.
bool validName(std::string_view name) {
    if (name.empty() || name.size() > Preferences::kMaxNameBytes)
        return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == '=' || u == 0x7f)
            return false;
    }
    return true;
}

}  // namespace

float Preferences::getFloat(std::string_view name, float fallback) const {
    for (const auto& [n, v] : values_) {
        if (n == name)
            return v;
    }
    return fallback;
}

bool Preferences::hasKey(std::string_view name) const {
    for (const auto& entry : values_) {
        if (entry.first == name)
            return true;
    }
    return false;
}

void Preferences::setFloat(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        LOG_WARN("preferences: %.*s: a value that is not a finite number is not stored",
                 static_cast<int>(name.size()), name.data());
        return;
    }
    if (!validName(name)) {
        LOG_WARN("preferences: \"%.*s\" is not a name a preference can have",
                 static_cast<int>(std::min<std::size_t>(name.size(), kMaxNameBytes)), name.data());
        return;
    }
    for (auto& [n, v] : values_) {
        if (n == name) {
            dirty_ = dirty_ || v != value;
            v = value;
            return;
        }
    }
    // Checked only after the search, so a full store still takes new values for names it has.
    if (values_.size() >= kMaxEntries) {
        LOG_WARN("preferences: already %zu names; %.*s is not stored", kMaxEntries,
                 static_cast<int>(name.size()), name.data());
        return;
    }
    values_.emplace_back(std::string(name), value);
    dirty_ = true;
}

void Preferences::deleteAll() {
    dirty_ = dirty_ || !values_.empty();
    values_.clear();
}

// Values held before the call are dropped, even unflushed ones.
void Preferences::open(const std::filesystem::path& file) {
    file_ = file;
    values_.clear();
    dirty_ = false;
    std::ifstream in(file);
    if (!in)
        return;  // nothing stored yet
    int ignored = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::size_t eq = line.find('=');
        float value = 0.0f;
        // Splits at the first '=': "val=0.5" gives eq = 3, the name "val" and the number text
        // "0.5".
        bool ok = eq != std::string::npos && validName(std::string_view(line).substr(0, eq));
        if (ok) {
            const char* begin = line.data() + eq + 1;
            const char* end = line.data() + line.size();
            const auto r = std::from_chars(begin, end, value);
            // `from_chars` stops at the first byte it can't use, so "0.5x" fails on `r.ptr`; it
            // also parses "inf" and "nan", hence the finite test.
            ok = begin != end && r.ec == std::errc() && r.ptr == end && std::isfinite(value);
        }
        if (!ok ||
            (!hasKey(std::string_view(line).substr(0, eq)) && values_.size() >= kMaxEntries)) {
            ++ignored;
            continue;
        }
        setFloat(std::string_view(line).substr(0, eq), value);
    }
    // `setFloat` raised the flag while loading, though memory only mirrors the file.
    dirty_ = false;
    if (ignored > 0)
        LOG_WARN("preferences: %d unreadable line(s) of %s ignored", ignored, file.c_str());
}

bool Preferences::flush() {
    if (file_.empty() || !dirty_)
        return true;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path temp = file_;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        for (const auto& [n, v] : values_) {
            char buf[32];
            // Shortest text that reads back as the same float.
            const auto r = std::to_chars(buf, buf + sizeof buf, v);
            out << n << '=' << std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)) << '\n';
        }
        // Pushes buffered bytes out first, so a failed write shows in the test below.
        out.flush();
        if (!out) {
            LOG_WARN("preferences: %s could not be written", temp.c_str());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The stream is closed by now. On failure `dirty_` stays up, so a later `flush` tries again.
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        LOG_WARN("preferences: %s could not be replaced: %s", file_.c_str(), ec.message().c_str());
        std::filesystem::remove(temp, ec);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace eng
