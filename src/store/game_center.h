// Achievements: records each of the twelve as earned, shows its icon on the frog screen and
// applies what it changes (the multipliers, a skill flag or a rule of play). Nothing is sent to
// an outside service; the identifiers are kept for one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/object.h"

namespace lily {

class MainControl;

class GameCenter : public eng::Behaviour {
  public:
    static constexpr std::size_t kAchievements = 12;

    GameCenter();
    const char* typeName() const override { return "GameCenter"; }
    void describe(eng::FieldTable& t) override;

    MainControl* mC = nullptr;
    // Identifiers of the leaderboard and of achievements 0 to 11 for an outside achievements
    // service; kept in this order, not used by the game.
    std::string leaderboardID;
    std::array<std::string, kAchievements> achID;
    // Scene values of the outside service, not read.
    bool loginSuccessful = false;
    bool showLeaderboard = false;
    bool showAchievements = false;

    // Reports an achievement earned by the accessory sets; forwards to AchvForAll.
    void ReportAchievement(std::int32_t index);
    // Records achievement `index` (0 to 11) as earned and applies its effect.
    void AchvForAll(std::int32_t index);
    // The outside service's leaderboard and achievement list: there is none, so nothing opens.
    void ShowLB() {}
    void ShowACHV() {}
};

}  // namespace lily
