// Text encodings of the save entries. Every value is turned into a text before it is scrambled
// and stored, and read back from the unscrambled text. Decoders never throw: a text that does
// not fit its encoding gives no value (std::nullopt) or changes nothing, and the caller keeps
// what the scene gave.
#pragma once

#include <chrono>       // Required for: std::chrono::sys_seconds
#include <cstdint>      // Required for: std::int32_t, std::int64_t
#include <optional>     // Required for: std::optional
#include <span>         // Required for: std::span
#include <string>       // Required for: std::string, std::u16string
#include <string_view>  // Required for: std::string_view, std::u16string_view
#include <vector>       // Required for: std::vector

namespace lily {

// Integer: decimal digits, "-" only for negative numbers, no separators ("0", "1250").
std::u16string encodeInteger(std::int64_t value);
// Accepts an optional sign and decimal digits only; anything else, or a value out of range,
// gives no value.
std::optional<std::int32_t> decodeInt32(std::u16string_view text);
std::optional<std::int64_t> decodeInt64(std::u16string_view text);

// Text of a label: the label's text exactly as shown (UTF-8 in the interface, 16-bit units in
// the store).
std::u16string encodeLabelText(std::string_view shown);
std::string decodeLabelText(std::u16string_view stored);

// Float: the general form of a 32-bit float with at most 7 significant digits ("0", "37.5",
// "1.234568E+07"), always with "." as the decimal separator whatever the device's number format.
// Reading accepts "." or "," as the separator, since stores written on devices whose number
// format uses "," hold texts such as "37,5".
std::u16string encodeFloat(float value);
std::optional<float> decodeFloat(std::u16string_view text);

// Flag: "True" or "False". Reading is the exact, case-sensitive comparison with "True".
std::u16string encodeFlag(bool value);
bool decodeFlag(std::u16string_view text);

// Flag list: each flag as "True" or "False" followed by "," ("True,False,False,False,").
std::u16string encodeFlagList(std::span<const bool> flags);
std::u16string encodeFlagList(const std::vector<bool>& flags);
// Splits at ","; the empty piece after a trailing "," is not a flag. Flag i becomes
// (piece i == "True") for every piece the text has; flags past the last piece keep their value
// (a list stored shorter than the array is read as far as it goes). Returns the number of
// flags assigned.
std::size_t decodeFlagList(std::u16string_view text, std::span<bool> flags);
std::size_t decodeFlagList(std::u16string_view text, std::vector<bool>& flags);

// Date: the text of an HTTP "date" header exactly as received, of the form
// "Sun, 06 Nov 1994 08:49:37 GMT" (English three-letter names), taken as UTC.
std::u16string encodeDate(std::string_view headerText);
std::optional<std::chrono::sys_seconds> decodeDate(std::u16string_view stored);
// The same pattern on a plain header text. Strict: exactly the pattern, a real calendar date,
// a day name that matches the date; names are matched without regard to case.
std::optional<std::chrono::sys_seconds> parseHttpDate(std::string_view text);
// The header form of a UTC time, e.g. for a local time source.
std::string formatHttpDate(std::chrono::sys_seconds time);

// Dated score: a UTC date and a score, "2026-12-23,42" (the day's best of the day's river).
// Read strictly: a real date as yyyy-mm-dd, ",", then a non-negative 32-bit integer.
struct DatedScore {
    std::chrono::year_month_day day;
    std::int32_t score = 0;
};
std::u16string encodeDatedScore(std::chrono::year_month_day day, std::int32_t score);
std::optional<DatedScore> decodeDatedScore(std::u16string_view stored);

// Date list: one UTC date as yyyy-mm-dd, or nothing, per place, each followed by ","
// (",2027-01-02,," has a date in place 1 of 3). Read: split at ","; a piece that is not a real
// date reads as no date; places past the last piece keep their value. Answers how many pieces
// were read.
std::u16string encodeDateList(const std::vector<std::string>& days);
std::size_t decodeDateList(std::u16string_view stored, std::vector<std::string>& days);

}  // namespace lily
