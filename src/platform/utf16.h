// Conversions between the UTF-8 the interface shows and the 16-bit code units the save store
// keeps. Both directions are lossless for valid text and never fail: what cannot be converted
// becomes U+FFFD, so a damaged label or a hand-edited entry can never crash a load.
#pragma once

#include <cstddef>      // Required for: std::size_t
#include <cstdint>      // Required for: std::uint32_t
#include <string>       // Required for: std::string, std::u16string
#include <string_view>  // Required for: std::string_view, std::u16string_view

namespace eng {

// The one UTF-8 decoder of the program: the code point that begins at `i`, with `i` moved past
// it. Each maximal ill-formed subsequence (a stray continuation byte, a cut-off sequence, an
// overlong form, an encoded surrogate, anything above U+10FFFF) gives one U+FFFD. `i` must be
// below `s.size()`.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i);

// UTF-8 to UTF-16. Each maximal ill-formed subsequence (a stray continuation byte, a cut-off
// sequence, an overlong form, an encoded surrogate, anything above U+10FFFF) becomes one U+FFFD.
std::u16string toUtf16(std::string_view utf8);

// UTF-16 to UTF-8. A lone surrogate half (valid in the store, not in UTF-8) becomes U+FFFD.
std::string toUtf8(std::u16string_view utf16);

}  // namespace eng
