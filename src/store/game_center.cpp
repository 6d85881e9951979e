#include "store/game_center.h"

#include "shared/river_seed.h"

#include "persist/save_and_load.h"
#include "platform/log.h"
#include "run/function_calls.h"
#include "run/main_control.h"

namespace lily {

namespace {
// The outside service's identifiers, opaque to the game.
constexpr const char* kLeaderboardID = "lilyhop.leaderboard.best_score";
// The position in this table is the achievement index, in rows of three per frog: index = frog * 3
// + slot. Index 7, for example, is frog 2, slot 1. Reordering entries would break the match with
// the saved flags and the icon arithmetic below.
constexpr const char* kAchIDs[GameCenter::kAchievements] = {
    "lilyhop.ach.daz_score_500",     "lilyhop.ach.daz_flies_1000",
    "lilyhop.ach.daz_accessories",   "lilyhop.ach.davo_gems_500",
    "lilyhop.ach.davo_swim_1000",    "lilyhop.ach.davo_accessories",
    "lilyhop.ach.rerir_score_1000",  "lilyhop.ach.rerir_flies_10000",
    "lilyhop.ach.rerir_accessories", "lilyhop.ach.orerir_gems_1000",
    "lilyhop.ach.orerir_swim_5000",  "lilyhop.ach.orerir_accessories",
};
}  // namespace

GameCenter::GameCenter() : leaderboardID(kLeaderboardID) {
    for (std::size_t i = 0; i < kAchievements; ++i) achID[i] = kAchIDs[i];
}

void GameCenter::ReportAchievement(std::int32_t index) {
    AchvForAll(index);
}

void GameCenter::AchvForAll(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(kAchievements)) {
        LOG_ERROR("achievement %d reported; there are only 0 to 11", index);
        return;
    }
    if (mC == nullptr || mC->saveLoad == nullptr) {
        LOG_ERROR("achievement %d reported with no run controller or save hub wired", index);
        return;
    }
    SaveAndLoad& sl = *mC->saveLoad;
    const auto i = static_cast<std::size_t>(index);
    // 1. The icon of the frog screen: achievements of another frog than the one shown have no
    // icon there.
    const std::int32_t pos = index - sl.frogNum * 3;
    if (pos >= 0 && static_cast<std::size_t>(pos) < sl.skillImages.size() &&
        sl.skillImages[static_cast<std::size_t>(pos)] != nullptr && i < sl.skill_Images.size()) {
        sl.skillImages[static_cast<std::size_t>(pos)]->sprite = sl.skill_Images[i];
    }
    // 2. Earned for good.
    if (i < sl.achievementsSaved.size())
        sl.achievementsSaved[i] = true;
    // The day it was earned, for the achievements page (kept once: earning is for good).
    if (i < sl.achievementDates.size() && sl.achievementDates[i].empty())
        sl.achievementDates[i] = isoDate(mC->TodayUtc());
    // 3. The effect.
    switch (index) {
        case 1:  // Daz's high jumps and Rerir's free revive are read where they take effect
        case 7:
            break;
        case 5:
            mC->jetPackActive = true;
            break;
        case 8:
            mC->camoflaugeActive = true;
            break;
        case 11:
            mC->slowmoActive = true;
            break;
        default:
            if (mC->fnCalls != nullptr)
                mC->fnCalls->SetAchievementMultiplier();
            break;
    }
}

void GameCenter::describe(eng::FieldTable& t) {
    t.addRef("mC", mC);
    t.add("leaderboardID", leaderboardID);
    t.addArray(
        "achID",
        [this](std::size_t i) {
            return eng::FieldValue{achID[i], false, 0};
        },
        {}, [] { return kAchievements; });
    t.add("loginSuccessful", loginSuccessful);
    t.add("showLeaderboard", showLeaderboard);
    t.add("showAchievements", showAchievements);
}

}  // namespace lily
