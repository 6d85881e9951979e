// Interface controls: toggles fire on a change, clicks and toggles from the pointer respect
// canvas groups and interactable flags, clicks from code do not; layout helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace {

using enginetest::Harness;
using enginetest::LogCapture;

struct ToggleCase {
    bool initial;
    bool set;
    bool fires;
};

class ToggleChange : public ::testing::TestWithParam<ToggleCase> {};

// Runs each pairing of old and new value. A handler call is expected only where the two differ,
// while fireChanged calls the handlers regardless.
TEST_P(ToggleChange, SettingFiresOnlyOnAChange) {
    const ToggleCase& c = GetParam();
    eng::Toggle* t = nullptr;
    Harness h([&](eng::Scene& s) { t = &s.create("SoundToggle").add<eng::Toggle>(); });
    std::vector<bool> seen;
    // Set silently and before the handler is attached, so the starting value cannot show up in
    // seen.
    t->setIsOnWithoutNotify(c.initial);
    t->onValueChanged.push_back([&](bool v) { seen.push_back(v); });
    t->setIsOn(c.set);
    EXPECT_EQ(t->isOn(), c.set);
    EXPECT_EQ(seen, c.fires ? std::vector<bool>{c.set} : std::vector<bool>{});
    // Fired from code it runs the handlers whatever the value.
    t->fireChanged(t->isOn());
    // fireChanged adds exactly one call to whatever setIsOn produced: 1 + 1 for a change, 0 + 1
    // for none.
    EXPECT_EQ(seen.size(), c.fires ? 2u : 1u);
    EXPECT_EQ(seen.back(), c.set);
}

INSTANTIATE_TEST_SUITE_P(Values, ToggleChange,
                         ::testing::Values(ToggleCase{false, true, true},
                                           ToggleCase{true, false, true},
                                           ToggleCase{true, true, false},
                                           ToggleCase{false, false, false}));

TEST(Toggle, AllHandlersRunInOrder) {
    // Built without a scene or game object, which setting the value and notifying do not need. It
    // starts off, so turning it on counts as a change.
    eng::Toggle t;
    std::vector<int> order;
    t.onValueChanged.push_back([&](bool) { order.push_back(1); });
    t.onValueChanged.push_back([&](bool) { order.push_back(2); });
    t.setIsOn(true);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// A press flips the toggle (unless it is the one on in a group that allows no switching off),
// keeps the group to one on and the check marks in step, then runs the press handlers, which
// see the value after the press and the toggle the group had on before it.
struct PressCase {
    // Used as the test's name suffix, so it must be unique within the list and contain only
    // letters, digits and underscores.
    const char* name;
    bool grouped;
    bool allowSwitchOff;
    int onBefore;  // index of the toggle on before the press, -1 none
    int pressed;
    std::vector<bool> after;
    // Empty when the press leaves the value as it was, as when the toggle already on is pressed in
    // a group that forbids switching off.
    std::vector<bool> changes;  // change handler calls of the pressed toggle
    int onBeforeSeen;           // the group's onBeforePress, -1 none
};

class TogglePress : public ::testing::TestWithParam<PressCase> {};

TEST_P(TogglePress, FlipsKeepsTheGroupAndRunsThePressHandlersAfter) {
    const PressCase& c = GetParam();
    std::vector<eng::Toggle*> t;
    std::vector<eng::Image*> marks;
    eng::ToggleGroup* group = nullptr;
    Harness h([&](eng::Scene& s) {
        eng::GameObject& holder = s.create("Skins");
        group = &holder.add<eng::ToggleGroup>();
        group->allowSwitchOff = c.allowSwitchOff;
        for (int i = 0; i < 3; ++i) {
            eng::GameObject& o = s.create(std::to_string(i) + "_Skin", &holder);
            t.push_back(&o.add<eng::Toggle>());
            marks.push_back(&o.add<eng::Image>());
            // Ties the mark to the toggle: its enabled flag must follow isOn, which is why shown
            // is later compared with the same expected values as after.
            t.back()->graphic = marks.back();
            // The group exists in every case, but ungrouped toggles never join it, so pressing one
            // must leave its neighbours alone.
            if (c.grouped)
                group->add(*t.back());
        }
    });
    // The starting state is set before the handlers are attached, so changes and seenInPress hold
    // only what the press causes.
    for (int i = 0; i < 3; ++i)
        t[static_cast<std::size_t>(i)]->setIsOnWithoutNotify(i == c.onBefore);
    std::vector<bool> changes;
    std::vector<bool> seenInPress;
    eng::Toggle& p = *t[static_cast<std::size_t>(c.pressed)];
    p.onValueChanged.push_back([&](bool v) { changes.push_back(v); });
    // Reads the toggle inside the handler to prove the order: a press handler that ran before the
    // flip would record the old value.
    p.onClick.push_back([&] { seenInPress.push_back(p.isOn()); });
    h.engine.queuePress(p);
    h.engine.frame();
    std::vector<bool> after, shown;
    for (int i = 0; i < 3; ++i) {
        after.push_back(t[static_cast<std::size_t>(i)]->isOn());
        shown.push_back(marks[static_cast<std::size_t>(i)]->enabled);
    }
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(shown, c.after);
    EXPECT_EQ(changes, c.changes);
    // One entry is expected in every case, so the press handlers run even when the group keeps the
    // toggle on and no change is reported.
    EXPECT_EQ(seenInPress, std::vector<bool>{p.isOn()});
    if (c.grouped) {
        // The group must remember the toggle that was on before the press, or null if there was
        // none. In group_stays_on that is the pressed toggle itself.
        eng::Toggle* expected =
            c.onBeforeSeen < 0 ? nullptr : t[static_cast<std::size_t>(c.onBeforeSeen)];
        EXPECT_EQ(group->onBeforePress, expected);
    }
    // Code setting a toggle runs no press handler.
    p.setIsOn(!p.isOn());
    EXPECT_EQ(seenInPress.size(), 1u);
}

// For example, group_moves starts with toggle 0 on and presses 2: toggle 0 goes off, 2 goes on,
// its change handler sees one true, and the group remembers 0. The ungrouped case
// alone_others_stay makes the same press and leaves both on.
INSTANTIATE_TEST_SUITE_P(
    Cases, TogglePress,
    ::testing::Values(
        PressCase{"alone_on", false, false, -1, 1, {false, true, false}, {true}, -1},
        PressCase{"alone_off", false, false, 1, 1, {false, false, false}, {false}, -1},
        PressCase{"alone_others_stay", false, false, 0, 2, {true, false, true}, {true}, -1},
        PressCase{"group_moves", true, false, 0, 2, {false, false, true}, {true}, 0},
        PressCase{"group_stays_on", true, false, 1, 1, {false, true, false}, {}, 1},
        PressCase{"group_switch_off", true, true, 1, 1, {false, false, false}, {false}, 1},
        PressCase{"group_none_before", true, false, -1, 0, {true, false, false}, {true}, -1}),
    [](const ::testing::TestParamInfo<PressCase>& i) { return std::string(i.param.name); });

TEST(ToggleGroup, SettingOneOnFromCodeTurnsTheOthersOffWithOrWithoutNotifying) {
    eng::ToggleGroup g;
    eng::Toggle a, b;
    g.add(a);
    g.add(b);
    std::vector<bool> bSeen;
    b.onValueChanged.push_back([&](bool v) { bSeen.push_back(v); });
    b.setIsOn(true);
    // Being silent covers the whole effect: b is forced off by the group, yet its handler is not
    // told. Exclusivity itself still holds.
    a.setIsOnWithoutNotify(true);
    EXPECT_TRUE(a.isOn());
    EXPECT_FALSE(b.isOn());
    EXPECT_EQ(bSeen, std::vector<bool>{true});  // the silent turn-off told nobody
    // With a off first, neither toggle is on, so turning b on is a real change and adds a second
    // true to bSeen.
    a.setIsOn(false);
    b.setIsOn(true);
    EXPECT_EQ(bSeen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(a.isOn());
}

// The reasons a control might refuse the pointer, each applied alone so a failure points to one
// rule. GroupAlmostInvisible is the near miss that must still accept input.
enum class Block {
    None,
    GroupAlphaZero,
    GroupAlmostInvisible,
    GroupNotInteractable,
    NotInteractable,
    Inactive,
    OuterGroupAlphaZero
};

struct PointerCase {
    Block block;
    bool accepts;
};

class PointerInput : public ::testing::TestWithParam<PointerCase> {};

// Queues a click and a toggle change under one blocking condition, then compares the pointer route
// with direct calls from code. Both controls share the panel, so a group setting affects them
// together.
TEST_P(PointerInput, QueuedClicksAndTogglesReachOnlyControlsThatTakeInput) {
    const PointerCase& c = GetParam();
    // Declared before the harness so that it is already capturing while the scene is built.
    LogCapture logs;
    eng::Button* button = nullptr;
    eng::Toggle* toggle = nullptr;
    eng::CanvasGroup* inner = nullptr;
    eng::CanvasGroup* outer = nullptr;
    eng::GameObject* panel = nullptr;
    Harness h([&](eng::Scene& s) {
        auto& canvas = s.create("Canvas");
        outer = &canvas.add<eng::CanvasGroup>();
        panel = &s.create("Panel", &canvas);
        inner = &panel->add<eng::CanvasGroup>();
        button = &s.create("Button", panel).add<eng::Button>();
        toggle = &s.create("Toggle", panel).add<eng::Toggle>();
    });
    int clicks = 0;
    int changes = 0;
    button->onClick.push_back([&] { ++clicks; });
    toggle->onValueChanged.push_back([&](bool) { ++changes; });
    switch (c.block) {
        case Block::None:
            break;
        case Block::GroupAlphaZero:
            inner->alpha = 0.0f;
            break;
        case Block::GroupAlmostInvisible:
            // A low but non-zero alpha does not block input; the limit is not a visibility
            // threshold such as 0.05.
            inner->alpha = 0.01f;
            break;
        case Block::GroupNotInteractable:
            inner->interactable = false;
            break;
        case Block::NotInteractable:
            // The flag belongs to each control, so both must be set; the group cases reach them
            // through the panel instead.
            button->interactable = false;
            toggle->interactable = false;
            break;
        case Block::Inactive:
            panel->setActive(false);
            break;
        case Block::OuterGroupAlphaZero:
            // The panel's own group is left as it was, so this passes only if groups further up
            // the hierarchy are consulted too.
            outer->alpha = 0.0f;
            break;
    }
    // The query must agree with what delivery does below, since callers can ask it before any
    // input is queued.
    EXPECT_EQ(button->acceptsPointer(), c.accepts);
    h.engine.queueClick(*button);
    h.engine.queueToggle(*toggle, true);
    EXPECT_EQ(clicks, 0) << "delivered before the next frame's input step";
    h.frames(1);
    EXPECT_EQ(clicks, c.accepts ? 1 : 0);
    EXPECT_EQ(changes, c.accepts ? 1 : 0);
    // The toggle starts off and the queued value is true, so it ends on only if the input got
    // through.
    EXPECT_EQ(toggle->isOn(), c.accepts);
    // Code can always click and fire.
    button->click();
    // Passes true even where the blocked toggle is still off: fireChanged runs the handlers with
    // the value given and checks neither the state nor the blocking.
    toggle->fireChanged(true);
    EXPECT_EQ(clicks, c.accepts ? 2 : 1);
    EXPECT_EQ(changes, c.accepts ? 2 : 1);
    // Refused input is an ordinary outcome and is dropped without logging an error.
    EXPECT_EQ(logs.errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Blocks, PointerInput,
                         ::testing::Values(PointerCase{Block::None, true},
                                           PointerCase{Block::GroupAlphaZero, false},
                                           PointerCase{Block::GroupAlmostInvisible, true},
                                           PointerCase{Block::GroupNotInteractable, false},
                                           PointerCase{Block::NotInteractable, false},
                                           PointerCase{Block::Inactive, false},
                                           PointerCase{Block::OuterGroupAlphaZero, false}));

// A press as a pointer at the control's centre gives it: whatever a finger meets first there
// takes it. A card or backdrop over the control takes it with one log line; an icon on the
// control, a see-through image, a hidden panel or a card beside it does not.
enum class Cover {
    Nothing,
    Card,
    BackdropButton,
    SeeThrough,
    HiddenPanel,
    Icon,
    Beside,
    KeyButton,
    Off
};

struct CoverCase {
    Cover cover;
    bool pressed;
    const char* logged;  // a line the press leaves, or nullptr for none
};

class PointerAtCentre : public ::testing::TestWithParam<CoverCase> {};

TEST_P(PointerAtCentre, TheControlIsPressedOnlyWhenNothingLiesOverIt) {
    const CoverCase& c = GetParam();
    LogCapture logs;
    eng::Button* play = nullptr;
    eng::Toggle* tab = nullptr;
    Harness h([&](eng::Scene& s) {
        auto& ui = s.create("UI");
        ui.add<eng::Canvas>();
        auto place = [&](eng::GameObject& o, eng::Vec2 pos, eng::Vec2 size) {
            auto& r = o.add<eng::RectTransform>();
            r.anchoredPosition = pos;
            r.sizeDelta = size;
        };
        auto& p = s.create("Play", &ui);
        place(p, {0, 0}, {200, 100});
        p.add<eng::Image>();
        play = &p.add<eng::Button>();
        auto& t = s.create("Tab", &ui);
        place(t, {0, -150}, {200, 100});
        tab = &t.add<eng::Toggle>();
        if (c.cover == Cover::Icon) {
            auto& icon = s.create("Icon", &p);
            place(icon, {0, 0}, {50, 50});
            icon.add<eng::Image>();
            return;
        }
        if (c.cover == Cover::Nothing)
            return;
        if (c.cover == Cover::Off) {
            p.setActive(false);
            return;
        }
        if (c.cover == Cover::KeyButton) {
            // A key's button: no rectangle of its own, so nowhere on screen to press.
            s.create("PauseKey", &ui).add<eng::Button>();
            return;
        }
        // Made after the controls, so drawn over them.
        auto& card = s.create("Card", &ui);
        place(card, c.cover == Cover::Beside ? eng::Vec2{600, 0} : eng::Vec2{0, -75}, {400, 400});
        card.add<eng::Image>().color.w = c.cover == Cover::SeeThrough ? 0.0f : 1.0f;
        if (c.cover == Cover::BackdropButton)
            card.add<eng::Button>();
        if (c.cover == Cover::HiddenPanel)
            card.add<eng::CanvasGroup>().alpha = 0.0f;
    });
    int clicks = 0;
    play->onClick.push_back([&] { ++clicks; });
    h.engine.queuePointerClick(*play);
    h.engine.queuePointerPress(*tab);
    h.frames(1);
    EXPECT_EQ(clicks, c.pressed ? 1 : 0);
    if (c.cover != Cover::Off) {
        EXPECT_EQ(tab->isOn(), c.pressed);
    }
    if (c.logged != nullptr) {
        EXPECT_TRUE(logs.contains(c.logged)) << c.logged;
    } else {
        EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
    }
    // A press through the control itself (a test pressing a covered control on purpose).
    h.engine.queueClick(*play);
    h.frames(1);
    EXPECT_EQ(clicks, c.pressed ? 2 : (c.cover == Cover::Off ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(
    Covers, PointerAtCentre,
    ::testing::Values(
        CoverCase{Cover::Nothing, true, nullptr},
        CoverCase{Cover::Card, false, "click on UI/Play at (640, 360) taken by UI/Card"},
        CoverCase{Cover::BackdropButton, false, "taken by UI/Card"},
        CoverCase{Cover::SeeThrough, true, nullptr}, CoverCase{Cover::HiddenPanel, true, nullptr},
        CoverCase{Cover::Icon, true, nullptr}, CoverCase{Cover::Beside, true, nullptr},
        CoverCase{Cover::KeyButton, true, nullptr},
        CoverCase{Cover::Off, false, "click on UI/Play ignored: not on screen"}));

// Frame 1 delivers the click on A, whose handler queues one on B, and frame 2 delivers that.
// Handling it within frame 1 would let two handlers that queue each other keep a single frame from
// ending.
TEST(InterfaceEvents, AnEventQueuedByAHandlerWaitsForTheNextFrame) {
    eng::Button* a = nullptr;
    eng::Button* b = nullptr;
    Harness h([&](eng::Scene& s) {
        a = &s.create("A").add<eng::Button>();
        b = &s.create("B").add<eng::Button>();
    });
    std::vector<std::uint64_t> bFrames;
    a->onClick.push_back([&] { h.engine.queueClick(*b); });
    b->onClick.push_back([&] { bFrames.push_back(h.engine.time.frameCount); });
    h.engine.queueClick(*a);
    // The third frame shows that B's click is delivered once and not repeated.
    h.frames(3);
    EXPECT_EQ(bFrames, (std::vector<std::uint64_t>{2}));
}

// Clamping comes before the comparison and the handlers get the clamped value: 4 arrives as 1 and
// -1 as 0, while the second 0.25 changes nothing and is not reported.
TEST(Slider, ClampsAndFiresOnAChange) {
    eng::Slider s;
    s.minValue = 0.0f;
    s.maxValue = 1.0f;
    std::vector<float> seen;
    s.onValueChanged.push_back([&](float v) { seen.push_back(v); });
    s.setValue(0.25f);
    s.setValue(0.25f);
    s.setValue(4.0f);
    s.setValue(-1.0f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f, 0.0f}));
}

// Inputs of one layout and the rectangle expected from them. Anchors and pivot are fractions, of
// the parent and of the box itself; position and size are in units.
struct RectCase {
    eng::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float x, y, w, h;  // in a 1000 x 500 parent at the origin
};

class RectLayout : public ::testing::TestWithParam<RectCase> {};

// Size is the anchor span times the parent plus sizeDelta, and the pivot then decides which point
// of the box sits at the anchored position. Centred: the anchor is at 500, less half of 100, so x
// is 450. Stretched: 1000 - 20 gives a width of 980, centred on 500, so x is 10. Top right: 1000 -
// 200 gives 800.
TEST_P(RectLayout, ResolvesAnchorsPivotAndSize) {
    const RectCase& c = GetParam();
    eng::RectTransform r;
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.anchoredPosition;
    r.sizeDelta = c.sizeDelta;
    // The y axis runs upward from the parent's bottom edge, which is why the bottom-left case
    // expects y = 40 and the top-right case y = 400.
    auto out = r.resolve({0, 0, 1000, 500});
    EXPECT_FLOAT_EQ(out.x, c.x);
    EXPECT_FLOAT_EQ(out.y, c.y);
    EXPECT_FLOAT_EQ(out.w, c.w);
    EXPECT_FLOAT_EQ(out.h, c.h);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        // Centred 100 x 50 box.
        RectCase{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 450, 225, 100, 50},
        // Stretched over the parent with a 10-unit margin.
        RectCase{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, 10, 10, 980, 480},
        // Bottom-left corner, pivot at its own corner, moved in by (30, 40).
        RectCase{{0, 0}, {0, 0}, {0, 0}, {30, 40}, {200, 100}, 30, 40, 200, 100},
        // Top-right corner, pivot at its own top right.
        RectCase{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100}, 800, 400, 200, 100}));

TEST(CanvasScaler, BlendsWidthAndHeightInLogSpace) {
    eng::CanvasScaler s;
    s.referenceResolution = {1080, 1920};
    s.matchWidthOrHeight = 0.5f;
    EXPECT_FLOAT_EQ(s.factorFor(1080, 1920), 1.0f);
    EXPECT_FLOAT_EQ(s.factorFor(540, 960), 0.5f);
    s.matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(s.factorFor(2160, 1000), 2.0f);
    s.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(s.factorFor(2160, 960), 0.5f);
    s.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(s.factorFor(2160, 960), 1.0f, 1e-6f);  // geometric mean of 2 and 0.5
    EXPECT_FLOAT_EQ(s.factorFor(0, 960), 1.0f);        // a screen not yet known
}

TEST(CanvasScaler, AConstantPixelSizeIgnoresTheScreen) {
    eng::CanvasScaler s;
    s.uiScaleMode = eng::CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 0.54f;
    s.unitAtScaleOne = 0.5f;
    EXPECT_FLOAT_EQ(s.factorFor(1280, 720), 0.27f);
    EXPECT_FLOAT_EQ(s.factorFor(3840, 2160), 0.27f);
    // Kept inside: never larger than what fits the reference resolution (1080x1920 matched to
    // the height here), so a bigger factor gives way on a small screen only.
    s.keepReferenceInside = true;
    s.matchWidthOrHeight = 1.0f;
    s.scaleFactor = 1.4f;
    EXPECT_FLOAT_EQ(s.factorFor(1280, 720), 0.375f);  // 720 / 1920
    EXPECT_FLOAT_EQ(s.factorFor(3840, 2160), 0.7f);
    s.scaleFactor = 0.0f;  // no factor at all: one pixel a unit, never a division by zero
    s.keepReferenceInside = false;
    EXPECT_FLOAT_EQ(s.factorFor(1280, 720), 1.0f);
}

}  // namespace
