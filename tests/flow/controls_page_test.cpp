// The controls page: a rebinding takes a key from the action that had it in exchange, the
// choice works in a run and after a restart, and a damaged choice gives the default controls
// with a log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/lane_control_hints.h"
#include "content/tutorial_hints.h"
#include "flow/controls_page.h"
#include "flow/player_choices.h"
#include "platform/config_file.h"
#include "shared/control_bindings.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"
#include "support/engine_fixture.h"
#include "support/main_scene_fixture.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"

namespace lily::testing {
namespace {

using eng::Key;
using eng::PadButton;

// The game's own rows, without a scene (no buttons: only the inputs matter here).
eng::InputBindings defaults() {
    // The same table serves later as the expected defaults, so the tests change a separate set
    // built from it and never the table.
    eng::InputBindings b;
    b.set(kControlBindings);
    return b;
}

TEST(Rebinding, AKeyTakenFromAnotherActionIsGivenBackInExchange) {
    struct Case {
        const char* what;
        std::size_t row;
        Key key;
        bool changes;
        std::array<Key, 2> row0, row1, row2;  // the three lanes afterwards
    };
    // The new key goes to the row's first place, and the key it pushes out goes to the place the
    // new key came from. S given to row 2 (Right, D) leaves S, D there and puts Right in the
    // second place of row 1. A free key has no such place, so Left is simply dropped when J
    // arrives.
    const Case cases[] = {
        {"a free key",
         0,
         Key::J,
         true,
         {Key::J, Key::A},
         {Key::Down, Key::S},
         {Key::Right, Key::D}},
        {"another lane's first key swaps",
         0,
         Key::Down,
         true,
         {Key::Down, Key::A},
         {Key::Left, Key::S},
         {Key::Right, Key::D}},
        {"another lane's second key swaps",
         2,
         Key::S,
         true,
         {Key::Left, Key::A},
         {Key::Down, Key::Right},
         {Key::S, Key::D}},
        {"the row's own second key changes places",
         1,
         Key::S,
         true,
         {Key::Left, Key::A},
         {Key::S, Key::Down},
         {Key::Right, Key::D}},
        {"the key it has already",
         0,
         Key::Left,
         false,
         {Key::Left, Key::A},
         {Key::Down, Key::S},
         {Key::Right, Key::D}},
        {"no key (a cancel)",
         0,
         Key::None,
         false,
         {Key::Left, Key::A},
         {Key::Down, Key::S},
         {Key::Right, Key::D}},
        {"a row past the table",
         99,
         Key::J,
         false,
         {Key::Left, Key::A},
         {Key::Down, Key::S},
         {Key::Right, Key::D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh rows for each case, since a swap left over from the case before would change the
        // expected lanes.
        eng::InputBindings b = defaults();
        EXPECT_EQ(rebindKey(b, c.row, c.key), c.changes);
        EXPECT_EQ(b.rows()[0].keys, c.row0);
        EXPECT_EQ(b.rows()[1].keys, c.row1);
        EXPECT_EQ(b.rows()[2].keys, c.row2);
    }
    // Pad buttons follow the same rule: the skill's second button given to the pause key.
    eng::InputBindings b = defaults();
    // The skill holds LeftShoulder and RightShoulder. Pause takes the second of them, so its own
    // Start lands in the skill's second place.
    EXPECT_TRUE(rebindPad(b, kPauseKeyRow, PadButton::RightShoulder));
    EXPECT_EQ(b.rows()[kPauseKeyRow].padButtons[0], PadButton::RightShoulder);
    EXPECT_EQ(b.rows()[kSkillButtonRow].padButtons,
              (std::array{PadButton::LeftShoulder, PadButton::Start}));
}

TEST(StoredControls, AChoiceComesBackAndADamagedOneGivesTheDefaultsWithALogLine) {
    struct Case {
        const char* what;
        const char* keysLane0;  // nullptr: not stored
        const char* padsSkill;
        // The return value of applyStoredControls. Having nothing stored counts as success,
        // without a warning.
        bool applied;
        Key lane0First;
    };
    // An entry needs exactly two places parted by one comma, and a place may be empty: "J," is
    // valid, while "J" and "J,K,L" are not. "Down," is well formed but refused, because the middle
    // lane still has Down by default.
    const Case cases[] = {
        {"nothing stored", nullptr, nullptr, true, Key::Left},
        {"a stored choice", "J,", "Y,", true, Key::J},
        {"an unknown key", "Meta,A", nullptr, false, Key::Left},
        {"one place only", "J", nullptr, false, Key::Left},
        {"three places", "J,K,L", nullptr, false, Key::Left},
        {"a key of two actions", "Down,", nullptr, false, Key::Left},
        {"a pad button of two actions", nullptr, "A,", false, Key::Left},
        {"an unknown pad button", nullptr, "Turbo,", false, Key::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the warning count starts at zero and one damaged choice
        // must give exactly one line.
        enginetest::LogCapture logs;
        eng::Services services;
        if (c.keysLane0 != nullptr)
            services.playerSettings.set("keys.lane0", c.keysLane0);
        if (c.padsSkill != nullptr)
            services.playerSettings.set("pads.skill", c.padsSkill);
        eng::InputBindings b = defaults();
        EXPECT_EQ(applyStoredControls(services, b), c.applied);
        EXPECT_EQ(b.rows()[0].keys[0], c.lane0First);
        EXPECT_EQ(logs.warnings(), c.applied ? 0u : 1u);
        if (!c.applied) {
            EXPECT_TRUE(logs.contains("the default controls are used"));
            // The fallback covers the whole table: one bad entry puts every row back to its
            // default, keys and pad buttons alike, so no half-applied choice remains.
            for (std::size_t i = 0; i < kControlRows; ++i) {
                EXPECT_EQ(b.rows()[i].keys, kControlBindings[i].keys) << i;
                EXPECT_EQ(b.rows()[i].padButtons, kControlBindings[i].padButtons) << i;
            }
        }
    }
    // What is stored reads back as it was.
    eng::Services services;
    eng::InputBindings b = defaults();
    // One key and one pad button are changed, so both kinds of entry pass through the stored text.
    rebindKey(b, 1, Key::Digit2);
    rebindPad(b, kPauseKeyRow, PadButton::Y);
    storeControls(services, b);
    // Starts from the defaults, so the changed rows can only match if they were read from the
    // services.
    eng::InputBindings back = defaults();
    ASSERT_TRUE(applyStoredControls(services, back));
    for (std::size_t i = 0; i < kControlRows; ++i) {
        EXPECT_EQ(back.rows()[i].keys, b.rows()[i].keys) << i;
        EXPECT_EQ(back.rows()[i].padButtons, b.rows()[i].padButtons) << i;
    }
}

// Opens the controls page in the main scene, with the settings file in a temporary directory. The
// tests change keys through the page's own buttons, and restart() builds a new engine that shares
// nothing with the old one but that file.
class ControlsPageTest : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ASSERT_FALSE(tmp.path().empty());
        file = (tmp.path() / std::string(kPlayerSettingsFileName)).string();
        // Set before the page is opened, so that a rebinding is written to the path restart()
        // reads from.
        engine().services.playerSettingsFile = file;
        page = scene->findObjectOfType<ControlsPage>(true);
        ASSERT_NE(page, nullptr);
        openPage();
    }
    // As a player gets there: the menu's gear, the other tab, the controls button.
    void openPage() {
        // The waits let one screen finish opening before the next press; the last check wants the
        // page fully faded in, as a click on a page still opening might not be taken.
        auto* vm = scene->findObjectOfType<Variable_Manager>(true);
        engine().queueClick(*vm->settingsButton);
        seconds(0.6);
        engine().queuePress(*vm->otherToggle);
        frames(1);
        engine().queueClick(
            *scene->find("UI/Settings/Card/OtherTab/Controls")->getComponent<eng::Button>());
        seconds(0.6);
        ASSERT_GE(scene->find("UI/ControlsPage")->getComponent<eng::CanvasGroup>()->alpha, 1.0f);
    }
    // Replacing the engine destroys the old scene, so pointers taken from it are dead. The scene,
    // mc and page are looked up again here; anything else a test needs must be fetched from the
    // new scene.
    void restart() {
        enginePtr = std::make_unique<eng::Engine>(7);
        app::registerScenes(engine());
        // The settings are read before the scene loads, so the stored choice is already in the
        // services when the scene comes up.
        readPlayerSettings(engine().services, file, false);
        ASSERT_TRUE(lily::testing::loadAsReturningPlayer(engine()));
        scene = engine().scene();
        mc = scene->findObjectOfType<MainControl>(true);
        page = scene->findObjectOfType<ControlsPage>(true);
        frames(1);
    }
    // After restart() alone the page is closed: its texts can be read, but a test that wants to
    // press its buttons must open it first.
    void restartOnPage() {
        restart();
        openPage();
    }
    // The page's cell pressed as a pointer would, then the key.
    void rebind(const char* row, const char* cell, Key key) {
        eng::GameObject* o =
            scene->find(std::string("UI/ControlsPage/Card/Row_") + row + "/" + cell);
        ASSERT_NE(o, nullptr) << row << "/" << cell;
        engine().queueClick(*o->getComponent<eng::Button>());
        frames(1);
        // Both the page and the engine's input must be waiting before the key is pressed;
        // otherwise the key would count as an ordinary press and not as the new binding.
        ASSERT_GE(page->waitingRow, 0);
        ASSERT_TRUE(engine().input.capture.waiting);
        engine().pressKey(key);
        frames(1);
    }
    std::string cell(const char* row) {
        return scene->find(std::string("UI/ControlsPage/Card/Row_") + row + "/Keys/Text")
            ->getComponent<eng::Text>()
            ->text;
    }
    // A press of `key` in a run reaches lane `lane`'s button (the pending tap says which).
    void expectKeyHops(Key key, int lane) {
        mc->tapCount = 0;
        engine().pressKey(key);
        frames(1);
        EXPECT_EQ(mc->tapCount, lane >= 0 ? 1 : 0) << eng::keyName(key);
        if (lane >= 0) {
            EXPECT_EQ(mc->tapPos, lane) << eng::keyName(key);
        }
        mc->tapCount = 0;
    }

    TempDir tmp{"lilyhop-controls"};
    std::string file;
    ControlsPage* page = nullptr;
};

TEST_F(ControlsPageTest, ARebindingWorksInARunAndAfterARestart) {
    rebind("lane0", "Keys", Key::J);
    EXPECT_EQ(cell("lane0"), "J / A");
    EXPECT_EQ(page->waitingRow, -1);
    {
        // The file is read while the page is still open and the game still runs, so the rebinding
        // must have been written at once and not at quit. The second key is kept: "J,A".
        eng::ConfigValues v;
        ASSERT_EQ(eng::readConfigFile(file, "test", kPlayerSettingsVersion, v),
                  eng::ConfigRead::Read);
        EXPECT_EQ(*v.get("keys.lane0"), "J,A");
    }

    // From here the keys can only come from the file. The page, the lane hints, the tutorial text
    // and the lane buttons are then checked in turn, as each has to follow the bindings and not a
    // fixed text.
    restart();
    EXPECT_EQ(cell("lane0"), "J / A");
    ASSERT_TRUE(app::startRun(engine()));
    // The lane buttons' hint shows the key in force.
    EXPECT_EQ(scene->findObjectOfType<content::LaneControlHints>(true)->hints[0]->text, "J / A");
    EXPECT_NE(content::TutorialHints::hintFor(0, 0, ScreenResolutions::kEnglish,
                                              scene->inputBindings().rows())
                  .find("J / A"),
              std::string::npos)
        << "the tutorial popup names the key in force";
    expectKeyHops(Key::J, 0);
    expectKeyHops(Key::Left, -1);  // given up for J
    expectKeyHops(Key::S, 1);      // the others as they were
}

TEST_F(ControlsPageTest, EscapeCancelsAWaitAndDefaultsPutEverythingBack) {
    eng::GameObject* o = scene->find("UI/ControlsPage/Card/Row_lane0/Keys");
    engine().queueClick(*o->getComponent<eng::Button>());
    frames(1);
    // True means the press was used up. It ends the wait and leaves the row as it was.
    EXPECT_TRUE(engine().pressBack()) << "the waiting page takes Escape";
    frames(1);
    EXPECT_EQ(cell("lane0"), "\u2190 / A");
    EXPECT_EQ(page->waitingRow, -1);

    // The left lane had Left and takes Down from the middle lane, which gets Left in exchange and
    // shows the left arrow.
    rebind("lane0", "Keys", Key::Down);
    EXPECT_EQ(cell("lane1"), "\u2190 / S") << "the middle lane took the left lane's old key";
    engine().queueClick(*scene->find("UI/ControlsPage/Card/Defaults")->getComponent<eng::Button>());
    frames(2);
    EXPECT_EQ(cell("lane0"), "\u2190 / A");
    EXPECT_EQ(cell("lane1"), "\u2193 / S");
    // The return to the defaults must be stored too, or the swapped keys would come back with the
    // new engine.
    restartOnPage();
    EXPECT_EQ(cell("lane1"), "\u2193 / S");
}

TEST_F(ControlsPageTest, ADamagedControlsFileGivesTheDefaults) {
    // The same key in both places of one row is refused. The temporary stream closes at the end of
    // the statement, so the text is on disk before restart() reads it.
    std::ofstream(file) << "version=1\nkeys.lane0=Left,Left\n";
    restart();
    EXPECT_EQ(cell("lane0"), "\u2190 / A");
    ASSERT_TRUE(app::startRun(engine()));
    // A is the left lane's second default key, so both places of the row were restored.
    expectKeyHops(Key::A, 0);
}

}  // namespace
}  // namespace lily::testing
