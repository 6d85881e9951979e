/*
 * Pins the exact text forms in which save values are stored, by comparing the codec's results with
 * literal strings. Every kind of value is checked in both directions: writing must give one exact
 * text, and reading must give the value back. Text outside the form reads as an empty optional for
 * numbers, dates and dated scores, while a flag falls back to false. The tests share no state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "persist/save_codec.h"

namespace {

using namespace lily;

TEST(SaveCodec, Integers) {
    const struct {
        std::int64_t value;
        const char16_t* text;
    } written[] = {{0, u"0"},
                   {1250, u"1250"},
                   {-3, u"-3"},
                   {std::numeric_limits<std::int64_t>::max(), u"9223372036854775807"},
                   {std::numeric_limits<std::int64_t>::min(), u"-9223372036854775808"}};
    // The smallest 64-bit value has a magnitude one above the largest, so a writer that negates
    // first and then prints digits would overflow on the last case.
    for (const auto& c : written) EXPECT_EQ(encodeInteger(c.value), c.text) << c.value;

    // Reading takes the whole text or nothing: at most one sign, then decimal digits to the end.
    // So "12a" does not stop at 12, and spaces or grouping commas are refused.
    const struct {
        const char16_t* text;
        std::optional<std::int32_t> value;
    } read32[] = {
        {u"0", 0},
        {u"1250", 1250},
        {u"-1", -1},
        {u"+7", 7},
        {u"2147483647", 2147483647},
        {u"2147483648", std::nullopt},  // does not fit 32 bits
        {u"", std::nullopt},
        {u"12a", std::nullopt},
        {u" 5", std::nullopt},
        {u"1,000", std::nullopt},
        {u"-", std::nullopt},
        {u"+-1", std::nullopt},
        {u"\u0661", std::nullopt},  // an Arabic-Indic digit is not a decimal digit here
    };
    for (const auto& c : read32)
        EXPECT_EQ(decodeInt32(c.text), c.value) << std::u16string(c.text).size();
    EXPECT_EQ(decodeInt64(u"9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(decodeInt64(u"9223372036854775808"), std::nullopt);
}

TEST(SaveCodec, LabelTextIsTheShownTextExactly) {
    for (const char* shown : {"0", "1250", "\xE9\x9D\x92\xE8\x9B\x99", ""}) {
        EXPECT_EQ(decodeLabelText(encodeLabelText(shown)), shown);
    }
    EXPECT_EQ(encodeLabelText("1250"), u"1250");
}

// At most seven significant digits are written and trailing zeros are dropped, so 0.1f, stored as
// about 0.100000001, comes out as 0.1. 12345678 needs eight digits and is rounded. Negative zero
// loses its sign.
TEST(SaveCodec, FloatsAreWrittenWithAPointInTheGeneralForm) {
    const struct {
        float value;
        const char16_t* text;
    } cases[] = {
        {0.0f, u"0"},
        {-0.0f, u"0"},
        {37.5f, u"37.5"},
        {1.0f, u"1"},
        {10000.0f, u"10000"},
        {0.1f, u"0.1"},
        {-2.25f, u"-2.25"},
        {1234567.0f, u"1234567"},
        {12345678.0f, u"1.234568E+07"},  // past 7 digits the exponent form takes over
        {0.00001f, u"1E-05"},
    };
    for (const auto& c : cases) EXPECT_EQ(encodeFloat(c.value), c.text) << c.value;
}

// A single point or comma is the decimal mark, so a second one of either kind makes the text
// unreadable. Unlike the integer reader, this one accepts spaces around the number. 1e50 lies
// beyond the float range of about 3.4e38 and is refused, not turned into infinity.
TEST(SaveCodec, FloatsReadWithPointOrComma) {
    const struct {
        const char16_t* text;
        std::optional<float> value;
    } cases[] = {
        {u"37.5", 37.5f},
        {u"37,5", 37.5f},  // written on a device whose separator is ","
        {u"0", 0.0f},
        {u"1", 1.0f},
        {u"-2,25", -2.25f},
        {u"1.234568E+07", 12345680.0f},
        {u"1,234568E+07", 12345680.0f},
        {u" 4.5 ", 4.5f},
        {u"+3", 3.0f},
        {u"", std::nullopt},
        {u"abc", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"1,234.5", std::nullopt},  // grouping is never written; refuse rather than guess
        {u"inf", std::nullopt},
        {u"0x10", std::nullopt},
        {u"1e50", std::nullopt},
        {u"-", std::nullopt},
        {u"+-3", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = decodeFloat(c.text);
        ASSERT_EQ(got.has_value(), c.value.has_value()) << std::u16string(c.text).size();
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.value);
        }
    }
    EXPECT_TRUE(std::isnan(*decodeFloat(u"NaN")));
    EXPECT_EQ(*decodeFloat(u"-Infinity"), -std::numeric_limits<float>::infinity());
}

// A counter survives write then read, including values a "," device would have broken.
TEST(SaveCodec, FloatCountersRoundTrip) {
    for (float v : {0.0f, 1.0f, 37.5f, 999.25f, 10000.0f, 123456.7f, -5.5f, 1e-3f}) {
        const auto back = decodeFloat(encodeFloat(v));
        ASSERT_TRUE(back.has_value()) << v;
        // Compares within a few units in the last place, because seven written digits cannot
        // identify every float exactly.
        EXPECT_FLOAT_EQ(*back, v);
    }
}

// Only the exact text "True" reads as true. Case and a trailing space count, and there is no error
// result: the other spellings here are simply false.
TEST(SaveCodec, Flags) {
    EXPECT_EQ(encodeFlag(true), u"True");
    EXPECT_EQ(encodeFlag(false), u"False");
    const struct {
        const char16_t* text;
        bool value;
    } cases[] = {{u"True", true},  {u"False", false}, {u"true", false},
                 {u"TRUE", false}, {u"", false},      {u"True ", false}};
    for (const auto& c : cases) EXPECT_EQ(decodeFlag(c.text), c.value) << c.value;
}

// A comma follows each flag rather than separating flags, which is why an empty list gives empty
// text and not a lone comma.
TEST(SaveCodec, FlagListsAlwaysEndWithAComma) {
    const std::array<bool, 4> first = {true, false, false, false};
    EXPECT_EQ(encodeFlagList(first), u"True,False,False,False,");
    const std::vector<bool> mixed = {false, true, true};
    EXPECT_EQ(encodeFlagList(mixed), u"False,True,True,");
    EXPECT_EQ(encodeFlagList(std::vector<bool>{}), u"");
}

// The reader writes into the caller's flags and returns how many slots it set: the smaller of the
// pieces in the text and the slots available. The final comma does not open another piece, so
// "True," sets one slot of three and the other two keep their values. An empty piece between
// commas does count and clears its slot.
TEST(SaveCodec, FlagListsRead) {
    const struct {
        const char* what;
        const char16_t* text;
        std::vector<bool> before;
        std::vector<bool> after;
        std::size_t assigned;
    } cases[] = {
        {"only flag 0",
         u"True,False,False,False,",
         {false, true, true, true},
         {true, false, false, false},
         4},
        {"lower-case true reads false", u"true,True,", {true, false}, {false, true}, 2},
        {"no trailing comma", u"False,True", {true, false}, {false, true}, 2},
        {"longer list than array", u"True,True,True,", {false, false}, {true, true}, 2},
        {"shorter list keeps the rest", u"True,", {false, true, true}, {true, true, true}, 1},
        {"empty text changes nothing", u"", {true, false}, {true, false}, 0},
        {"empty piece inside is false",
         u"True,,True,",
         {false, true, false},
         {true, false, true},
         3},
    };
    for (const auto& c : cases) {
        std::vector<bool> flags = c.before;
        EXPECT_EQ(decodeFlagList(c.text, flags), c.assigned) << c.what;
        EXPECT_EQ(flags, c.after) << c.what;
    }
    std::array<bool, 4> arr = {false, true, true, true};
    EXPECT_EQ(decodeFlagList(u"True,False,False,False,", arr), 4u);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(arr, (std::array<bool, 4>{true, false, false, false}));
}

TEST(SaveCodec, DatesUseTheHeaderPatternAsUtc) {
    using namespace std::chrono;
    const sys_seconds nov1994 = sys_days{1994y / November / 6} + 8h + 49min + 37s;
    const struct {
        const char* text;
        std::optional<sys_seconds> time;
    } cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", nov1994},
        {"sun, 06 nov 1994 08:49:37 GMT", nov1994},  // names match without regard to case
        {"Thu, 29 Feb 2024 23:59:59 GMT", sys_days{2024y / February / 29} + 23h + 59min + 59s},
        {"Mon, 06 Nov 1994 08:49:37 GMT", std::nullopt},  // the day name does not match
        {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},   // two-digit day
        {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        {"Thu, 29 Feb 2023 12:00:00 GMT", std::nullopt},  // no such date
        {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Sunday, 06-Nov-94 08:49:37 GMT", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseHttpDate(c.text), c.time) << c.text;
        // Storing and reading back must give the same answer as parsing directly, for the refused
        // texts too.
        EXPECT_EQ(decodeDate(encodeDate(c.text)), c.time) << c.text;
    }
    EXPECT_EQ(formatHttpDate(nov1994), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(encodeDate("Sun, 06 Nov 1994 08:49:37 GMT"), u"Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(decodeDate(std::u16string(1, char16_t(0x100))), std::nullopt);
}

// Year, month and day have fixed widths of four, two and two digits, so January is written as 01
// and "2026-1-23" is refused. The day must exist in the calendar: 29 February passes in 2024, a
// leap year, and fails in 2023.
TEST(SaveCodec, DatedScoresAreADayAndAScore) {
    using namespace std::chrono;
    EXPECT_EQ(encodeDatedScore(2026y / December / 23, 42), u"2026-12-23,42");
    EXPECT_EQ(encodeDatedScore(2027y / January / 5, 0), u"2027-01-05,0");
    const struct {
        const char16_t* text;
        std::optional<year_month_day> day;
        std::int32_t score;
    } cases[] = {
        {u"2026-12-23,42", 2026y / December / 23, 42},
        {u"2024-02-29,2147483647", 2024y / February / 29, 2147483647},
        {u"2023-02-29,5", std::nullopt, 0},           // no such date
        {u"2026-12-23,-1", std::nullopt, 0},          // a score is never below 0
        {u"2026-12-23,2147483648", std::nullopt, 0},  // past 32 bits
        {u"2026-12-23,", std::nullopt, 0},
        {u"2026-12-23", std::nullopt, 0},
        {u"2026-1-23,4", std::nullopt, 0},
        {u"26-12-23,4", std::nullopt, 0},
        {u"2026-12-23,4x", std::nullopt, 0},
        {u"", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::optional<DatedScore> d = decodeDatedScore(c.text);
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        ASSERT_EQ(d.has_value(), c.day.has_value());
        // The score of 0 in the refused cases is a filler and is never compared.
        if (d) {
            EXPECT_EQ(d->day, *c.day);
            EXPECT_EQ(d->score, c.score);
        }
    }
}

}  // namespace
