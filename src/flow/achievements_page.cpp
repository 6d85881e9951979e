/*
 * Shows one frog's achievements at a time: name, how to earn it, what it gives and how far the
 * player has come. The wording comes from a fixed table, the earned flags and dates from the save,
 * and the running counts from the main control. ShowFrog changes the frog and redraws at once,
 * while update redraws when the page becomes visible or the language changes under it. Both go
 * through Refresh, which turns frog and row into a table index and asks progressLine for the last
 * line. A count that moves while the page stays open therefore appears at the next redraw.
 */
#include "flow/achievements_page.h"

#include <algorithm>
#include <cmath>

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "run/main_control.h"
#include "shared/label_number.h"
#include "startup/screen_resolutions.h"

namespace lily {

namespace {

// What an achievement counts, and the stored counter that holds it.
enum class Counter {
    // For goals reached within a single run: there is no running total to show, so the row's
    // target is 0 and its count texts are empty.
    None,
    FliesDaz,
    GemsDavo,
    SwimDavo,
    FliesRerir,
    GemsORerir,
    SwimORerir,
    // Not a stored total: it is counted afresh from the accessories worn now.
    Outfit
};

// One table row, with each text in both languages. Only this page reads it, so changing a target
// here alters what is displayed and not when the achievement is granted.
struct AchievementText {
    const char* nameEn;
    const char* nameZh;
    const char* earnEn;
    const char* earnZh;
    const char* giveEn;
    const char* giveZh;
    Counter counter;
    float target;
    const char* countEn;  // "Flies caught as Daz"
    const char* countZh;
};

// The twelve, in achievement order: three per frog (Daz, Davo, Rerir, O'Rerir). The thresholds
// and effects are the ones the game applies where it counts them.
constexpr AchievementText kTexts[] = {
    {"Five hundred", "五百", "Score 500 in a run as Daz", "用彦在一局中得到 500 分",
     "Flies x1.1 as Daz (x1.4 with his outfit)", "彦的苍蝇 x1.1 (配齐装备 x1.4)", Counter::None, 0,
     "", ""},
    {"Fly catcher", "捕蝇能手", "Catch 1,000 flies as Daz", "用彦抓到 1,000 只苍蝇",
     "Every hop of Daz is a high jump", "彦的每一跳都是高跳", Counter::FliesDaz, 1000,
     "Flies caught as Daz", "彦抓到的苍蝇"},
    {"Dressed up", "盛装打扮", "Wear all three of Daz's accessories", "给彦戴上全部三件饰品",
     "Flies x1.3, gems x1.3 as Daz", "彦的苍蝇 x1.3, 宝石 x1.3", Counter::Outfit, 3,
     "Accessories worn", "已戴饰品"},
    {"Gem hunter", "宝石猎人", "Pick up 500 gems as Davo", "用瑞安捡到 500 颗宝石",
     "Gems x1.1 as Davo", "瑞安的宝石 x1.1", Counter::GemsDavo, 500, "Gems picked up as Davo",
     "瑞安捡到的宝石"},
    {"Deep diver", "深潜者", "Swim 1,000 as Davo", "用瑞安游 1,000 米", "Davo swims twice as fast",
     "瑞安游得快一倍", Counter::SwimDavo, 1000, "Swum as Davo", "瑞安游过的距离"},
    {"Jetpack", "喷气背包", "Wear all three of Davo's accessories", "给瑞安戴上全部三件饰品",
     "The jetpack skill, while they are worn", "喷气背包技能 (戴着时)", Counter::Outfit, 3,
     "Accessories worn", "已戴饰品"},
    {"A thousand", "一千", "Score 1,000 in a run as Rerir", "用布莱恩在一局中得到 1,000 分",
     "Flies x1.2 as Rerir", "布莱恩的苍蝇 x1.2", Counter::None, 0, "", ""},
    {"Swarm", "蝇群", "Catch 10,000 flies as Rerir", "用布莱恩抓到 10,000 只苍蝇",
     "A free revive for Rerir, from the next start", "布莱恩可免费复活 (下次启动起)",
     Counter::FliesRerir, 10000, "Flies caught as Rerir", "布莱恩抓到的苍蝇"},
    {"Camouflage", "伪装", "Wear all three of Rerir's accessories", "给布莱恩戴上全部三件饰品",
     "The camouflage skill, while they are worn", "伪装技能 (戴着时)", Counter::Outfit, 3,
     "Accessories worn", "已戴饰品"},
    {"Gem hoard", "宝石宝库", "Pick up 1,000 gems as O'Rerir in one sitting",
     "用奥布莱恩在一次游戏中捡到 1,000 颗宝石", "Flies x1.4 as O'Rerir", "奥布莱恩的苍蝇 x1.4",
     Counter::GemsORerir, 1000, "Gems picked up as O'Rerir since the game started",
     "本次游戏奥布莱恩捡到的宝石"},
    {"Long swim", "长泳", "Swim 5,000 as O'Rerir", "用奥布莱恩游 5,000 米", "Gems x1.2 as O'Rerir",
     "奥布莱恩的宝石 x1.2", Counter::SwimORerir, 5000, "Swum as O'Rerir", "奥布莱恩游过的距离"},
    {"Slow motion", "慢动作", "Wear all three of O'Rerir's accessories",
     "给奥布莱恩戴上全部三件饰品", "The slow-motion skill, while they are worn",
     "慢动作技能 (戴着时)", Counter::Outfit, 3, "Accessories worn", "已戴饰品"},
};
// Refresh indexes the table by frog and row without a bounds check, and the array takes its size
// from its rows, so a forgotten or extra row has to stop the build here.
static_assert(std::size(kTexts) == AchievementsPage::kFrogs * AchievementsPage::kPerFrog);

const eng::Color kEarnedColor{0.96f, 0.76f, 0.2f, 1.0f};
const eng::Color kNotYetColor{1.0f, 1.0f, 1.0f, 1.0f};

// Reads the current value behind a row as a float. `index` matters only for outfits, where it
// tells whose accessories to count.
float counterValue(Counter c, std::size_t index, const SaveAndLoad& sl, const MainControl& mc) {
    switch (c) {
        case Counter::FliesDaz:
            return mc.flyAmountDaz;
        case Counter::GemsDavo:
            return mc.collectedGemsDavo;
        case Counter::SwimDavo:
            return mc.forwardDistDavo;
        case Counter::FliesRerir:
            return mc.flyAmountRerir;
        case Counter::GemsORerir:
            return mc.collectedGemsORerir;
        case Counter::SwimORerir:
            return mc.forwardDistORerir;
        // Integer division rounds the index down to the frog's first slot: with three per frog,
        // index 5 gives 5 / 3 * 3 = 3, so slots 3, 4 and 5 are counted. This relies on the
        // accessories being stored in the same frog order as the achievements.
        case Counter::Outfit: {
            const std::size_t first =
                index / AchievementsPage::kPerFrog * AchievementsPage::kPerFrog;
            float worn = 0;
            // A slot beyond the end of the saved list counts as not worn.
            for (std::size_t k = first; k < first + AchievementsPage::kPerFrog; ++k)
                worn += k < sl.equiAcc.size() && sl.equiAcc[k] ? 1.0f : 0.0f;
            return worn;
        }
        case Counter::None:
            break;
    }
    return 0.0f;
}

}  // namespace

// Gives the star line for an earned achievement, otherwise a count towards the goal. An index past
// the table gives an empty string.
std::string AchievementsPage::progressLine(std::size_t index, const SaveAndLoad& sl,
                                           const MainControl& mc, bool zh) {
    if (index >= std::size(kTexts))
        return {};
    // The saved flag decides first and alone. An outfit once earned still reads as earned after
    // its accessories come off, and a full count without the flag still shows as a count.
    if (index < sl.achievementsSaved.size() && sl.achievementsSaved[index]) {
        // Flags and dates are separate lists, so the date's index is checked on its own. A missing
        // or empty date falls back to the line without a day.
        const std::string& day =
            index < sl.achievementDates.size() ? sl.achievementDates[index] : std::string();
        if (day.empty())
            return zh ? "\u2605 已获得" : "\u2605 Earned";
        return zh ? "\u2605 已获得于 " + day : "\u2605 Earned on " + day;
    }
    const AchievementText& a = kTexts[index];
    if (a.counter == Counter::None)
        return zh ? "尚未获得" : "Not earned yet";
    // Whole units, never past the goal: the counters count in multiplier steps.
    const auto have = static_cast<std::int64_t>(
        std::floor(std::clamp(counterValue(a.counter, index, sl, mc), 0.0f, a.target)));
    // For example, 1234.7 flies towards 10000 are shown as 1234, and 10250 as 10000.
    return std::string(zh ? a.countZh : a.countEn) + ": " + withThousands(have) + " / " +
           withThousands(static_cast<std::int64_t>(a.target));
}

void AchievementsPage::update() {
    // Without a group the page counts as always showing. With one, any alpha above zero will do,
    // so the texts are in place from the first frame of a fade-in.
    const bool showing = group == nullptr || group->alpha > 0.0f;
    const std::int32_t lang =
        screenRes != nullptr ? screenRes->languageDefault : ScreenResolutions::kEnglish;
    // Redraws on the change from hidden to showing, not on every frame. A language change while
    // hidden waits for the next opening, which redraws anyway.
    if (showing && (!shown_ || lang != shownLanguage_))
        Refresh();
    // Stored on hidden frames too, since that is what lets the next opening count as a change and
    // pick up fresh counts.
    shown_ = showing;
}

// Numbers outside the frogs are ignored and the current page stays. Refresh depends on this range,
// as it uses `frog` as an index unchecked.
void AchievementsPage::ShowFrog(std::int32_t f) {
    if (f < 0 || f >= static_cast<std::int32_t>(kFrogs))
        return;
    frog = f;
    Refresh();
}

void AchievementsPage::Refresh() {
    const std::int32_t lang =
        screenRes != nullptr ? screenRes->languageDefault : ScreenResolutions::kEnglish;
    // Remembered here rather than in update, so a redraw through ShowFrog also counts and update
    // does not repeat it.
    shownLanguage_ = lang;
    const bool zh = lang == ScreenResolutions::kChinese;
    for (std::size_t i = 0; i < kFrogs; ++i) {
        if (frogTabs[i] != nullptr)
            frogTabs[i]->setIsOnWithoutNotify(static_cast<std::int32_t>(i) == frog);
    }
    // The tabs are already right at this point; only the rows need the save and the counters, and
    // they keep their old text without them.
    if (saveLoad == nullptr || mainControl == nullptr)
        return;
    for (std::size_t k = 0; k < kPerFrog; ++k) {
        // Frog 2, row 1 gives 2 * 3 + 1 = 7, the "Swarm" entry.
        const std::size_t index = static_cast<std::size_t>(frog) * kPerFrog + k;
        const AchievementText& a = kTexts[index];
        // A save with a shorter list reads as not earned. The flag colours both the name and the
        // progress line, so the two always agree.
        const bool earned =
            index < saveLoad->achievementsSaved.size() && saveLoad->achievementsSaved[index];
        if (names[k] != nullptr) {
            names[k]->setText(zh ? a.nameZh : a.nameEn);
            names[k]->color = earned ? kEarnedColor : kNotYetColor;
        }
        if (earns[k] != nullptr)
            earns[k]->setText(zh ? a.earnZh : a.earnEn);
        // The std::string is needed to join the pieces, as two plain literals cannot be added.
        if (gives[k] != nullptr)
            gives[k]->setText(std::string(zh ? "奖励: " : "Gives: ") + (zh ? a.giveZh : a.giveEn));
        if (progress[k] != nullptr) {
            progress[k]->setText(progressLine(index, *saveLoad, *mainControl, zh));
            progress[k]->color = earned ? kEarnedColor : kNotYetColor;
        }
    }
}

void AchievementsPage::describe(eng::FieldTable& t) {
    t.addRef("mainControl", mainControl);
    t.addRef("saveLoad", saveLoad);
    t.addRef("screenRes", screenRes);
    t.addRef("group", group);
    // Lists each label array as references. The callbacks hold the page's own arrays by reference,
    // so they see later changes but must not be used after the page is gone.
    auto refs = [&t](const char* name, auto& a) {
        t.addArray(
            name,
            [&a](std::size_t i) {
                return eng::FieldTable::refValue(static_cast<const eng::Component*>(a[i]));
            },
            {}, [&a] { return a.size(); });
    };
    refs("frogTabs", frogTabs);
    refs("names", names);
    refs("earns", earns);
    refs("gives", gives);
    refs("progress", progress);
    t.add("frog", frog);
}

}  // namespace lily
