// The player's own pages from the menu (the history of runs, the achievements), and the keeper
// that adds every finished run to the history.
#include <algorithm>
#include <string>
#include <vector>

#include "content/main_scene_sections.h"
#include "content/menu_looks.h"
#include "content/menus_content.h"
#include "content/ui_builders.h"
#include "flow/achievements_page.h"
#include "flow/stats_page.h"
#include "persist/save_and_load.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "run/run_history_keeper.h"
#include "startup/variable_manager.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec2;

namespace {

// ---- scene values (canvas units at the 1080 x 1920 reference)

const Vec2 kMid{0.5f, 0.5f};
const Vec2 kBottom{0.5f, 0.0f};
// The menu's two buttons stand right of the play button, as the daily river does on its left.
const Vec2 kMenuButtonSize{260.0f, 95.0f};
constexpr float kMenuButtonX = 330.0f;
constexpr float kStatsButtonY = 572.0f;
constexpr float kAchievementsButtonY = 468.0f;
// The stats page: four lines of figures, then the chart.
constexpr float kFirstLineY = 480.0f;
constexpr float kLineStep = 72.0f;
const Vec2 kLineSize{860.0f, 66.0f};
const Vec2 kChartSize{820.0f, 560.0f};
constexpr float kChartY = -170.0f;
constexpr float kChartInset = 10.0f;  // between the chart's edge and its bars
// The achievements page: a tab per frog, then its three achievements, four lines each.
constexpr float kTabsY = 500.0f;
constexpr float kTabX0 = -315.0f;
constexpr float kTabStep = 210.0f;
const Vec2 kTabSize{200.0f, 100.0f};
constexpr float kFirstBlockY = 340.0f;  // the first achievement's name
constexpr float kBlockStep = 320.0f;
const Vec2 kBlockSize{880.0f, 290.0f};
const eng::Color kBlockBack{0.05f, 0.1f, 0.16f, 1.0f};   // opaque: text lies on it
const eng::Color kChartBack{0.03f, 0.07f, 0.11f, 1.0f};  // opaque: text lies on it

eng::Button& menuButton(eng::Scene& s, const SceneHubs& h, GameObject* menu, const char* name,
                        const char* en, const char* zh, float y, const MenuPage& page) {
    eng::Button& b =
        ui::button(s, menu, name, kBottom, {kMenuButtonX, y}, kMenuButtonSize, "button");
    localisedLabel(s, h, b.gameObject(), "Caption", en, zh, kMid, {0, 0},
                   {kMenuButtonSize.x - 16, kMenuButtonSize.y}, 38)
        .shrinkToFit = true;
    FunctionCalls* calls = page.calls;
    eng::Animator* anim = page.anim;
    b.onClick.push_back([calls, anim] { calls->PlayUI_In(anim); });
    return b;
}

void buildStats(eng::Scene& s, const SceneHubs& h, GameObject* menu) {
    MenuPage page = buildMenuPage(s, h, "StatsPage", "YOUR RUNS", "你的成绩");
    auto& stats = page.page->add<StatsPage>();
    stats.saveLoad = h.saveLoad;
    stats.screenRes = h.varManager->screenRes;
    stats.group = page.group;
    eng::Text** lines[] = {&stats.totalsLine, &stats.catchesLine, &stats.recentLine,
                           &stats.deathsLine};
    const char* names[] = {"Totals", "Catches", "Recent", "Deaths"};
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        eng::Text& t =
            ui::label(s, page.card, names[i], "", kMid,
                      {0, kFirstLineY - kLineStep * static_cast<float>(i)}, kLineSize, 40);
        t.shrinkToFit = true;
        *lines[i] = &t;
    }
    GameObject& chart = s.create("Chart", page.card);
    ui::rect(chart, kMid, kMid, {0, kChartY}, kChartSize);
    chart.add<eng::Image>().color = kChartBack;
    GameObject& bars = s.create("Bars", &chart);
    stats.chartWidth = kChartSize.x - 2 * kChartInset;
    stats.chartHeight = kChartSize.y - 2 * kChartInset - 90.0f;  // room for the best's mark
    ui::rect(bars, {0, 0}, {0, 0}, {kChartInset, kChartInset}, {stats.chartWidth, kChartSize.y});
    bars.getComponent<eng::RectTransform>()->pivot = {0.0f, 0.0f};
    for (std::size_t i = 0; i < StatsPage::kChartRuns; ++i) {
        GameObject& bar = s.create("Bar_" + std::to_string(i), &bars);
        auto& rt = ui::rect(bar, {0, 0}, {0, 0}, {0, 0}, {10, 10});
        rt.pivot = {0.5f, 0.0f};  // bars grow up from the chart's floor
        stats.bars[i] = &bar.add<eng::Image>();
        bar.setActive(false);
    }
    eng::Text& mark = ui::label(s, &bars, "BestMark", "", {0, 0}, {0, 0}, {240, 60}, 36);
    mark.shrinkToFit = true;
    stats.bestMark = &mark;
    mark.gameObject()->setActive(false);
    eng::Text& empty = ui::label(s, &chart, "Empty", "", kMid, {0, 0}, {760, 100}, 40);
    empty.shrinkToFit = true;
    stats.emptyLine = &empty;
    localisedLabel(s, h, page.card, "ChartCaption",
                   "The last 50 runs' scores, the newest on the right",
                   "最近 50 局的得分, 最新的在右边", kMid,
                   {0, kChartY - kChartSize.y * 0.5f - 50.0f}, kLineSize, 34)
        .shrinkToFit = true;
    menuButton(s, h, menu, "Stats", "Your runs", "成绩", kStatsButtonY, page);
}

void buildAchievements(eng::Scene& s, const SceneHubs& h, GameObject* menu) {
    MenuPage page = buildMenuPage(s, h, "AchievementsPage", "ACHIEVEMENTS", "成就");
    auto& ach = page.page->add<AchievementsPage>();
    ach.mainControl = h.mainControl;
    ach.saveLoad = h.saveLoad;
    ach.screenRes = h.varManager->screenRes;
    ach.group = page.group;
    AchievementsPage* a = &ach;
    // A tab per frog, named as the frog screen names them; one is always chosen.
    for (std::size_t f = 0; f < AchievementsPage::kFrogs; ++f) {
        GameObject& o = s.create("Frog_" + std::to_string(f), page.card);
        ui::rect(o, kMid, kMid, {kTabX0 + kTabStep * static_cast<float>(f), kTabsY}, kTabSize);
        auto& img = o.add<eng::Image>();
        img.sprite = "tab";
        eng::Toggle* self = &o.add<eng::Toggle>();
        localisedLabel(s, h, &o, "Text", Variable_Manager::frogNameEng[f].c_str(),
                       Variable_Manager::frogNameChinese[f].c_str(), kMid, {0, 0},
                       {kTabSize.x - 12, kTabSize.y}, 40)
            .shrinkToFit = true;
        auto& look = o.add<ToggleLook>();
        look.toggle = self;
        look.track = &img;
        ach.frogTabs[f] = self;
        const auto frog = static_cast<std::int32_t>(f);
        self->onValueChanged.push_back([a, self, frog](bool on) {
            if (on)
                a->ShowFrog(frog);
            else if (a->frog == frog)
                self->setIsOnWithoutNotify(true);
        });
    }
    for (std::size_t k = 0; k < AchievementsPage::kPerFrog; ++k) {
        const float top = kFirstBlockY - kBlockStep * static_cast<float>(k);
        GameObject& block = s.create("Achievement_" + std::to_string(k), page.card);
        ui::rect(block, kMid, kMid, {0, top - kBlockSize.y * 0.5f + 40.0f}, kBlockSize);
        block.add<eng::Image>().color = kBlockBack;
        auto line = [&](const char* name, float y, float font) -> eng::Text* {
            eng::Text& t = ui::label(s, page.card, name, "", kMid, {0, y}, kLineSize, font);
            t.shrinkToFit = true;
            return &t;
        };
        const std::string n = std::to_string(k);
        ach.names[k] = line(("Name_" + n).c_str(), top, 50);
        ach.earns[k] = line(("Earns_" + n).c_str(), top - 66, 36);
        ach.gives[k] = line(("Gives_" + n).c_str(), top - 122, 36);
        ach.progress[k] = line(("Progress_" + n).c_str(), top - 184, 40);
    }
    // The frog in use is the one whose page opens first.
    if (h.saveLoad != nullptr)
        ach.frog = std::clamp(h.saveLoad->frogNum, 0, 3);
    menuButton(s, h, menu, "Achievements", "Achievements", "成就", kAchievementsButtonY, page);
}

}  // namespace

void buildPlayerPages(eng::Scene& s, const SceneHubs& h) {
    // The keeper ends a run before the ways out reset it, as the ghost does.
    GameObject& keeperObject = s.create("RunHistory", h.ui);
    auto& keeper = keeperObject.add<RunHistoryKeeper>();
    keeper.mainControl = h.mainControl;
    keeper.prMan = h.prMan;
    keeper.saveLoad = h.saveLoad;
    for (eng::Button* b : waysOutOfARun(s, h))
        b->onClick.insert(b->onClick.begin(), [&keeper] { keeper.EndRun(); });
    GameObject* menu = reached(h.intro.menu, "intro", "menu");
    if (menu == nullptr)
        return;
    buildStats(s, h, menu);
    buildAchievements(s, h, menu);
}

}  // namespace lily::content
