/*
 * Reads the machine's device and processor names from two Linux system files and brings both to
 * one form. The two readers pass their raw text through cleanDeviceModel(), which trims, filters
 * and then cuts. A file that won't open or holds no such name gives an empty string.
 */
#include "platform/device_info.h"

#include <algorithm>  // Required for: std::min
#include <fstream>

#include "platform/log.h"

namespace eng {

std::string cleanDeviceModel(std::string_view raw, bool& changed) {
    changed = false;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!raw.empty() && blank(raw.front())) raw.remove_prefix(1);
    while (!raw.empty() && blank(raw.back())) raw.remove_suffix(1);
    std::string out;
    out.reserve(std::min(raw.size(), kMaxDeviceModelBytes));
    for (char ch : raw) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            changed = true;
            continue;
        }
        out.push_back(ch);
    }
    // The limit applies after the filter, so dropped control bytes don't count. The size test also
    // keeps out[cut] in range: with a two-byte character at bytes 127 and 128, cut backs up to 127
    // and the whole character goes.
    if (out.size() > kMaxDeviceModelBytes) {
        std::size_t cut = kMaxDeviceModelBytes;
        // Not in the middle of a UTF-8 sequence: back up over its continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
        changed = true;
    }
    return out;
}

std::string systemDeviceModel(const std::filesystem::path& sysRoot) {
    std::ifstream in(sysRoot / "class/dmi/id/product_name", std::ios::binary);
    if (!in)
        return {};
    // Room beyond the limit lets an overlong name arrive overlong, so the cut is noticed and
    // logged.
    std::string raw(kMaxDeviceModelBytes * 4, '\0');
    in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
    raw.resize(static_cast<std::size_t>(in.gcount()));
    bool changed = false;
    std::string model = cleanDeviceModel(raw, changed);
    if (changed)
        LOG_INFO("device model: odd characters or excess length dropped from the DMI name");
    return model;
}

std::string processorModel() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        // rfind from position 0 is a prefix test; the first matching line decides.
        if (line.rfind("model name", 0) != 0)
            continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            return {};
        bool changed = false;
        return cleanDeviceModel(std::string_view(line).substr(colon + 1), changed);
    }
    return {};
}

}  // namespace eng
