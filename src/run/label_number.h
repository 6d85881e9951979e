// Counters live as the texts of their labels: read a label as a decimal integer and write a
// number back, without allocating (the label's text has room reserved).
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/ui.h"

namespace lily {

// The label's text as a 32-bit signed decimal integer; nothing when it is not one.
inline std::optional<std::int32_t> readLabelInt(const eng::Text& label) {
    std::int32_t v = 0;
    const char* b = label.text.data();
    const char* e = b + label.text.size();
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e || b == e) return std::nullopt;
    return v;
}

inline void writeLabelInt(eng::Text& label, std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    label.setText(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

}  // namespace lily
