// The menus' animation operations on small fixture panels, the attention pulse, the scroll
// reset and the pick-up indicator's fade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/fade_out_image.h"
#include "flow/ui_effects.h"
#include "flow/ui_position.h"
#include "platform/animator.h"
#include "platform/ui.h"
#include "run/function_calls.h"
#include "startup/variable_manager.h"
#include "support/engine_fixture.h"
#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

using enginetest::Harness;

// Builds a controller that holds the panel states by name and rests in Idle. A panel that still
// reads Idle after a call was therefore given nothing to play, which is how the tests below tell
// "left alone" from "played".
std::shared_ptr<eng::AnimatorController> panelStates() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->addState("Idle", 1.0f, true);
    for (const char* s : {"UI_bounceIn", "UI_bounceOut", "UI_bounceOut_Gems_Flies",
                          "UI_bounceIn_SV", "mainMenuIn", "mainMenuOut", "mm_StoreOut"})
        c->addState(s, 0.5f, false);
    c->defaultState = "Idle";
    return c;
}

// One panel named `name`, with a canvas group at `alpha`, and a command object to play it.
struct PanelScene {
    // The scene callback reads name and alpha through `this`, so both are set in the initializer
    // list before the harness is built in the constructor's body.
    std::string name;
    float alpha;
    // Filled in by the scene callback. The scene owns the component, so the pointer is good only
    // as long as h lives.
    eng::Animator* anim = nullptr;
    FunctionCalls* calls = nullptr;
    // Declared last, so it is destroyed first, while the name and alpha that its callback refers
    // to still exist.
    std::unique_ptr<Harness> h;
    PanelScene(std::string n, float a) : name(std::move(n)), alpha(a) {
        h = std::make_unique<Harness>([this](eng::Scene& s) {
            eng::GameObject& p = s.create(name);
            p.add<eng::CanvasGroup>().alpha = alpha;
            anim = &p.add<eng::Animator>();
            anim->setController(panelStates());
            calls = &s.create("Calls").add<FunctionCalls>();
        });
    }
};

TEST(PanelAnimations, NameAndAlphaDecideWhatPlays) {
    struct Case {
        const char* name;
        float alpha;
        bool out;  // PlayUI_Out, else PlayUI_In
        const char* expect;
    };
    // The two directions draw the line at different alphas. On the way out, 0.4 already counts as
    // shown and the panel bounces; on the way in, 0.99 still plays and only a full 1 leaves the
    // panel in Idle.
    const Case cases[] = {
        // A hidden frog-screen panel has nothing to bounce out; a shown one does.
        {"Selector_Frogs", 0.0f, true, "Idle"},
        {"Selector_Frogs", 0.4f, true, "UI_bounceOut"},
        {"Accessories_Panel", 0.0f, true, "Idle"},
        {"Accessories_Panel", 1.0f, true, "UI_bounceOut"},
        // The death prompt's gem and fly panel has its own exit, only while it shows.
        {"Death_GemsFlies", 0.0f, true, "Idle"},
        {"Death_GemsFlies", 1.0f, true, "UI_bounceOut_Gems_Flies"},
        // Any other panel always bounces out, whatever it shows.
        {"StorePrompt", 0.0f, true, "UI_bounceOut"},
        // "Selector" without the underscore is no frog-screen panel for the way out.
        {"SelectorBG", 0.0f, true, "UI_bounceOut"},
        // In: a fully shown frog-screen panel is not bounced again.
        {"AccessoriesPage", 1.0f, false, "Idle"},
        {"AccessoriesPage", 0.99f, false, "UI_bounceIn"},
        {"SelectorPage", 0.0f, false, "UI_bounceIn"},
        {"StorePrompt", 1.0f, false, "UI_bounceIn"},
    };
    for (const Case& c : cases) {
        // A new scene for each row, so a state left by the row before cannot pass for this row's
        // result.
        PanelScene p(c.name, c.alpha);
        if (c.out)
            p.calls->PlayUI_Out(p.anim);
        else
            p.calls->PlayUI_In(p.anim);
        EXPECT_EQ(p.anim->currentStateName(0), c.expect) << c.name << " alpha " << c.alpha;
        // No frame is run between the call and these checks, so the state must change within the
        // call itself and stand at its very start.
        EXPECT_EQ(p.anim->normalizedTime(0), 0.0f) << c.name;
    }
}

TEST(PanelAnimations, MenuSlidesAndScrollViewsPlayTheirStates) {
    PanelScene p("Menu", 1.0f);
    using Op = void (FunctionCalls::*)(eng::Animator*);
    // All four operations share one signature, so a table of member pointers can drive them
    // through the same checks.
    const std::pair<Op, const char*> ops[] = {{&FunctionCalls::PlayUI_In_SV, "UI_bounceIn_SV"},
                                              {&FunctionCalls::FrogSelectUIIn, "mainMenuIn"},
                                              {&FunctionCalls::FrogSelectUIOut, "mainMenuOut"},
                                              {&FunctionCalls::MMStoreOut, "mm_StoreOut"}};
    // The operations run one after another on the same animator without a reset, so each must also
    // replace the state that the one before left playing.
    for (const auto& [op, state] : ops) {
        (p.calls->*op)(p.anim);
        EXPECT_EQ(p.anim->currentStateName(0), state);
        (p.calls->*op)(nullptr);  // an unbound animator changes nothing
        EXPECT_EQ(p.anim->currentStateName(0), state);
    }
}

TEST(PanelAnimations, ToggleTabsFlipsTheObjectsOwnState) {
    eng::GameObject* tab = nullptr;
    FunctionCalls* calls = nullptr;
    Harness h([&](eng::Scene& s) {
        eng::GameObject& parent = s.create("Page");
        tab = &s.create("Tab", &parent);
        calls = &s.create("Calls").add<FunctionCalls>();
    });
    calls->ToggleTabs(tab);
    EXPECT_FALSE(tab->activeSelf());
    tab->parent()->setActive(false);  // its own state flips, whatever its parent's
    calls->ToggleTabs(tab);
    // Read through activeSelf, because with the page switched off the tab is inactive in the
    // hierarchy whichever way its own state stands.
    EXPECT_TRUE(tab->activeSelf());
    // Nothing is left to check afterwards: the test passes if the call returns.
    calls->ToggleTabs(nullptr);
}

// A pulsed button on its own, with the optional button and canvas group.
struct PulseScene {
    UI_Effects* fx = nullptr;
    eng::RectTransform* rect = nullptr;
    eng::Button* button = nullptr;
    eng::CanvasGroup* cover = nullptr;
    std::unique_ptr<Harness> h;
    // At the default of 15 a second pulse is not due until 25 seconds, so tests that stop near
    // 10.5 see the first pulse alone.
    explicit PulseScene(float pulseTime = 15.0f) {
        h = std::make_unique<Harness>([this, pulseTime](eng::Scene& s) {
            eng::GameObject& b = s.create("Play");
            rect = &b.add<eng::RectTransform>();
            // Set before UI_Effects is added, since this is the resting size the tests expect to
            // find in rtSize.
            rect->sizeDelta = {360.0f, 360.0f};
            button = &b.add<eng::Button>();
            cover = &s.create("Cover").add<eng::CanvasGroup>();
            // Has to start below 0.05, the alpha at which a cover stops the pulse.
            cover->alpha = 0.0f;
            fx = &b.add<UI_Effects>();
            fx->pulseTime = pulseTime;
            fx->thisBtn = button;
            fx->cnGroup = cover;
        });
    }
    double now() const { return h->engine.time.time; }
    // Runs whole frames, so it ends on the first frame at or after t. The small tolerance accepts
    // a clock whose summed frame times land a hair short of t, which would otherwise cost one
    // frame too many.
    void until(double t) {
        while (now() < t - 1e-9) h->frames(1);
    }
};

TEST(Pulse, FirstAfterTenSecondsThenEveryPulseTimeAndAlwaysBackToRest) {
    PulseScene p(6.0f);
    const eng::Vec2 rest{360.0f, 360.0f};
    EXPECT_EQ(p.fx->rtSize, rest);
    // 9.9 and 10.1 bracket the tenth second, so a pulse that starts early fails as surely as one
    // that starts late.
    p.until(9.9);
    EXPECT_EQ(p.fx->counter, 0);
    p.until(10.1);
    EXPECT_GT(p.fx->counter, 0);
    EXPECT_NE(p.rect->sizeDelta, rest);  // it dips first
    // The longest pulse: 201 steps, one a frame, and the resting size restored.
    int steps = 0;
    // The counter falls back to 0 when the pulse ends, and that is what ends this loop.
    while (p.fx->counter > 0) {
        p.h->frames(1);
        ++steps;
    }
    EXPECT_LE(steps, 201);
    // Counting begins at 10.1, a few frames into the pulse, so the steps already taken are missing
    // from the total. Hence a floor of 195 instead of an exact 201.
    EXPECT_GE(steps, 195);
    EXPECT_EQ(p.rect->sizeDelta, rest);
    p.until(15.9);
    EXPECT_EQ(p.fx->counter, 0);
    // The interval runs from the start of one pulse to the start of the next. Measured from the
    // end of the first, the second would not have begun by now.
    p.until(16.1);  // 10 + 6
    EXPECT_GT(p.fx->counter, 0);
}

TEST(Pulse, StopsAtTheNextStepWhenTheButtonOrACoverStopsIt) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing and get
        // the scene as an argument.
        void (*stop)(PulseScene&);
    };
    const Case cases[] = {
        {"button not interactable", [](PulseScene& p) { p.button->interactable = false; }},
        {"cover at 0.05", [](PulseScene& p) { p.cover->alpha = 0.05f; }},
        {"behaviour disabled", [](PulseScene& p) { p.fx->setEnabled(false); }},
        {"object hidden", [](PulseScene& p) { p.fx->gameObject()->setActive(false); }},
    };
    for (const Case& c : cases) {
        PulseScene p;
        p.until(10.5);
        ASSERT_GT(p.fx->counter, 0) << c.what;
        // The size must be away from rest here, or finding it at rest after the stop would prove
        // nothing.
        ASSERT_NE(p.rect->sizeDelta, p.fx->rtSize) << c.what;
        c.stop(p);
        // One frame is all the pulse gets to notice the stop, clear its counter and put the size
        // back.
        p.h->frames(1);
        EXPECT_EQ(p.fx->counter, 0) << c.what;
        EXPECT_EQ(p.rect->sizeDelta, p.fx->rtSize) << c.what;
        // A few more frames show that a stopped pulse does not go on writing the size.
        p.h->frames(5);
        EXPECT_EQ(p.rect->sizeDelta, p.fx->rtSize) << c.what;
    }
}

TEST(Pulse, ACoverJustBelowTheLimitLetsItRun) {
    PulseScene p;
    // Together with the 0.05 case above, this pins the limit between 0.049 and 0.05.
    p.cover->alpha = 0.049f;
    p.until(10.5);
    // Above 20 and not merely above 0, so a pulse that starts and then stalls does not pass.
    EXPECT_GT(p.fx->counter, 20);
}

TEST(ScrollReset, ContentGoesBackToTheTop) {
    UI_Position* pos = nullptr;
    eng::RectTransform* content = nullptr;
    Harness h([&](eng::Scene& s) {
        eng::GameObject& view = s.create("View");
        content = &s.create("Content", &view).add<eng::RectTransform>();
        // Starts scrolled away from the top, so a reset that did nothing would show.
        content->anchoredPosition = {0.0f, 840.0f};
        pos = &view.add<UI_Position>();
        pos->content = content;
    });
    pos->SetContentTop();
    EXPECT_EQ(content->anchoredPosition, eng::Vec2(0.0f));
}

TEST(PickupNotice, ASecondPickupDuringTheFadeRestartsItWithTheNewIcon) {
    FadeOutImage* fade = nullptr;
    eng::CanvasGroup* group = nullptr;
    Harness h([&](eng::Scene& s) {
        eng::GameObject& n = s.create("Notice");
        fade = &n.add<FadeOutImage>();
        group = &n.add<eng::CanvasGroup>();
        group->alpha = 0.0f;
        fade->cnGrp = group;
        fade->images.push_back(&s.create("Icon", &n).add<eng::Image>());
        // The argument of SetAlphasToDefVal is an index into this list: 0 gives icon_fly, 1 gives
        // icon_gem, and 2 is the first one past the end.
        fade->imgSet = {"icon_fly", "icon_gem"};
    });
    fade->SetAlphasToDefVal(0);
    EXPECT_EQ(fade->images[0]->sprite, "icon_fly");
    h.frames(20);
    // 20 frames at 0.02 take 0.4 off the full 1, leaving 0.6. The tolerance covers the rounding of
    // the repeated float steps.
    EXPECT_NEAR(group->alpha, 0.6f, 1e-4f);
    fade->SetAlphasToDefVal(1);
    // Checked before any frame runs: the call itself puts the alpha back to full.
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(fade->images[0]->sprite, "icon_gem");
    // Frame-based: transparent after about 50 frames (0.02 a frame, float steps).
    h.frames(48);
    // 48 frames take off 0.96, so about 0.04 is left. Had the fade carried on from 0.6 it would
    // have ended some 18 frames ago, so this also shows that it started over.
    EXPECT_TRUE(fade->fading);
    // This makes 51 frames, one more than the 50 that exact arithmetic needs, to allow for
    // rounding.
    h.frames(3);
    EXPECT_FALSE(fade->fading);
    // An exact 0, though 51 steps of 0.02 come to more than 1: the fade must not leave the alpha
    // below zero.
    EXPECT_EQ(group->alpha, 0.0f);
    // An icon it does not have keeps the last one, and the notice still shows.
    {
        // Lives in its own block and is created before the call, so that it counts just the
        // warning this call gives.
        enginetest::LogCapture log;
        fade->SetAlphasToDefVal(2);
        EXPECT_EQ(fade->images[0]->sprite, "icon_gem");
        EXPECT_EQ(group->alpha, 1.0f);
        EXPECT_EQ(log.warnings(), 1u);
    }
}

using MenusInTheScene = MainSceneTest;

TEST_F(MenusInTheScene, AStartTimeOfOneJumpsToTheEndPose) {
    eng::GameObject* page = scene->find("UI/Settings");
    auto* anim = page->getComponent<eng::Animator>();
    auto* group = page->getComponent<eng::CanvasGroup>();
    eng::GameObject* card = page->find("Card");
    frames(1);
    // The page must be hidden beforehand, or the full alpha below could have been there all along.
    ASSERT_EQ(group->alpha, 0.0f);
    // The last argument is the normalized start time: 1 enters the state at its end, so a single
    // frame has to write the whole end pose.
    anim->play("UI_bounceIn", 0, 1.0f);
    frames(1);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(card->localScale(), eng::Vec3(1.0f));
    anim->play("UI_bounceOut", 0, 1.0f);
    frames(2);
    // The bounce out does not stay in its own state: by now the animator has moved on to Hidden.
    EXPECT_EQ(anim->currentStateName(0), "Hidden");
    EXPECT_EQ(group->alpha, 0.0f);
    // The main menu: sunk away at once, then switched off until the way home.
    eng::GameObject* menu = scene->find("UI/Menu");
    auto* menuAnim = menu->getComponent<eng::Animator>();
    menuAnim->play("mainMenuOut", 0, 1.0f);
    frames(1);
    EXPECT_FALSE(menu->activeSelf());
}

TEST_F(MenusInTheScene, TheMenuTakesNoPressesWhileItSlides) {
    eng::GameObject* menu = scene->find("UI/Menu");
    auto* menuAnim = menu->getComponent<eng::Animator>();
    auto* vm = scene->findObjectOfType<Variable_Manager>(true);
    frames(1);
    ASSERT_TRUE(vm->playBtn->acceptsPointer());
    mc->fnCalls->FrogSelectUIIn(menuAnim);
    // Five frames end well inside the slide, while the half second that follows is enough to
    // finish it.
    frames(5);
    EXPECT_FALSE(vm->playBtn->acceptsPointer());
    seconds(0.5);
    EXPECT_EQ(menuAnim->currentStateName(0), "mainMenuIdle");
    EXPECT_TRUE(vm->playBtn->acceptsPointer());
    // The slide moves the panel, so coming to rest includes being back at the zero offset.
    EXPECT_EQ(menu->getComponent<eng::RectTransform>()->anchoredPosition, eng::Vec2(0.0f));
}

// Every way out of a screen opened from the menu leads back to the menu, whole: shown, still,
// and taking presses.
TEST_F(MenusInTheScene, EveryRouteFromTheMenuLeadsBackToIt) {
    struct Route {
        const char* what;
        std::vector<const char*> presses;  // buttons, in order, each given a second to settle
    };
    const Route routes[] = {
        {"store, X", {"UI/Menu/Store", "UI/Store/Exit"}},
        {"store, back", {"UI/Menu/Store", "UI/Store/Back"}},
        {"store, FROGS, tick",
         {"UI/Menu/Store", "UI/Store/FrogsButton", "UI/Selector_Frogs/Close"}},
        {"flower, tick", {"UI/Menu/Frogs", "UI/Selector_Frogs/Close"}},
        {"flower, accessories, X, tick",
         {"UI/Menu/Frogs", "UI/Selector_Frogs/AccessoriesButton",
          "UI/Selector_Frogs/Accessories_Page/AccessoryIntro/OK",
          "UI/Selector_Frogs/Accessories_Page/Close", "UI/Selector_Frogs/Close"}},
        {"settings, X", {"UI/Menu/Settings", "UI/Settings/Card/Exit"}},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        reset();
        seconds(0.5);
        // Looked up again after each reset, so that no pointer from the previous route's scene is
        // used.
        auto* vm = scene->findObjectOfType<Variable_Manager>(true);
        // The page may be absent, hence the test before it is switched off.
        if (eng::GameObject* welcome = scene->find("UI/SavedProgress/WelcomePage"))
            welcome->setActive(false);
        for (const char* path : r.presses) {
            eng::GameObject* o = scene->find(path);
            ASSERT_NE(o, nullptr) << path;
            auto* b = o->getComponent<eng::Button>();
            ASSERT_NE(b, nullptr) << path;
            // The click below is queued on the button itself and not at a place on the screen, so
            // this check ties the route to buttons that would take a press. A failed ASSERT leaves
            // the whole test, and the routes after it do not run.
            ASSERT_TRUE(b->acceptsPointer()) << path << " takes no press";
            engine().queueClick(*b);
            seconds(1.0);
        }
        eng::GameObject* menu = scene->find("UI/Menu");
        ASSERT_TRUE(menu->activeInHierarchy()) << "the menu is gone";
        EXPECT_EQ(menu->getComponent<eng::CanvasGroup>()->alpha, 1.0f);
        EXPECT_EQ(menu->getComponent<eng::RectTransform>()->anchoredPosition, eng::Vec2(0.0f));
        EXPECT_TRUE(vm->playBtn->acceptsPointer()) << "play takes no press";
    }
}

// The frog screen reads the same whichever way it is opened: its name, description and
// achievement icons are written as it opens, not only by the menu's flower.
TEST_F(MenusInTheScene, TheFrogScreenShowsTheFrogWhicheverWayItOpens) {
    // Starts afresh, follows the presses and returns what the screen reads as one string: name,
    // type and the three icon names, each closed by a bar. Two ways in can then be compared at
    // once, and a failure prints all of it.
    auto screenOf = [&](std::vector<const char*> presses) {
        reset();
        seconds(0.5);
        if (eng::GameObject* welcome = scene->find("UI/SavedProgress/WelcomePage"))
            welcome->setActive(false);
        for (const char* path : presses) {
            engine().queueClick(*scene->find(path)->getComponent<eng::Button>());
            seconds(1.0);
        }
        std::string shown;
        for (const char* label : {"Frog_name", "Frog_type"})
            shown += scene->find(std::string("UI/Selector_Frogs/Selector_BG/") + label)
                         ->getComponent<eng::Text>()
                         ->text +
                     "|";
        for (int k = 0; k < 3; ++k)
            shown +=
                scene->find("UI/Selector_Frogs/Selector_BG/SkillImages/Skill_" + std::to_string(k))
                    ->getComponent<eng::Image>()
                    ->sprite +
                "|";
        return shown;
    };
    const std::string byFlower = screenOf({"UI/Menu/Frogs"});
    // Guards the comparison below, which two equally blank screens would also pass. The bar in the
    // search makes DAZ the end of a field.
    EXPECT_NE(byFlower.find("DAZ|"), std::string::npos) << byFlower;
    EXPECT_EQ(screenOf({"UI/Menu/Store", "UI/Store/FrogsButton"}), byFlower);
}

}  // namespace
}  // namespace lily::testing
