/*
 * Turns integers, floats, flags, flag lists, dates and dated scores into the UTF-16 texts the save
 * entries hold, and parses such texts back. The functions keep no state and do no scrambling or
 * storing, so each call depends on its arguments alone. Number, date and dated-score decoders
 * return an empty optional for text they can't accept in full, leaving the fallback to the caller,
 * while the list decoders fill the caller's array and return how many pieces they took. Encoder
 * and decoder of a pair must change together, or entries already stored stop being readable.
 */
#include "persist/save_codec.h"

#include <array>         // Required for: std::array
#include <charconv>      // Required for: std::to_chars(), std::from_chars()
#include <cmath>         // Required for: std::isnan(), std::isinf()
#include <cstdio>        // Required for: std::snprintf()
#include <limits>        // Required for: std::numeric_limits
#include <system_error>  // Required for: std::errc

#include "platform/utf16.h"
#include "shared/river_seed.h"  // Required for: isoDate(), parseIsoDate()

namespace lily {
namespace {

// Both spellings are part of the stored format, and matching is case-sensitive: changing kTrue
// would make flags already saved as set read back as unset.
constexpr std::u16string_view kTrue = u"True";
constexpr std::u16string_view kFalse = u"False";

// Every encoded number is ASCII; a text holding any other unit is not a number.
bool toAscii(std::u16string_view text, std::string& out) {
    // On failure `out` keeps the characters before the offending unit, so callers must not use it
    // after a false return.
    out.clear();
    out.reserve(text.size());
    for (char16_t u : text) {
        if (u > 0x7F)
            return false;
        out.push_back(static_cast<char>(u));
    }
    return true;
}

std::u16string fromAscii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

// Accepts the whole text or nothing: "+5" gives 5, while "", "+-5", " 5" and "12a" give no value.
template <typename Int>
std::optional<Int> decodeInteger(std::u16string_view text) {
    std::string ascii;
    if (!toAscii(text, ascii) || ascii.empty())
        return std::nullopt;
    std::string_view digits = ascii;
    // from_chars takes "-" but not "+"; a leading "+" is still a plain decimal integer.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-')
            return std::nullopt;
    }
    Int value{};
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number too large for Int sets ec, so 2147483648 is refused as 32-bit but accepted as
    // 64-bit. The end check catches trailing characters, where from_chars itself would report
    // success.
    if (ec != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// The order must stay Sunday first, because positions are compared with and indexed by
// weekday::c_encoding(), where Sunday is 0. The entries are literals, so their data() is
// null-terminated as formatHttpDate's "%s" needs.
constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Changes ASCII letters only and ignores the C locale, so date names compare alike on every
// device.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Exactly `count` decimal digits at `pos`.
bool readDigits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
    // The caller must make sure that pos + count lies within the text, as parseHttpDate does with
    // its length check.
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::u16string encodeInteger(std::int64_t value) {
    std::array<char, 24> buf{};  // 20 digits and a sign fit
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    (void)ec;  // cannot fail: the buffer holds every 64-bit value
    return fromAscii(std::string_view(buf.data(), static_cast<std::size_t>(end - buf.data())));
}

std::optional<std::int32_t> decodeInt32(std::u16string_view text) {
    return decodeInteger<std::int32_t>(text);
}

std::optional<std::int64_t> decodeInt64(std::u16string_view text) {
    return decodeInteger<std::int64_t>(text);
}

// The label is stored exactly as shown, without being parsed as a number.
std::u16string encodeLabelText(std::string_view shown) {
    return eng::toUtf16(shown);
}

std::string decodeLabelText(std::u16string_view stored) {
    return eng::toUtf8(stored);
}

// Seven digits keep the text short but not always exact: 12345678 is written as "1.234568E+07" and
// reads back as 12345680.
std::u16string encodeFloat(float value) {
    if (std::isnan(value))
        return u"NaN";
    if (std::isinf(value))
        return value > 0 ? u"Infinity" : u"-Infinity";
    if (value == 0.0f)
        return u"0";  // also -0, which reads back as the same counter
    // to_chars ignores the C locale, so the separator is always "."; 7 significant digits is
    // the general form of a 32-bit float.
    std::array<char, 32> buf{};
    const auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 7);
    (void)ec;  // cannot fail: 7 digits, a sign, a point and an exponent fit
    std::u16string out;
    for (const char* p = buf.data(); p != end; ++p) out.push_back(*p == 'e' ? u'E' : char16_t(*p));
    return out;
}

std::optional<float> decodeFloat(std::u16string_view text) {
    std::string ascii;
    if (!toAscii(text, ascii))
        return std::nullopt;
    // Surrounding blanks are tolerated, as by the usual number parsers.
    const auto first = ascii.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    // The search above found a non-blank character, so find_last_not_of finds one too and the
    // trimmed text is never empty; the front() calls below rely on that.
    ascii = ascii.substr(first, ascii.find_last_not_of(" \t") - first + 1);
    if (ascii == "NaN")
        return std::numeric_limits<float>::quiet_NaN();
    if (ascii == "Infinity")
        return std::numeric_limits<float>::infinity();
    if (ascii == "-Infinity")
        return -std::numeric_limits<float>::infinity();
    std::size_t separators = 0;
    for (char& c : ascii) {
        // A comma counts as the decimal separator, so "1,5" reads as 1.5 and "1,234" as 1.234, not
        // as a thousand.
        if (c == ',')
            c = '.';
        if (c == '.')
            ++separators;
    }
    // No grouping is ever written, so a second separator means the text is not a float.
    if (separators > 1)
        return std::nullopt;
    std::string_view number = ascii;
    if (number.front() == '+') {
        number.remove_prefix(1);
        if (number.empty() || number.front() == '-')
            return std::nullopt;
    }
    if (number.front() == '+' || number == "-")
        return std::nullopt;
    // Only decimal and exponent forms: a stray "inf" or "nan" spelled otherwise is not ours.
    for (char c : number) {
        // from_chars would take "inf" and "nan" in any letter case, so the characters are filtered
        // first; the three special spellings have already returned above.
        const bool ok =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok)
            return std::nullopt;
    }
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                           std::chars_format::general);
    // "1e" parses as 1 and stops at the "e", so the end check refuses it; "1e99" is refused
    // through ec because it exceeds a float.
    if (ec != std::errc{} || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

std::u16string encodeFlag(bool value) {
    return std::u16string(value ? kTrue : kFalse);
}

// Anything but the exact text "True" is false, including an empty or damaged entry.
bool decodeFlag(std::u16string_view text) {
    return text == kTrue;
}

std::u16string encodeFlagList(std::span<const bool> flags) {
    std::u16string out;
    // The longest piece, "False,", has six units, so the appends never reallocate.
    out.reserve(flags.size() * 6);
    for (bool f : flags) {
        out.append(f ? kTrue : kFalse);
        out.push_back(u',');
    }
    return out;
}

// std::vector<bool> packs its bits and can't be viewed as a span of bool, hence a second overload
// with the same output.
std::u16string encodeFlagList(const std::vector<bool>& flags) {
    std::u16string out;
    out.reserve(flags.size() * 6);
    for (bool f : flags) {
        out.append(f ? kTrue : kFalse);
        out.push_back(u',');
    }
    return out;
}

namespace {

// Calls assign(i, value) for each piece of a flag list, at most `limit` times.
template <typename Assign>
std::size_t forEachFlagPiece(std::u16string_view text, std::size_t limit, Assign assign) {
    // The comma after the last piece is optional: "True,False," and "True,False" both give two
    // pieces. An empty piece still takes up an index and counts as false.
    std::size_t index = 0;
    std::size_t start = 0;
    while (index < limit && start < text.size()) {
        std::size_t comma = text.find(u',', start);
        if (comma == std::u16string_view::npos)
            comma = text.size();
        assign(index, text.substr(start, comma - start) == kTrue);
        ++index;
        start = comma + 1;
    }
    return index;
}

}  // namespace

// Flags beyond the returned count keep the values they had, so a list saved with fewer entries
// leaves the caller's defaults in the tail. Surplus pieces are ignored.
std::size_t decodeFlagList(std::u16string_view text, std::span<bool> flags) {
    return forEachFlagPiece(text, flags.size(),
                            [&](std::size_t i, bool value) { flags[i] = value; });
}

std::size_t decodeFlagList(std::u16string_view text, std::vector<bool>& flags) {
    return forEachFlagPiece(text, flags.size(),
                            [&](std::size_t i, bool value) { flags[i] = value; });
}

// The header text is stored unchecked; whether it is a date is decided only when decodeDate reads
// it.
std::u16string encodeDate(std::string_view headerText) {
    return eng::toUtf16(headerText);
}

// An empty text fails the length check in parseHttpDate, so an absent entry and an unreadable one
// look the same to CheckPacktime, which restarts the pack's wait for both.
std::optional<std::chrono::sys_seconds> decodeDate(std::u16string_view stored) {
    std::string ascii;
    if (!toAscii(stored, ascii))
        return std::nullopt;
    return parseHttpDate(ascii);
}

std::optional<std::chrono::sys_seconds> parseHttpDate(std::string_view text) {
    using namespace std::chrono;
    // "Sun, 06 Nov 1994 08:49:37 GMT"
    //  0123456789012345678901234567 8
    constexpr std::size_t kLength = 29;
    // This must come first: the fixed offsets used below are in range only for a text of exactly
    // this length.
    if (text.size() != kLength)
        return std::nullopt;
    if (text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text[25] != ' ' || text.substr(26) != "GMT") {
        return std::nullopt;
    }
    int dayName = -1;
    for (std::size_t i = 0; i < kDayNames.size(); ++i) {
        if (equalsNoCase(text.substr(0, 3), kDayNames[i]))
            dayName = static_cast<int>(i);
    }
    int monthIndex = -1;
    for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
        if (equalsNoCase(text.substr(8, 3), kMonthNames[i]))
            monthIndex = static_cast<int>(i);
    }
    int dd = 0, yyyy = 0, hh = 0, mm = 0, ss = 0;
    if (dayName < 0 || monthIndex < 0 || !readDigits(text, 5, 2, dd) ||
        !readDigits(text, 12, 4, yyyy) || !readDigits(text, 17, 2, hh) ||
        !readDigits(text, 20, 2, mm) || !readDigits(text, 23, 2, ss)) {
        return std::nullopt;
    }
    // Second 60 is refused, so a header stamped on a leap second gives no time.
    if (hh > 23 || mm > 59 || ss > 59)
        return std::nullopt;
    const year_month_day date{year{yyyy}, month{static_cast<unsigned>(monthIndex + 1)},
                              day{static_cast<unsigned>(dd)}};
    // Rejects days the month lacks, such as 31 Feb; sys_days would otherwise carry them over into
    // the next month.
    if (!date.ok())
        return std::nullopt;
    const sys_days days{date};
    // The weekday must agree with the date: the sample above passes with "Sun" and would be
    // refused with "Mon".
    if (weekday{days}.c_encoding() != static_cast<unsigned>(dayName))
        return std::nullopt;
    return sys_seconds{days} + hours{hh} + minutes{mm} + seconds{ss};
}

std::string formatHttpDate(std::chrono::sys_seconds time) {
    using namespace std::chrono;
    // floor rounds towards the past, which keeps the time of day non-negative before 1970: one
    // second before the epoch gives 23:59:59 of the previous day, not a negative clock.
    const sys_days days = floor<std::chrono::days>(time);
    const year_month_day date{days};
    const hh_mm_ss<seconds> clock{time - days};
    std::array<char, 40> buf{};
    std::snprintf(buf.data(), buf.size(), "%s, %02u %s %04d %02d:%02d:%02d GMT",
                  kDayNames[weekday{days}.c_encoding()].data(), unsigned{date.day()},
                  kMonthNames[unsigned{date.month()} - 1].data(), int{date.year()},
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return std::string(buf.data());
}

}  // namespace lily

namespace lily {

std::u16string encodeDatedScore(std::chrono::year_month_day day, std::int32_t score) {
    return eng::toUtf16(isoDate(day)) + u"," + encodeInteger(score);
}

std::optional<DatedScore> decodeDatedScore(std::u16string_view stored) {
    const std::size_t comma = stored.find(u',');
    if (comma == std::u16string_view::npos)
        return std::nullopt;
    // The split is at the first comma, so a second one lands in the score part and makes
    // decodeDatedScore refuse the entry.
    const std::optional<std::chrono::year_month_day> day =
        parseIsoDate(eng::toUtf8(stored.substr(0, comma)));
    const std::optional<std::int32_t> score = decodeInt32(stored.substr(comma + 1));
    if (!day || !score || *score < 0)
        return std::nullopt;
    return DatedScore{*day, *score};
}

// Every element writes its comma even when it has no date, so positions survive: a list with only
// its middle date missing becomes "first,,third,".
std::u16string encodeDateList(const std::vector<std::string>& days) {
    std::u16string out;
    for (const std::string& d : days) {
        // Only a real date is written; anything else is kept as no date.
        if (parseIsoDate(d))
            out += eng::toUtf16(d);
        out += u',';
    }
    return out;
}

// Unlike the flag lists, a piece counts only if a comma follows it, so a date cut short at the end
// is dropped. Elements past the returned count are left unchanged.
std::size_t decodeDateList(std::u16string_view stored, std::vector<std::string>& days) {
    std::size_t i = 0;
    while (!stored.empty() && i < days.size()) {
        const std::size_t comma = stored.find(u',');
        if (comma == std::u16string_view::npos)
            break;  // the text after the last comma is not a piece
        const std::string piece = eng::toUtf8(stored.substr(0, comma));
        // A piece that is no real date clears its element rather than stopping the loop, so the
        // later dates still reach their own positions.
        days[i] = parseIsoDate(piece) ? piece : std::string();
        stored.remove_prefix(comma + 1);
        ++i;
    }
    return i;
}

}  // namespace lily
