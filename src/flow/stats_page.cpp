/*
 * Turns the stored run history into the stats page's text lines and bar chart. When the page's
 * group becomes visible, update calls Refresh, which loads the totals and recent runs into
 * members, and write lays them out. A language change while the page shows calls write alone, on
 * the data already loaded. The text comes from statsLines, which depends only on its arguments.
 * The runs are held newest first and drawn oldest first, so indexes are mirrored between list and
 * chart.
 */
#include "flow/stats_page.h"

#include <algorithm>
#include <cstdio>

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "shared/label_number.h"
#include "startup/screen_resolutions.h"

namespace lily {

namespace {

// The shortest bar still shows that a run was played.
constexpr float kMinBarHeight = 6.0f;  // canvas units
// Space between bars, as a share of a bar's slot.
constexpr float kBarGap = 0.2f;
const eng::Color kBarColor{0.45f, 0.78f, 0.42f, 1.0f};
const eng::Color kBestColor{0.96f, 0.76f, 0.2f, 1.0f};

// Drops the seconds from one hour on: 125,000 ms reads "2 min 05 s", 3,725,000 ms reads "1 h 02
// min". Each part is cut down, not rounded.
std::string duration(std::int64_t ms, bool zh) {
    const std::int64_t minutes = ms / 60000;
    char buf[64];
    if (minutes >= 60) {
        std::snprintf(buf, sizeof buf, zh ? "%lld 小时 %02lld 分" : "%lld h %02lld min",
                      static_cast<long long>(minutes / 60), static_cast<long long>(minutes % 60));
    } else {
        std::snprintf(buf, sizeof buf, zh ? "%lld 分 %02lld 秒" : "%lld min %02lld s",
                      static_cast<long long>(minutes), static_cast<long long>(ms / 1000 % 60));
    }
    return buf;
}

}  // namespace

// Builds the lines without touching the page or the store, so the same input gives the same text.
StatsLines statsLines(const RunTotals& t, const RecentScores& r, bool zh) {
    StatsLines out;
    out.totals = (zh ? "局数 " : "Runs ") + withThousands(t.runs) +
                 (zh ? "   游戏时间 " : "   Time played ") + duration(t.playedMs, zh);
    out.catches = (zh ? "距离 " : "Distance ") + withThousands(t.distance) +
                  (zh ? "   苍蝇 " : "   Flies ") + withThousands(t.flies) +
                  (zh ? "   宝石 " : "   Gems ") + withThousands(t.gems);
    const std::string last = std::to_string(r.count);
    // Best and median mean nothing without a run, so a count of 0 gets a sentence of its own.
    out.recent = r.count == 0 ? std::string(zh ? "还没有成绩" : "No runs yet")
                              : (zh ? "最近 " + last + " 局: 最高 " : "Last " + last + ": best ") +
                                    withThousands(r.best) + (zh ? "   中位数 " : "   median ") +
                                    withThousands(r.median);
    // The deaths by cause, in the order of the causes; a run that ended alive is not a death.
    struct Cause {
        RunEnd end;
        const char* en;
        const char* zh;
    };
    const Cause causes[] = {{RunEnd::Camera, "crocodile", "鳄鱼追上"},
                            {RunEnd::PadCroc, "bitten", "被咬"},
                            {RunEnd::Underwater, "underwater", "水下"},
                            {RunEnd::Fell, "fell", "落水"}};
    out.deaths = zh ? "死因: " : "Deaths: ";
    bool first = true;
    for (const Cause& c : causes) {
        if (!first)
            out.deaths += "  ";
        first = false;
        // The count is looked up by the cause's enum value, not by its place in the list above, so
        // the list can be reordered freely.
        out.deaths += std::string(zh ? c.zh : c.en) + " " +
                      withThousands(t.byCause[static_cast<std::size_t>(c.end)]);
    }
    return out;
}

void StatsPage::update() {
    // Without a group the page counts as showing from the first update, and so loads its history
    // once.
    const bool showing = group == nullptr || group->alpha > 0.0f;
    // Only the step from hidden to showing reads the store; an open page does not reload on every
    // frame.
    if (showing && !shown_)
        Refresh();
    shown_ = showing;
    const std::int32_t lang =
        screenRes != nullptr ? screenRes->languageDefault : ScreenResolutions::kEnglish;
    // Refresh has just recorded the language through write, so a page that opened in this update
    // is not written twice. A change made while the page is hidden is picked up by the next
    // opening.
    if (showing && lang != shownLanguage_)
        write();
}

void StatsPage::Refresh() {
    // Without a save store the members keep what they had, and the page is still written from
    // them.
    if (saveLoad != nullptr) {
        totals_ = saveLoad->LoadRunTotals();
        recent_ = saveLoad->LoadRunHistory(static_cast<int>(kChartRuns));
    }
    write();
}

void StatsPage::write() {
    const std::int32_t lang =
        screenRes != nullptr ? screenRes->languageDefault : ScreenResolutions::kEnglish;
    shownLanguage_ = lang;
    // Any code but Chinese gives the English texts.
    const bool zh = lang == ScreenResolutions::kChinese;
    const RecentScores recent = summarizeScores(recent_);
    const StatsLines lines = statsLines(totals_, recent, zh);
    auto put = [](eng::Text* t, const std::string& s) {
        if (t != nullptr)
            t->setText(s);
    };
    put(totalsLine, lines.totals);
    put(catchesLine, lines.catches);
    put(recentLine, lines.recent);
    put(deathsLine, lines.deaths);
    put(emptyLine, recent_.empty() ? (zh ? "玩一局, 这里就会有你的成绩图"
                                         : "Play a run and its score shows here")
                                   : "");

    // The bars: oldest on the left, so the newest run is the last bar.
    const std::size_t n = std::min(recent_.size(), kChartRuns);
    chartedRuns = static_cast<std::int32_t>(n);
    // Mirrors the best run's index into bar order: with 3 runs and the newest one best, index 0
    // becomes bar 2.
    bestBar = recent.bestIndex < 0
                  ? -1
                  : static_cast<std::int32_t>(n - 1 - static_cast<std::size_t>(recent.bestIndex));
    // The slot is a fixed fiftieth of the width, 16 units of 800, so a short history fills the
    // left of the chart and its bars do not widen.
    const float slot = chartWidth / static_cast<float>(kChartRuns);
    for (std::size_t i = 0; i < kChartRuns; ++i) {
        eng::Image* bar = bars[i];
        if (bar == nullptr)
            continue;
        const bool used = i < n;
        bar->gameObject()->setActive(used);
        if (!used)
            continue;
        // Bar 0 takes the last element, the oldest run; the newest, element 0, goes to bar n - 1.
        const RunRecord& run = recent_[n - 1 - i];
        // Heights are relative to the best score: 50 against a best of 200 gives 0.25, or 110 of
        // 440 units. When the best is 0 the division is skipped and every used bar gets the
        // minimum height.
        const float share = recent.best > 0
                                ? static_cast<float>(run.score) / static_cast<float>(recent.best)
                                : 0.0f;
        auto* rt = bar->gameObject()->getComponent<eng::RectTransform>();
        // Half a slot is added to reach the slot's middle: bar 0 sits at 8, bar 1 at 24, each 12.8
        // wide.
        rt->anchoredPosition = {slot * (static_cast<float>(i) + 0.5f), 0.0f};
        rt->sizeDelta = {slot * (1.0f - kBarGap), std::max(kMinBarHeight, chartHeight * share)};
        bar->color = static_cast<std::int32_t>(i) == bestBar ? kBestColor : kBarColor;
    }
    if (bestMark != nullptr) {
        bestMark->gameObject()->setActive(bestBar >= 0);
        if (bestBar >= 0) {
            auto* rt = bestMark->gameObject()->getComponent<eng::RectTransform>();
            // Over the best bar, kept inside the chart at either end.
            const float x = slot * (static_cast<float>(bestBar) + 0.5f);
            // A mark 200 wide over bar 0 would be centred at 8 and is moved to 100; on the right
            // it stops at 700. The clamp needs a mark no wider than the chart, or its bounds would
            // cross.
            rt->anchoredPosition = {
                std::clamp(x, rt->sizeDelta.x * 0.5f, chartWidth - rt->sizeDelta.x * 0.5f),
                chartHeight + 40.0f};
            bestMark->setText((zh ? "\u2605 最高 " : "\u2605 best ") + withThousands(recent.best));
        }
    }
}

void StatsPage::describe(eng::FieldTable& t) {
    t.addRef("saveLoad", saveLoad);
    t.addRef("screenRes", screenRes);
    t.addRef("group", group);
    t.addRef("totalsLine", totalsLine);
    t.addRef("catchesLine", catchesLine);
    t.addRef("recentLine", recentLine);
    t.addRef("deathsLine", deathsLine);
    t.addRef("emptyLine", emptyLine);
    t.addRef("bestMark", bestMark);
    t.add("chartWidth", chartWidth);
    t.add("chartHeight", chartHeight);
    // The count is the full array of 50, unused bars included; chartedRuns tells how many are in
    // use.
    t.addArray(
        "bars",
        [this](std::size_t i) {
            return eng::FieldTable::refValue(static_cast<const eng::Component*>(bars[i]));
        },
        {}, [] { return kChartRuns; });
    t.add("chartedRuns", chartedRuns);
    t.add("bestBar", bestBar);
}

}  // namespace lily
