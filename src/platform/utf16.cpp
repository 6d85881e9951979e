/*
 * Converts text between UTF-8 and UTF-16, one code point at a time. Towards UTF-16, nextCodepoint
 * decodes and advances the index, and appendUtf16 encodes the result. Towards UTF-8, toUtf8 joins
 * surrogate pairs itself and hands whole code points to appendUtf8. The two append helpers check
 * nothing, so both directions replace faulty input before calling them.
 */
#include "platform/utf16.h"

#include <cstdint>  // Required for: std::uint8_t, std::uint32_t

namespace eng {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool isContinuation(std::uint8_t b) {
    return (b & 0xC0u) == 0x80u;
}

// Above U+FFFF the code point splits into two ten-bit halves: U+1F438 less 0x10000 is 0xF438,
// giving 0xD83D and 0xDC38.
void appendUtf16(std::u16string& out, std::uint32_t cp) {
    if (cp < 0x10000u) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000u;
        out.push_back(static_cast<char16_t>(0xD800u + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00u + (cp & 0x3FFu)));
    }
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80u) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800u) {
        out.push_back(static_cast<char>(0xC0u | (cp >> 6)));
        out.push_back(static_cast<char>(0x80u | (cp & 0x3Fu)));
    } else if (cp < 0x10000u) {
        out.push_back(static_cast<char>(0xE0u | (cp >> 12)));
        out.push_back(static_cast<char>(0x80u | ((cp >> 6) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | (cp & 0x3Fu)));
    } else {
        out.push_back(static_cast<char>(0xF0u | (cp >> 18)));
        out.push_back(static_cast<char>(0x80u | ((cp >> 12) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | ((cp >> 6) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | (cp & 0x3Fu)));
    }
}

}  // namespace

std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
    const std::size_t n = s.size();
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and fail
    // the range tests.
    const auto b0 = static_cast<std::uint8_t>(s[i]);
    if (b0 < 0x80u) {
        ++i;
        return b0;
    }
    // Length and the allowed range of the second byte; the narrowed ranges exclude overlong
    // forms (E0, F0), encoded surrogates (ED) and code points past U+10FFFF (F4).
    std::size_t len = 0;
    std::uint8_t lo = 0x80u, hi = 0xBFu;
    std::uint32_t cp = 0;
    if (b0 >= 0xC2u && b0 <= 0xDFu) {
        len = 2;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0u && b0 <= 0xEFu) {
        len = 3;
        cp = b0 & 0x0Fu;
        if (b0 == 0xE0u)
            lo = 0xA0u;
        if (b0 == 0xEDu)
            hi = 0x9Fu;
    } else if (b0 >= 0xF0u && b0 <= 0xF4u) {
        len = 4;
        cp = b0 & 0x07u;
        if (b0 == 0xF0u)
            lo = 0x90u;
        if (b0 == 0xF4u)
            hi = 0x8Fu;
    } else {
        ++i;  // C0, C1, F5..FF or a stray continuation byte
        return kReplacement;
    }
    // Starting at 1 counts the lead byte as consumed, so the index moves even on a fault and
    // toUtf16's loop ends. A byte that does not fit is left for the next call: E2 82 41 gives
    // U+FFFD, then "A".
    std::size_t k = 1;
    for (; k < len && i + k < n; ++k) {
        const auto b = static_cast<std::uint8_t>(s[i + k]);
        const bool ok = (k == 1) ? (b >= lo && b <= hi) : isContinuation(b);
        if (!ok)
            break;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += k;
    return k == len ? cp : kReplacement;  // the maximal valid prefix counts as one fault
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result: no byte yields more than one unit, and four-byte sequences
    // yield two.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) appendUtf16(out, nextCodepoint(utf8, i));
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    // Only a lower bound, since a single unit can take up to three bytes.
    out.reserve(utf16.size());
    const std::size_t n = utf16.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t u = utf16[i];
        if (u >= 0xD800u && u <= 0xDBFFu && i + 1 < n && utf16[i + 1] >= 0xDC00u &&
            utf16[i + 1] <= 0xDFFFu) {
            const std::uint32_t low = utf16[i + 1];
            appendUtf8(out, 0x10000u + ((u - 0xD800u) << 10) + (low - 0xDC00u));
            // The low half is already used; visited again, it would count as a lone surrogate and
            // add a U+FFFD.
            ++i;
        } else if (u >= 0xD800u && u <= 0xDFFFu) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace eng
