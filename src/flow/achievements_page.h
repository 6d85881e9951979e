// The achievements page, from the menu: a frog's three achievements (a tab per frog), each with
// its name, what earns it, what it gives, and either its progress from the stored counters
// ("Flies caught as Daz: 640 / 1,000") or the day it was earned.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class MainControl;
class SaveAndLoad;
class ScreenResolutions;

class AchievementsPage : public eng::Behaviour {
  public:
    static constexpr std::size_t kFrogs = 4;
    static constexpr std::size_t kPerFrog = 3;

    const char* typeName() const override { return "AchievementsPage"; }
    void describe(eng::FieldTable& t) override;
    void update() override;

    MainControl* mainControl = nullptr;  // its counters
    SaveAndLoad* saveLoad = nullptr;     // what is earned, and when; what is worn
    const ScreenResolutions* screenRes = nullptr;
    eng::CanvasGroup* group = nullptr;  // the page's: it reads the counters as it opens
    std::array<eng::Toggle*, kFrogs> frogTabs{};
    // Per achievement shown: its name, what earns it, what it gives, its progress or its day.
    std::array<eng::Text*, kPerFrog> names{};
    std::array<eng::Text*, kPerFrog> earns{};
    std::array<eng::Text*, kPerFrog> gives{};
    std::array<eng::Text*, kPerFrog> progress{};
    std::int32_t frog = 0;  // whose achievements show

    // A frog's tab pressed: its three achievements show.
    void ShowFrog(std::int32_t f);
    void Refresh();

    // The progress line of achievement `index` for a player in `chinese` or English: "" for an
    // achievement that counts nothing, the day (or just "earned") once it is earned.
    static std::string progressLine(std::size_t index, const SaveAndLoad& sl, const MainControl& mc,
                                    bool chinese);

  private:
    bool shown_ = false;
    std::int32_t shownLanguage_ = 0;
};

}  // namespace lily
