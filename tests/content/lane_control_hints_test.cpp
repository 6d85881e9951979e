#include "content/lane_control_hints.h"

#include <gtest/gtest.h>

#include <string>

#include "support/main_scene_fixture.h"
#include "world/player_death.h"

namespace lily::testing {
namespace {

using LaneHints = RunningTest;

// What each lane button says under its arrow follows the device the player last pressed with.
TEST_F(LaneHints, ShowTheKeysOrPadButtonsOfTheLastDeviceAndNothingAfterATouch) {
    auto* hints = scene->findObjectOfType<content::LaneControlHints>(true);
    ASSERT_NE(hints, nullptr);
    struct Case {
        eng::InputDevice device;
        const char* lane0;
        const char* lane1;
        const char* lane2;
    };
    const Case cases[] = {
        {eng::InputDevice::Keyboard, "\u2190 / A", "\u2193 / S", "\u2192 / D"},
        {eng::InputDevice::Gamepad, "\u271A\u2190 / X", "\u271A\u2193 / A", "\u271A\u2192 / B"},
        {eng::InputDevice::Touch, "", "", ""},
        // A mouse is at a desktop, where the keys are.
        {eng::InputDevice::Mouse, "\u2190 / A", "\u2193 / S", "\u2192 / D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.device));
        engine().input.lastDevice = c.device;
        frames(1);
        EXPECT_EQ(hints->hints[0]->text, c.lane0);
        EXPECT_EQ(hints->hints[1]->text, c.lane1);
        EXPECT_EQ(hints->hints[2]->text, c.lane2);
    }
}

// The line under a tutorial's message says how to do it at a desktop, for the popup that shows.
TEST_F(LaneHints, TheTutorialHintNamesTheControlsThePopupTeaches) {
    auto* saveLoad = scene->findObjectOfType<SaveAndLoad>(true);
    eng::Text* hint = scene->find("UI/Popup/Card/Hint")->getComponent<eng::Text>();
    struct Case {
        int popup, title, message;
        eng::InputDevice device;
        const char* want;
    };
    const Case cases[] = {
        {1, 7, 1, eng::InputDevice::Keyboard, "Press a lane's key twice, quickly"},
        {1, 7, 1, eng::InputDevice::Gamepad, "Press a lane's button twice, quickly"},
        {2, 8, 6, eng::InputDevice::Keyboard, "Keys: \u2190 / A   \u2193 / S   \u2192 / D"},
        {3, 4, 5, eng::InputDevice::Mouse,
         "With a mouse: hold the button and drag on the left or right half"},
        // On a touch screen the message says it all.
        {3, 4, 5, eng::InputDevice::Touch, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        engine().input.lastDevice = c.device;
        saveLoad->popupMessagesPlayed[static_cast<std::size_t>(c.popup)] = false;
        mc->pScr->PlayVideoPopup(1, c.title, c.message, 3, c.popup, c.popup, 1,
                                 saveLoad->mainCamData);
        frames(1);
        EXPECT_EQ(hint->text, c.want);
        mc->buttonPopup->setActive(false);
    }
}

}  // namespace
}  // namespace lily::testing
