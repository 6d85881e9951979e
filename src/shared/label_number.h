// Counters live as the texts of their labels: read a label as a decimal integer and write a
// number back, without allocating (the label's text has room reserved). A leading "+" is taken,
// as the save store takes it.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/ui.h"

namespace lily {

// A label's text as a decimal integer of type Int; nothing when it is not one or does not fit.
template <class Int>
std::optional<Int> readLabelNumber(std::string_view s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-')
            return std::nullopt;
    }
    Int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

template <class Int>
std::optional<Int> readLabelNumber(const eng::Text& label) {
    return readLabelNumber<Int>(std::string_view(label.text));
}

// The label as the 32-bit signed integer the currency totals and the score are.
inline std::optional<std::int32_t> readLabelInt(const eng::Text& label) {
    return readLabelNumber<std::int32_t>(label);
}

inline void writeLabelInt(eng::Text& label, std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    label.setText(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

}  // namespace lily
