// The player's runs, from the menu: totals of every run kept (runs, distance, flies, gems, time
// played), the best and median of the last kChartRuns, the deaths by cause, and a chart of the
// last kChartRuns scores, a bar a run, oldest on the left, the best one marked. The page reads
// the history from the save store each time it opens.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "persist/run_history.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class SaveAndLoad;
class ScreenResolutions;

// The lines of the page for the runs and totals, in a language (tests read them too).
struct StatsLines {
    std::string totals;
    std::string catches;
    std::string recent;
    std::string deaths;
};
StatsLines statsLines(const RunTotals& totals, const RecentScores& recent, bool chinese);

class StatsPage : public eng::Behaviour {
  public:
    static constexpr std::size_t kChartRuns = 50;

    const char* typeName() const override { return "StatsPage"; }
    void describe(eng::FieldTable& t) override;
    void update() override;

    SaveAndLoad* saveLoad = nullptr;
    const ScreenResolutions* screenRes = nullptr;
    eng::CanvasGroup* group = nullptr;  // the page's: it reads the history as it opens
    eng::Text* totalsLine = nullptr;
    eng::Text* catchesLine = nullptr;
    eng::Text* recentLine = nullptr;
    eng::Text* deathsLine = nullptr;
    eng::Text* emptyLine = nullptr;  // shown while there is no run to chart
    eng::Text* bestMark = nullptr;   // over the best run's bar
    float chartWidth = 800.0f;       // canvas units the bars share
    float chartHeight = 440.0f;      // the best run's bar
    // One bar a run, oldest first; unused bars are hidden.
    std::array<eng::Image*, kChartRuns> bars{};
    std::int32_t chartedRuns = 0;  // bars showing
    std::int32_t bestBar = -1;     // the marked one, -1 with none

    // Reads the history and writes the page (also when the page opens).
    void Refresh();

  private:
    bool shown_ = false;
    std::int32_t shownLanguage_ = 0;
    RunTotals totals_;
    std::vector<RunRecord> recent_;
    void write();
};

}  // namespace lily
