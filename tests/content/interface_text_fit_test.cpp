// Every label of the interface stays inside its rectangle, and inside the card or button that
// holds it, on a landscape laptop, a full-HD screen and an upright phone, in English and in
// Chinese: measured with the fonts and the line breaking the window draws with.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/game.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text_layout.h"
#include "platform/ui_layout.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "startup/screen_resolutions.h"
#include "support/error_watch.h"
#include "support/returning_player.h"
#include "world/player_death.h"

namespace lily::testing {
namespace {

struct Screen {
    int w, h;
    std::int32_t language;
};

const Screen kScreens[] = {
    {1280, 720, ScreenResolutions::kEnglish},  {1280, 720, ScreenResolutions::kChinese},
    {1920, 1080, ScreenResolutions::kEnglish}, {1920, 1080, ScreenResolutions::kChinese},
    {800, 1280, ScreenResolutions::kEnglish},  {800, 1280, ScreenResolutions::kChinese},
};

// A label drawn smaller than this, in pixels or as a share of its own size, does not read at a
// glance any more: fitting by shrinking that far means the rectangle is too small.
constexpr int kSmallestReadablePx = 11;
constexpr float kSmallestShare = 0.6f;
// Rectangles are resolved in floats; a label may touch its holder's edge.
constexpr float kSlack = 1.0f;

bool inside(const eng::RectTransform::Rect& in, const eng::RectTransform::Rect& out) {
    return in.x >= out.x - kSlack && in.y >= out.y - kSlack &&
           in.x + in.w <= out.x + out.w + kSlack && in.y + in.h <= out.y + out.h + kSlack;
}

class InterfaceText : public ::testing::Test {
  protected:
    void SetUp() override {
        errors.start();
        ASSERT_TRUE(eng::TextLayout::shared().ready())
            << "no font found: the interface's text cannot be measured";
    }
    void TearDown() override {
        ScreenResolutions::setStartupLanguage(0);
        errors.stop();
        eng::setLogLevel(eng::LogLevel::Info);
    }
    void open(const Screen& s) {
        eng::setLogLevel(eng::LogLevel::Error);
        ScreenResolutions::setStartupLanguage(s.language);
        engine = std::make_unique<eng::Engine>(7);
        engine->services.screenWidth = s.w;
        engine->services.screenHeight = s.h;
        screen = s;
        app::registerScenes(*engine);
        ASSERT_TRUE(lily::testing::loadAsReturningPlayer(*engine));
        scene = engine->scene();
        mc = scene->findObjectOfType<MainControl>(true);
        ASSERT_NE(mc, nullptr);
    }
    void seconds(double t) {
        double end = engine->time.time + t - 1e-9;
        while (engine->time.time < end) engine->frame();
    }

    // Checks every visible label of what the screen shows now (or, with `everyScreen`, every
    // label of every panel as if it were shown, where it sits in its own rectangle).
    void check(const char* what, bool everyScreen = false) {
        SCOPED_TRACE(std::string(what) + " at " + std::to_string(screen.w) + "x" +
                     std::to_string(screen.h) +
                     (screen.language == ScreenResolutions::kChinese ? " zh" : " en"));
        const eng::RectTransform::Rect window{0, 0, static_cast<float>(screen.w),
                                              static_cast<float>(screen.h)};
        // The nearest card, button or backing above each object: the image it is drawn on.
        std::unordered_map<const eng::GameObject*, eng::RectTransform::Rect> holder;
        std::vector<eng::Canvas*> canvases;
        int labels = 0;
        eng::walkInterface(
            *scene, screen.w, screen.h, canvases,
            [&](const eng::UiNode& n, eng::Button*, eng::Toggle*) {
                const eng::GameObject* up = n.object->parent();
                auto held = up != nullptr ? holder.find(up) : holder.end();
                if (auto* img = n.object->getComponent<eng::Image>();
                    img != nullptr && img->enabled && img->color.w > 0.0f &&
                    img->sprite != "backing")
                    holder[n.object] = n.rect;
                else if (held != holder.end())
                    holder[n.object] = held->second;
                auto* t = n.object->getComponent<eng::Text>();
                if (t == nullptr || t->text.empty() || (!everyScreen && n.alpha <= 0.0f))
                    return;
                ++labels;
                const float sx = n.sx > 0.0f ? n.sx : 1.0f, sy = n.sy > 0.0f ? n.sy : 1.0f;
                const int base = static_cast<int>(std::lround(t->fontSize * n.canvasScale));
                const eng::TextFit& fit = eng::fitText(*t, base, n.rect.w / sx, n.rect.h / sy);
                std::ostringstream who;
                who << n.object->path() << " \"" << t->text << "\" (" << fit.width << "x"
                    << fit.height << " px at " << fit.px << " px in " << n.rect.w << "x" << n.rect.h
                    << ")";
                EXPECT_TRUE(fit.fits) << who.str() << " leaves its rectangle";
                EXPECT_GE(fit.px, std::min(base, kSmallestReadablePx))
                    << who.str() << " is too small to read";
                EXPECT_GE(static_cast<float>(fit.px), kSmallestShare * static_cast<float>(base))
                    << who.str() << " had to shrink too far";
                if (everyScreen)
                    return;
                // The block where the window draws it: centred in height, placed by alignment.
                eng::RectTransform::Rect block{n.rect.x, n.rect.y + (n.rect.h - fit.height) * 0.5f,
                                               static_cast<float>(fit.width),
                                               static_cast<float>(fit.height)};
                if (t->align == eng::TextAlign::Center)
                    block.x = n.rect.x + (n.rect.w - fit.width) * 0.5f;
                if (t->align == eng::TextAlign::Right)
                    block.x = n.rect.x + n.rect.w - fit.width;
                EXPECT_TRUE(inside(block, window)) << who.str() << " leaves the screen";
                if (held != holder.end()) {
                    EXPECT_TRUE(inside(block, held->second))
                        << who.str() << " leaves the card or button it is on";
                }
            },
            everyScreen);
        EXPECT_GT(labels, 0) << "no label was checked";
    }

    ErrorWatch errors;
    std::unique_ptr<eng::Engine> engine;
    Screen screen{};
    eng::Scene* scene = nullptr;
    MainControl* mc = nullptr;
};

TEST_F(InterfaceText, TheMenuTheRunAndTheDeathPromptReadAtEverySize) {
    for (const Screen& s : kScreens) {
        open(s);
        seconds(0.5);
        check("the menu");
        check("every panel", true);
        // The frog screen's name and description, the longest texts of all, for every frog.
        for (int frog = 0; frog < 4; ++frog) {
            mc->fnCalls->SetFrogDescriptions(frog);
            check(("the frog screen of frog " + std::to_string(frog)).c_str(), true);
        }
        ASSERT_TRUE(app::startRun(*engine));
        seconds(0.5);
        check("the run");
        // A hop into the water: the run ends and the prompt comes up.
        mc->SetJump(mc->posVal, false);
        seconds(0.8);
        int lane = 0;
        while (lane == mc->posVal || lane == mc->hasRing) ++lane;
        mc->SetJump(lane, false);
        seconds(2.0);
        ASSERT_TRUE(mc->died);
        check("the death prompt");
    }
}

TEST_F(InterfaceText, EveryTutorialPopupFitsItsCard) {
    // Title shown, title, message and continue text of the five popups, as the game asks.
    struct Popup {
        int title, titleText, message, cont;
    };
    const Popup popups[] = {{0, 0, 0, 2}, {1, 7, 1, 3}, {1, 8, 6, 3}, {1, 4, 5, 3}, {1, 9, 10, 3}};
    for (const Screen& s : kScreens) {
        open(s);
        seconds(0.5);
        SaveAndLoad* saveLoad = scene->findObjectOfType<SaveAndLoad>(true);
        ASSERT_NE(saveLoad, nullptr);
        // The desktop hint under the message names keys, or pad buttons after a gamepad.
        for (eng::InputDevice device : {eng::InputDevice::Keyboard, eng::InputDevice::Gamepad}) {
            engine->input.lastDevice = device;
            for (int i = 0; i < 5; ++i) {
                const Popup& p = popups[i];
                saveLoad->popupMessagesPlayed[static_cast<std::size_t>(i)] = false;
                mc->pScr->PlayVideoPopup(p.title, p.titleText, p.message, p.cont, i, i, 1,
                                         saveLoad->introCamData);
                seconds(1.0);  // the card has bounced in
                check(("tutorial popup " + std::to_string(i) +
                       (device == eng::InputDevice::Gamepad ? " after a gamepad" : ""))
                          .c_str());
                mc->buttonPopup->setActive(false);
            }
        }
    }
}

}  // namespace
}  // namespace lily::testing
