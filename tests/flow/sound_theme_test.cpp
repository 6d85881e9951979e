#include <gtest/gtest.h>

#include "run/function_calls.h"
#include "startup/variable_manager.h"
#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

// The loading overlay starts the start-up music and fades its effect in first; the switches
// come after that, as they do in the game.
class SoundThemes : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        seconds(kStartupFades);
    }
    static constexpr double kStartupFades = 2.0;
};

TEST_F(SoundThemes, EachSituationHasItsThemeFadedIn) {
    struct Case {
        int theme;
        int expectClip;      // index into gameMusicThemes on the main source
        float expectVolume;  // after the fade
    };
    // Theme 7 is outside the known range and falls back to clip 0.
    const Case cases[] = {{2, 2, 0.5f}, {0, 0, 0.5f}, {7, 0, 0.5f}, {3, 3, 0.5f}, {4, 4, 0.5f}};
    for (const Case& c : cases) {
        // Set up again for each case, so mc and its sources are read only after this call.
        SetUp();
        mc->fnCalls->SoundThemeSwitch(c.theme);
        seconds(1.0);
        EXPECT_EQ(mc->mainTheme->clip,
                  mc->saveLoad->gameMusicThemes[static_cast<std::size_t>(c.expectClip)])
            << c.theme;
        EXPECT_TRUE(mc->mainTheme->isPlaying());
        EXPECT_TRUE(mc->mainTheme->loop);
        EXPECT_FALSE(mc->fadeTheme->isPlaying());
        EXPECT_FLOAT_EQ(mc->mainTheme->volume, c.expectVolume) << c.theme;
    }
}

TEST_F(SoundThemes, TheIntroCrossFadesOnTheSecondSourceAndARepeatOfFourStaysSilent) {
    mc->fnCalls->SoundThemeSwitch(1);
    seconds(1.0);
    EXPECT_EQ(mc->fadeTheme->clip, mc->saveLoad->gameMusicThemes[1]);
    EXPECT_FLOAT_EQ(mc->fadeTheme->volume, 0.7f);
    EXPECT_FALSE(mc->mainTheme->isPlaying());
    mc->fnCalls->SoundThemeSwitch(4);
    seconds(1.0);
    // The first switch to 4 would fade in to 0.5, so the silence comes from the repeat alone.
    mc->fnCalls->SoundThemeSwitch(4);  // already playing: the volume stays at 0
    seconds(1.0);
    EXPECT_FLOAT_EQ(mc->mainTheme->volume, 0.0f);
    EXPECT_FLOAT_EQ(mc->fnCalls->varManager->soundEffects[7]->volume, 0.0f);
}

TEST_F(SoundThemes, MusicSwitchedOffChangesNothing) {
    // Disabling the main source is enough to make the switch leave its clip alone.
    mc->mainTheme->enabled = false;
    const eng::AudioClip* before = mc->mainTheme->clip;
    mc->fnCalls->SoundThemeSwitch(2);
    seconds(0.5);
    EXPECT_EQ(mc->mainTheme->clip, before);
}

}  // namespace
}  // namespace lily::testing
