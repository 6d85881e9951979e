// A scene's key and pad bindings: each input finds the button its row names, an input no row
// binds finds none, and a row whose object is missing or has no button is an error when the
// build finishes.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/input_bindings.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace {

using eng::Key;
using eng::PadButton;
using enginetest::Harness;
using enginetest::LogCapture;

// Two rows the scene has, one whose object is missing, one whose object has no button.
constexpr std::array<eng::InputBinding, 4> kTable{{
    {"Controls/Left", {Key::Left, Key::A}, {PadButton::DpadLeft, PadButton::X}},
    {"Controls/Right", {Key::Right, Key::None}, {PadButton::B, PadButton::None}},
    {"Controls/Gone", {Key::Up, Key::None}, {PadButton::Y, PadButton::None}},
    {"Controls/Label", {Key::W, Key::None}, {PadButton::DpadUp, PadButton::None}},
}};

struct BoundScene {
    eng::Button* left = nullptr;
    eng::Button* right = nullptr;
    Harness h;
    BoundScene()
        : h([this](eng::Scene& s) {
              auto& controls = s.create("Controls");
              left = &s.create("Left", &controls).add<eng::Button>();
              right = &s.create("Right", &controls).add<eng::Button>();
              s.create("Label", &controls).add<eng::Text>();
              s.setInputBindings(kTable);
          }) {}
};

TEST(InputBindings, EachInputFindsTheButtonItsRowNames) {
    LogCapture logs;
    BoundScene s;
    const eng::InputBindings& b = s.h.scene().inputBindings();
    struct Case {
        Key key;
        PadButton pad;
        eng::Button* want;
    };
    const Case cases[] = {
        {Key::Left, PadButton::DpadLeft, s.left},  // first key, first pad button
        {Key::A, PadButton::X, s.left},            // second of each
        {Key::Right, PadButton::B, s.right},
        {Key::Up, PadButton::Y, nullptr},           // its object is missing
        {Key::W, PadButton::DpadUp, nullptr},       // its object has no button
        {Key::Down, PadButton::DpadDown, nullptr},  // bound by no row
        {Key::None, PadButton::None, nullptr},      // the unused places of a row bind nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.forKey(c.key), c.want) << static_cast<int>(c.key);
        EXPECT_EQ(b.forPad(c.pad), c.want) << static_cast<int>(c.pad);
    }
    EXPECT_EQ(b.button(kTable[0]), s.left);
    EXPECT_EQ(b.button(kTable[1]), s.right);
    // A row is found by the object it names (the scene keeps a copy of the table, whose keys
    // the player may change); an object no row names finds nothing.
    const eng::InputBinding copy = kTable[0];
    EXPECT_EQ(b.button(copy), s.left);
    const eng::InputBinding other{"Controls/Elsewhere", {}, {}};
    EXPECT_EQ(b.button(other), nullptr);
}

TEST(InputBindings, NewInputsForARowTakeEffectAndAreCounted) {
    LogCapture logs;
    BoundScene s;
    eng::InputBindings& b = s.h.scene().inputBindings();
    const std::uint32_t before = b.revision();
    b.setInputs(0, {Key::J, Key::None}, {PadButton::Start, PadButton::None});
    EXPECT_EQ(b.forKey(Key::J), s.left);
    EXPECT_EQ(b.forKey(Key::Left), nullptr) << "the old key presses nothing now";
    EXPECT_EQ(b.forPad(PadButton::Start), s.left);
    EXPECT_EQ(b.revision(), before + 1);
    b.setInputs(99, {Key::K, Key::None}, {});  // past the table: nothing
    EXPECT_EQ(b.forKey(Key::K), nullptr);
    EXPECT_EQ(b.revision(), before + 1);
}

TEST(InputNames, EveryKeyAndPadButtonHasANameThatReadsBack) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        const auto k = static_cast<Key>(i);
        Key back = Key::Count;
        ASSERT_TRUE(eng::keyFromName(eng::keyName(k), back)) << i;
        EXPECT_EQ(back, k);
        EXPECT_EQ(eng::keyLabel(k).empty(), k == Key::None) << eng::keyName(k);
    }
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        const auto p = static_cast<PadButton>(i);
        PadButton back = PadButton::Count;
        ASSERT_TRUE(eng::padFromName(eng::padName(p), back)) << i;
        EXPECT_EQ(back, p);
        EXPECT_EQ(eng::padLabel(p).empty(), p == PadButton::None) << eng::padName(p);
    }
    Key k = Key::None;
    EXPECT_FALSE(eng::keyFromName("Escape", k)) << "Escape always goes back; it is no one's key";
    EXPECT_FALSE(eng::keyFromName("left", k)) << "names are exact";
    EXPECT_EQ(eng::keyLabel(Key::Digit7), "7");
    EXPECT_EQ(eng::keyLabel(Key::J), "J");
}

TEST(InputBindings, ABindingToAMissingObjectIsAnErrorWhenTheBuildFinishes) {
    LogCapture logs;
    BoundScene s;
    EXPECT_EQ(logs.errors(), 2u);
    EXPECT_TRUE(logs.contains("Controls/Gone, which is not in the scene"));
    EXPECT_TRUE(logs.contains("Controls/Label, which has no button"));
}

TEST(InputBindings, ATableGivenAfterTheBuildIsResolvedAtOnce) {
    LogCapture logs;
    eng::Button* left = nullptr;
    Harness h(
        [&](eng::Scene& s) { left = &s.create("Left", &s.create("Controls")).add<eng::Button>(); });
    EXPECT_EQ(h.scene().inputBindings().forKey(Key::A), nullptr);  // no table yet
    h.scene().setInputBindings(std::span(kTable).first(1));
    EXPECT_EQ(h.scene().inputBindings().forKey(Key::A), left);
    EXPECT_EQ(logs.errors(), 0u);
}

}  // namespace
