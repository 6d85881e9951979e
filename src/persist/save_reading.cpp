/*
 * Answers what the game would take from an unscrambled entry text. A reading is made by decoding
 * the text and encoding the result again, so it comes back in the form the game itself writes and
 * can be compared with what was stored. Entries with a rule of their own are settled first, and
 * the rest go by the encoding their table row names. A text that does not decode yields a sentence
 * on what the game does instead.
 */
#include "persist/save_reading.h"

#include <vector>  // Required for: std::vector

#include "persist/save_and_load.h"
#include "persist/save_codec.h"
#include "platform/utf16.h"
#include "shared/label_number.h"

namespace lily {

namespace {

// How many flags the game keeps of each flag list.
std::size_t flagCount(EntryIndex which) {
    switch (which) {
        case kFrogsObtained:
            return SaveAndLoad::kFrogs;
        case kPopupsPlayed:
            return SaveAndLoad::kPopups;
        case kUserPreferences:
            return SaveAndLoad::kUserPrefs;
        // Covers the accessory, texture and achievement lists and also the achievement dates. A
        // new list of another length needs its own case, or its reading is given kSlots places.
        default:
            return SaveAndLoad::kSlots;
    }
}

EntryReading unreadable(std::string otherwise) {
    EntryReading r;
    r.readable = false;
    r.otherwise = std::move(otherwise);
    return r;
}

EntryReading readable(std::string value) {
    EntryReading r;
    r.value = std::move(value);
    return r;
}

// Int sets the range that counts: the totals are read as 32-bit numbers, the high score as a
// 64-bit one.
template <class Int>
EntryReading readNumberLabel(std::u16string_view text, const char* otherwise) {
    // The label takes the text as it is; the game reads it as a number when it counts.
    if (const std::optional<Int> v = readLabelNumber<Int>(eng::toUtf8(text)))
        return readable(std::to_string(*v));
    return unreadable(otherwise);
}

}  // namespace

// The empty case is tested first because the other two tests dereference the number. "3" gives 3,
// while "4", "-1" and "frog" give nothing.
std::optional<std::int32_t> readFrogNumber(std::u16string_view text) {
    const std::optional<std::int32_t> f = decodeInt32(text);
    if (!f || *f < 0 || static_cast<std::size_t>(*f) >= SaveAndLoad::kFrogs)
        return std::nullopt;
    return f;
}

EntryReading readEntry(EntryIndex which, std::u16string_view text) {
    switch (which) {
        case kTotalGemsText:
        case kTotalFliesText:
            return readNumberLabel<std::int32_t>(
                text, "not a 32-bit total: shown as it is, counted as 0 when it changes");
        case kHighScore:
            return readNumberLabel<std::int64_t>(text,
                                                 "not a score: the next run's score replaces it");
        case kFrogEquipped:
            if (const std::optional<std::int32_t> f = readFrogNumber(text))
                return readable(std::to_string(*f));
            return unreadable("not a frog: frog 0 stays in use");
        default:
            break;
    }
    // Reached only by entries the first switch did not settle. The order matters: by its encoding
    // alone a FrogEquipped of "7" would pass as a good integer.
    switch (kSaveEntries[which].encoding) {
        case EntryEncoding::Integer:
            if (const std::optional<std::int32_t> v = decodeInt32(text))
                return readable(std::to_string(*v));
            return unreadable("not an integer: the scene's value stays");
        case EntryEncoding::LabelText:
            return readable(decodeLabelText(text));
        case EntryEncoding::Float:
            // The separator is normalized on the way through: "37,5" is read and comes back as
            // "37.5".
            if (const std::optional<float> v = decodeFloat(text))
                return readable(eng::toUtf8(encodeFloat(*v)));
            return unreadable("not a number: the scene's value stays");
        case EntryEncoding::Flag:
            return readable(eng::toUtf8(encodeFlag(decodeFlag(text))));
        case EntryEncoding::FlagList: {
            // Flags past the last stored piece keep the scene's value; "-" marks them here.
            std::vector<bool> flags(flagCount(which), false);
            // n is the number of flags the text really set. With four frogs, "True,False," sets
            // two and the reading becomes "True,False,-,-,".
            const std::size_t n = decodeFlagList(text, flags);
            std::string out;
            for (std::size_t i = 0; i < flags.size(); ++i)
                out += i < n ? (flags[i] ? "True," : "False,") : "-,";
            return readable(out);
        }
        case EntryEncoding::Date:
            if (const auto d = decodeDate(text))
                return readable(formatHttpDate(*d));
            return unreadable("not a date the game can read");
        case EntryEncoding::DatedScore:
            // The date must exist in the calendar: "2026-02-30,42" is refused as a whole, score
            // included.
            if (const std::optional<DatedScore> d = decodeDatedScore(text))
                return readable(eng::toUtf8(encodeDatedScore(d->day, d->score)));
            return unreadable("not a dated score: the day's best starts at 0");
        case EntryEncoding::DateList: {
            // Places past the last stored piece are unknown; "-" marks them here.
            std::vector<std::string> days(flagCount(which), "-");
            // The returned count is not needed, as places the text does not reach keep their "-".
            // With three places, ",2027-01-02," reads as ",2027-01-02,-,", where the empty first
            // place means no date.
            decodeDateList(text, days);
            std::string out;
            for (const std::string& d : days) out += d + ",";
            return readable(out);
        }
        case EntryEncoding::OwnName:
            // The game stores the entry's own scrambled name (unscrambled: the logical name)
            // and takes any stored text as the mark.
            return readable(eng::toUtf8(kSaveEntries[which].logicalName));
    }
    // Each encoding above returns, so this answers only for one added without a case here: its
    // text is passed on as stored.
    return readable(eng::toUtf8(text));
}

}  // namespace lily
