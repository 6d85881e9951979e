// The entries of the save store, by logical name, in the order the save format lists them. Both
// the save hub (which scrambles these names with the per-install key) and the save dump read
// this one table, so a new entry cannot be stored without also being shown by the dump.
#pragma once

#include <array>        // Required for: std::array
#include <string_view>  // Required for: std::u16string_view

namespace lily {

// The two marker entries. "SavedData" is stored plain, "SavedKey" scrambled with the standard key.
inline constexpr std::u16string_view kSavedDataName = u"SavedData";
inline constexpr std::u16string_view kSavedDataValue = u"saved";
inline constexpr std::u16string_view kSavedKeyName = u"SavedKey";

enum class EntryEncoding {
    Integer,    // decimal digits
    LabelText,  // a label's text as shown
    Float,      // invariant general form, "." written, "." or "," read
    Flag,       // "True" / "False"
    FlagList,   // "True,False,...,"
    Date,       // an HTTP "date" header
    OwnName,    // the value is the entry's own scrambled name ("Accepted")
    // "yyyy-mm-dd,score": a UTC date and a score
    DatedScore,
    DateList,  // "yyyy-mm-dd," or "," per place
};

struct SaveEntry {
    std::u16string_view logicalName;
    EntryEncoding encoding;
};

// Positions in kSaveEntries, so code names an entry rather than a number.
enum EntryIndex : std::size_t {
    kTotalGemsText,
    kTotalFliesText,
    kHighScore,
    kFrogsObtained,
    kFrogEquipped,
    kFrogAccessories,
    kFrogAccsEquipped,
    kFrogTextures,
    kFrogTexEquipped,
    kAchievementsCompleted,
    kFlyAmountDaz,
    kFlyAmountRerir,
    kGemAmountDavo,
    kSwimDavo,
    kSwimORerir,
    kPopupsPlayed,
    kUserPreferences,
    kStoreNoticeIcon,
    kFrogNoticeIcon,
    kWelcomePage,
    kAccessoryPage,
    kAccepted,
    kPackOne,
    kPackTwo,
    kPackThree,
    kPackFour,
    kDayBest,
    kAchievementDates,
    kEntryCount
};

inline constexpr std::array<SaveEntry, kEntryCount> kSaveEntries = {{
    {u"TotalGemsText", EntryEncoding::LabelText},
    {u"TotalFliesText", EntryEncoding::LabelText},
    {u"HighScore", EntryEncoding::LabelText},
    {u"FrogsObtained", EntryEncoding::FlagList},
    {u"FrogEquipped", EntryEncoding::Integer},
    {u"FrogAccessories", EntryEncoding::FlagList},
    {u"FrogAccsEquipped", EntryEncoding::FlagList},
    {u"FrogTextures", EntryEncoding::FlagList},
    {u"FrogTexEquipped", EntryEncoding::FlagList},
    {u"AchievementsCompleted", EntryEncoding::FlagList},
    {u"FlyAmountDaz", EntryEncoding::Float},
    {u"FlyAmountRerir", EntryEncoding::Float},
    {u"GemAmountDavo", EntryEncoding::Float},
    {u"SwimDavo", EntryEncoding::Float},
    {u"SwimORerir", EntryEncoding::Float},
    {u"PopupsPlayed", EntryEncoding::FlagList},
    {u"UserPreferences", EntryEncoding::FlagList},
    {u"StoreNoticeIcon", EntryEncoding::Flag},
    {u"FrogNoticeIcon", EntryEncoding::Flag},
    {u"WelcomePage", EntryEncoding::Float},
    {u"AccessoryPage", EntryEncoding::Flag},
    {u"Accepted", EntryEncoding::OwnName},
    {u"PackOne", EntryEncoding::Date},
    {u"PackTwo", EntryEncoding::Date},
    {u"PackThree", EntryEncoding::Date},
    {u"PackFour", EntryEncoding::Date},
    {u"DayBest", EntryEncoding::DatedScore},
    {u"AchievementDates", EntryEncoding::DateList},
}};

}  // namespace lily
