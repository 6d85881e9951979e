#include "content/river_seed_content.h"

#include <cinttypes>
#include <cstdio>

#include "content/interface_captions.h"
#include "content/main_scene_sections.h"
#include "content/ui_builders.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/river_seed.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec2;

namespace {

// The menu's day's best changes only with the day and the day's best: a look once a second is
// plenty and keeps the clock out of most frames.
constexpr double kTodayCheckInterval = 1.0;  // s

}  // namespace

void buildRiverSeedControls(eng::Scene& s, const SceneHubs& h) {
    Variable_Manager& vm = *h.varManager;
    GameObject* prompt = reached(h.deathPrompt.prompt, "death prompt", "panel");
    GameObject* menu = reached(h.intro.menu, "intro", "menu");
    GameObject* restartObject = reached(h.deathPrompt.restart, "death prompt", "restart");
    eng::Button* restart =
        restartObject != nullptr ? restartObject->getComponent<eng::Button>() : nullptr;
    if (prompt == nullptr || menu == nullptr || restart == nullptr || vm.playBtn == nullptr) {
        LOG_ERROR("the river's seed controls need the death prompt, its restart and the menu");
        return;
    }
    const Vec2 bottom{0.5f, 0.0f};
    const Vec2 mid{0.5f, 0.5f};

    auto& view = prompt->add<RiverSeedView>();
    view.mainControl = h.mainControl;
    view.varManager = &vm;
    view.promptGroup = prompt->getComponent<eng::CanvasGroup>();
    view.menu = menu;

    // The seed sits on a card of its own under the panel, with the button that plays the same
    // river again: the panel's own rows are full.
    GameObject& card = s.create("RiverCard", prompt);
    // Low enough to leave the panel's buttons clear, high enough to stay on an upright phone.
    ui::rect(card, bottom, bottom, {0, -135}, {700, 220});
    card.add<eng::Image>().sprite = "panel";
    const Vec2 top{0.5f, 1.0f};
    view.seedLine = &ui::label(s, &card, "RiverSeed", "", top, {0, -50}, {660, 70}, 40);
    eng::Button& again = ui::button(s, &card, "PlayAgain", bottom, {0, 80}, {620, 120}, "button");
    view.againCaption =
        &ui::label(s, again.gameObject(), "Caption", "", mid, {0, 0}, {600, 100}, 40);
    auto& againCalls = again.gameObject()->add<FunctionCalls>();
    againCalls.varManager = &vm;
    // The restart does the rest: the river it lays keeps this run's seed.
    again.onClick.push_back([&againCalls, restart] {
        againCalls.PlayRiverAgain();
        restart->click();
    });

    // The daily button: the day's river, then the play button's start.
    eng::Button& daily = ui::button(s, menu, "Daily", bottom, {-330, 520}, {260, 200}, "button");
    view.dailyCaption =
        &ui::label(s, daily.gameObject(), "Caption", "", mid, {0, 30}, {250, 70}, 38);
    view.dailyBest = &ui::label(s, daily.gameObject(), "DayBest", "", mid, {0, -40}, {250, 50}, 28);
    auto& dailyCalls = daily.gameObject()->add<FunctionCalls>();
    dailyCalls.varManager = &vm;
    eng::Button* play = vm.playBtn;
    daily.onClick.push_back([&dailyCalls, play] {
        dailyCalls.PlayDailyRiver();
        play->click();
    });
}

void RiverSeedView::show(eng::Text* label, const char* text) {
    if (label != nullptr && label->text != text)
        label->setText(text);
}

void RiverSeedView::update() {
    if (mainControl == nullptr)
        return;
    const bool zh = inChinese(varManager);
    char buf[96];
    if (promptGroup != nullptr && promptGroup->alpha > 0.0f) {
        const MainControl& mc = *mainControl;
        if (mc.dailyRiver) {
            const std::int32_t best =
                mc.saveLoad != nullptr ? mc.saveLoad->DayBestOf(mc.dailyDate) : 0;
            std::snprintf(buf, sizeof buf,
                          zh ? "每日河流 %" PRId64 " · 今日最佳 %d"
                             : "Daily river %" PRId64 " · day's best %d",
                          mc.riverSeed, static_cast<int>(best));
        } else {
            std::snprintf(buf, sizeof buf, zh ? "河流 %" PRId64 : "River %" PRId64, mc.riverSeed);
        }
        show(seedLine, buf);
        show(againCaption, zh ? "再玩这条河" : "Play this river again");
    }
    if (menu != nullptr && menu->activeInHierarchy()) {
        const double now = engine().time.unscaledTime;
        if (todayCheckedAt_ < 0.0 || now - todayCheckedAt_ >= kTodayCheckInterval) {
            todayCheckedAt_ = now;
            const std::string today = isoDate(mainControl->TodayUtc());
            if (today != today_)
                today_ = today;
        }
        const std::int32_t best =
            mainControl->saveLoad != nullptr ? mainControl->saveLoad->DayBestOf(today_) : 0;
        show(dailyCaption, zh ? "每日河流" : "Daily river");
        std::snprintf(buf, sizeof buf, zh ? "今日最佳 %d" : "Today's best %d",
                      static_cast<int>(best));
        show(dailyBest, buf);
    }
}

// The cached date and its check time are left out, since update() works them out again.
void RiverSeedView::describe(eng::FieldTable& t) {
    t.addRef("mainControl", mainControl);
    t.addRef("varManager", varManager);
    t.addRef("promptGroup", promptGroup);
    t.addRef("seedLine", seedLine);
    t.addRef("againCaption", againCaption);
    t.addRef("menu", menu);
    t.addRef("dailyCaption", dailyCaption);
    t.addRef("dailyBest", dailyBest);
}

}  // namespace lily::content
