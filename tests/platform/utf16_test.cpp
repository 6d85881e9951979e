/*
 * Checks the conversions between UTF-8 and UTF-16 against tables of literal pairs. Valid text is
 * compared in both directions, malformed text only in the direction that has to replace something,
 * because U+FFFD cannot be turned back into the bytes or units it stood in for. Each row's label
 * is printed when its comparison fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/utf16.h"

namespace {

struct Utf8Case {
    const char* what;
    // Strings with a stored length, not pointers: the NUL row holds three characters, and a C
    // string would end after the first.
    std::string utf8;
    std::u16string utf16;
};

// Valid text goes both ways unchanged.
TEST(Utf16, ValidTextRoundTrips) {
    const Utf8Case cases[] = {
        {"empty", "", u""},
        {"ascii digits of a label", "1250", u"1250"},
        {"two-byte", "O'R\xC3\xA9rir", u"O'R\u00E9rir"},
        {"three-byte Chinese", "\xE9\x9D\x92\xE8\x9B\x99", u"\u9752\u86D9"},
        {"four-byte frog emoji", "\xF0\x9F\x90\xB8", u"\U0001F438"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eng::toUtf16(c.utf8), c.utf16) << c.what;
        EXPECT_EQ(eng::toUtf8(c.utf16), c.utf8) << c.what;
    }
}

// Bad UTF-8 never crashes and each ill-formed piece becomes one U+FFFD.
TEST(Utf16, InvalidUtf8BecomesReplacement) {
    // E9 9D is a valid start of a sequence, so it gives one mark; 80 may not follow E0, so E0 80
    // AF gives three.
    const Utf8Case cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"cut-off three-byte at end", "a\xE9\x9D", u"a\uFFFD"},
        {"cut-off then ascii", "\xE9\x9Dz", u"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead bytes", "\xFF\xFE", u"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::toUtf16(c.utf8), c.utf16) << c.what;
}

// Each unpaired unit gives its own EF BF BD, so a reversed pair yields six bytes.
TEST(Utf16, LoneSurrogatesBecomeReplacementInUtf8) {
    const struct {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"lone high", std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
        {"lone low", std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},
        {"reversed pair", {char16_t(0xDC00), char16_t(0xD800)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"high at end after ascii", {u'x', char16_t(0xDBFF)}, "x\xEF\xBF\xBD"},
        {"scrambled unit range", {char16_t(0x80), char16_t(0xFF)}, "\xC2\x80\xC3\xBF"},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::toUtf8(c.utf16), c.utf8) << c.what;
}

}  // namespace
