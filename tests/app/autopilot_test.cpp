// The autopilot starts where a player does: on a first start it closes the welcome card at its
// button, shops with what the save holds before the first run, and then presses play.
#include "app/autopilot.h"

#include <gtest/gtest.h>

#include <string>

#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

class AutopilotAtHome : public MainSceneTest {};

TEST_F(AutopilotAtHome, ClosesTheWelcomeCardShopsThenPlaysTheFirstRun) {
    struct Case {
        const char* flies;
        const char* bought;  // the start of what it buys before the first run
    };
    const Case cases[] = {
        {"20000", "Davo, goggles"}, {"100", ""},  // the welcome gift buys nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flies);
        reset();
        frames(1);  // the save is read before the first frame
        SaveAndLoad& sl = *mc->saveLoad;
        ASSERT_TRUE(sl.welcomeN_page->gameObject()->activeInHierarchy());
        sl.mainFliesUI->setText(c.flies);
        app::Autopilot pilot(engine(), 7);
        for (int i = 0; i < 60 * 120 && !pm->moveEnviro; ++i) {
            pilot.beforeFrame();
            engine().frame();
        }
        EXPECT_TRUE(pm->moveEnviro) << "the first run began";
        EXPECT_FALSE(sl.welcomeN_page->gameObject()->activeSelf()) << "closed at its button";
        const std::string bought = pilot.report().bought;
        EXPECT_EQ(bought.substr(0, std::string(c.bought).size()), c.bought) << bought;
        if (*c.bought == '\0') {
            EXPECT_EQ(bought, "");
        }
        EXPECT_FALSE(pilot.stuck());
    }
}

}  // namespace
}  // namespace lily::testing
