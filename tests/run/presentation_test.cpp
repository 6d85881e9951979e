/*
 * Checks what the player hears and sees around a run: frog croaks, crocodile calls, the frog's
 * seat on a pad and the sun's light. Sounds are judged by the source's play count and the last
 * clip it was given, light by the animator's state and the colour that results. Croaking depends
 * on which theme clip is set, so tests switch between menu and run by swapping that clip. Where a
 * test counts plays on a shared source, it takes the count first and compares the difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/sun_pose.h"
#include "shared/audio_slots.h"
#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

class Presentation : public MainSceneTest {
  protected:
    // The base set-up goes first, then the pool is settled; a test that calls reset() has to
    // settle it again itself.
    void SetUp() override {
        MainSceneTest::SetUp();
        settlePool();
    }
    // The music of a run (not the menu's theme 0).
    void playRunMusic() { mc->mainTheme->clip = mc->saveLoad->gameMusicThemes[2]; }
    // Only the clip is swapped and nothing is started: the controller tells menu from run by the
    // clip itself.
    void playMenuMusic() { mc->mainTheme->clip = mc->saveLoad->gameMusicThemes[0]; }
    const eng::AudioClip* clip(int slot) const { return mc->clips[static_cast<std::size_t>(slot)]; }
};

TEST_F(Presentation, EachFrogCroaksInItsOwnVoiceOnItsAnimationEventOnlyInTheMenu) {
    struct Case {
        int frog;
        int slot;
    };
    // Frogs 0 and 1 share a voice, and so do 3 and 4.
    const Case cases[] = {{0, kClipCroakDazDavo},
                          {1, kClipCroakDazDavo},
                          {2, kClipCroakRerir},
                          {3, kClipCroakORerir},
                          {4, kClipCroakORerir}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frog);
        mc->saveLoad->frogNum = c.frog;
        playMenuMusic();
        const auto before = mc->frogCroak->playCount();
        mc->FrogSFX();
        EXPECT_EQ(mc->frogCroak->playCount(), before + 1);
        EXPECT_EQ(mc->frogCroak->lastOneShot(), clip(c.slot));
        playRunMusic();
        // The same event under run music must leave the count where the menu croak put it.
        mc->FrogSFX();
        EXPECT_EQ(mc->frogCroak->playCount(), before + 1);
    }
}

TEST_F(Presentation, TheIdleFrogCroaksOncePerPassInTheMenu) {
    playMenuMusic();
    mc->anim->play("Frog_Idle", 0, 0.0f);
    const auto before = mc->frogCroak->playCount();
    // Three passes of 7.2 s are 21.6 s; the extra 0.1 s lets the last croak arrive without
    // reaching a fourth.
    seconds(7.2 * 3 + 0.1);
    EXPECT_EQ(mc->frogCroak->playCount(), before + 3);
}

TEST_F(Presentation, TheRandomCroakCountsFramesOfRunMusicAndWaitsBetween120And544) {
    playRunMusic();
    auto croaks = mc->frogCroak->playCount();
    // The first frame of run music croaks at once: counter and interval both start at 0.
    frames(1);
    EXPECT_EQ(mc->frogCroak->playCount(), croaks + 1);
    croaks = mc->frogCroak->playCount();
    // The start values lie outside the range on purpose: with no croak at all, the two spread
    // checks below would fail even though the two limits would hold.
    int shortest = 1 << 30, longest = 0, since = 0;
    // 7200 frames contain at least 13 waits, even if each lasted the full 544.
    for (int f = 0; f < 60 * 120; ++f) {
        frames(1);
        // The frame that croaks is counted too, so since is the distance from one croak to the
        // next.
        ++since;
        if (mc->frogCroak->playCount() != croaks) {
            croaks = mc->frogCroak->playCount();
            shortest = std::min(shortest, since);
            longest = std::max(longest, since);
            since = 0;
        }
    }
    EXPECT_GE(shortest, 120);
    EXPECT_LE(longest, 544);
    EXPECT_LT(shortest, 200);  // draws spread over the range
    EXPECT_GT(longest, 450);
    // The menu's music stops the count (the idle's own croak is held back here).
    mc->anim->stopPlayback();
    playMenuMusic();
    const auto atMenu = mc->frogCroak->playCount();
    // 600 frames exceed the longest wait of 544, so a count still running would have croaked.
    frames(600);
    EXPECT_EQ(mc->frogCroak->playCount(), atMenu);
}

TEST_F(Presentation, AnInactiveCroakSourceCountsOnAndNeverCroaksUntilItIsBack) {
    playRunMusic();
    // This croak goes to the original source, so the replacement below starts with a play count of
    // 0.
    frames(1);  // the first croak
    auto& mouth = scene->create("Mouth", mc->player);
    auto& quiet = mouth.add<eng::AudioSource>();
    mc->frogCroak = &quiet;
    mouth.setActive(false);
    // Longer than the longest wait of 544: a croak falls due while the source is inactive. It is
    // held, not dropped, which is why one frame after the return is enough.
    frames(700);
    EXPECT_EQ(quiet.playCount(), 0u);
    mouth.setActive(true);
    frames(1);
    EXPECT_EQ(quiet.playCount(), 1u);
}

TEST_F(Presentation, CrocodileCallsGoByTheSourcesExactName) {
    struct Case {
        const char* name;
        int slot;
    };
    // The intro call needs the exact name, letter case included; a suffix or a small v gives the
    // ordinary call. "Baby" in the name selects the baby's call, even after "Vuraz_intro".
    const Case cases[] = {
        {"Vuraz_intro", kClipVurazIntroCall},    {"Vuraz_intro_2", kClipCrocCall},
        {"vuraz_intro", kClipCrocCall},          {"Baby_Croc_3", kClipBabyCrocCall},
        {"Vuraz_intro_Baby", kClipBabyCrocCall}, {"CrocSurface", kClipCrocCall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = scene->create(c.name);
        auto& src = o.add<eng::AudioSource>();
        mc->PlayCrocSound(&src);
        EXPECT_EQ(src.lastOneShot(), clip(c.slot));
        // The grumble is the same clip for all these names.
        mc->PlayCrocGrumble(&src);
        EXPECT_EQ(src.lastOneShot(), clip(kClipCrocGrumble));
        EXPECT_EQ(src.playCount(), 2u);
    }
    mc->PlayCrocSound(nullptr);  // nothing to play on: nothing happens
}

TEST_F(Presentation, TheCrocodilesCallOnTheirOwnVoicesAsTheyBite) {
    // An underwater crocodile is a baby: its bite carries the baby's call.
    CrocUnderwater& baby = *pm->crcUndwtr[0];
    baby.gameObject()->setActive(true);
    baby.setEnabled(false);  // only its animation here
    // Starting at the snap brings the bite's sound event within the 30 frames below.
    baby.anim->play("Baby_Croc_Snap", 0, CrocUnderwater::kSnapStart);
    frames(30);
    auto* babyVoice = baby.gameObject()->find("BabyCrocVoice")->getComponent<eng::AudioSource>();
    EXPECT_EQ(babyVoice->lastOneShot(), clip(kClipBabyCrocCall));
    EXPECT_EQ(babyVoice->playCount(), 1u);
    // The crocodile of a fall grumbles as it comes up, then calls as it snaps.
    mc->SetJump(mc->posVal == 0 ? 2 : 0, false);
    auto* fall = mc->crocHolder->find("Croc")->getComponent<eng::AudioSource>();
    seconds(0.9);
    // Two plays are the grumble and the call; since only the last clip can be read, the count
    // stands for the first.
    EXPECT_EQ(fall->playCount(), 2u);
    EXPECT_EQ(fall->lastOneShot(), clip(kClipCrocCall));
}

TEST_F(Presentation, EachFrogSitsInItsSeatWithOrWithoutAPad) {
    struct Case {
        int frog;
        eng::Vec3 seat;
    };
    // Seats are local positions, relative to the pad the frog hangs under.
    const Case cases[] = {
        {0, {0.06794066f, -0.364862f, -0.04f}},
        {1, {0.08052225f, -0.364862f, -0.02516314f}},
        {2, {0.094362f, -0.44004f, -0.04718086f}},
        {3, {0.1599373f, -0.3887995f, -0.03606192f}},
    };
    eng::GameObject* pad = pm->generateItems[1]->blockItems[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frog);
        mc->saveLoad->frogNum = c.frog;
        // The frog is turned away first, so the 90 degrees below must come from the call.
        mc->player->setLocalEulerAngles({0.0f, 30.0f, 0.0f});
        mc->SetFrogDefaultPos(pad);
        EXPECT_EQ(mc->player->parent(), pad);
        EXPECT_TRUE(eng::approxEqual(mc->player->localPosition(), c.seat));
        // Only x is compared: at 90 degrees of pitch, yaw and roll describe the same turn and have
        // no unique values.
        EXPECT_NEAR(mc->player->localEulerAngles().x, 90.0f, 1e-3f);
        // Without a pad the frog takes its seat where it is.
        mc->player->setLocalPosition({1.0f, 2.0f, 3.0f});
        mc->SetFrogDefaultPos(nullptr);
        // A null pad means keep the present parent; the seat is still applied within it.
        EXPECT_EQ(mc->player->parent(), pad);
        EXPECT_TRUE(eng::approxEqual(mc->player->localPosition(), c.seat));
    }
    // Another frog number keeps its place.
    mc->saveLoad->frogNum = 4;
    mc->player->setLocalPosition({1.0f, 2.0f, 3.0f});
    mc->SetFrogDefaultPos(nullptr);
    EXPECT_TRUE(eng::approxEqual(mc->player->localPosition(), {1.0f, 2.0f, 3.0f}));
}

TEST_F(Presentation, TheSunMovesThroughSunMotionAndRestsInItsDefaultPoses) {
    eng::Animator& sun = *mc->directionalLight->getComponent<eng::Animator>();
    eng::Light& light = *mc->directionalLight->getComponent<eng::Light>();
    mc->SetDefaultLightSettings(true);
    EXPECT_EQ(sun.currentStateName(), "SunMotion");
    EXPECT_NEAR(sun.normalizedTime(), 0.0f, 1e-6f);
    // The animator needs frames to carry its pose over to the light, so colours are read only
    // after some have run.
    frames(2);
    const glm::vec3 morning = light.color;
    const eng::Vec3 morningDir = mc->directionalLight->forward();
    seconds(content::SunPose::kMotionLength / 2.0);
    const glm::vec3 midday = light.color;
    EXPECT_GT(midday.y, morning.y + 0.1f);  // the warm morning light whitens
    // For unit directions a distance of 0.2 is a turn of about 11.5 degrees.
    EXPECT_GT(glm::distance(mc->directionalLight->forward(), morningDir), 0.2f);
    // From the end: the daytime pose at once, and it stays.
    mc->SetDefaultLightSettings(false);
    // The daytime pose is the end of the same motion, at time 1, not a state of its own.
    EXPECT_EQ(sun.currentStateName(), "SunMotion");
    EXPECT_NEAR(sun.normalizedTime(), 1.0f, 1e-6f);
    frames(2);
    const glm::vec3 day = light.color;
    seconds(5.0);
    // Exact equality is meant: at its end the motion holds and does not loop or drift.
    EXPECT_EQ(light.color, day);
    mc->SetHomeLightValues();
    EXPECT_EQ(sun.currentStateName(), "SunDefault");
    EXPECT_NEAR(sun.normalizedTime(), 1.0f, 1e-6f);
    frames(2);
    // The home pose is lit differently from the end of SunMotion, so the two resting poses cannot
    // stand in for each other.
    EXPECT_NE(light.color, day);
}

TEST_F(Presentation, BothWaysHomeRestTheSunInTheHomeScreensLight) {
    struct Case {
        const char* way;
        std::vector<const char*> presses;  // after the death, or during the run
        bool die;
    };
    const Case cases[] = {
        {"the death prompt", {"UI/DeathPrompt/Home"}, true},
        {"the pause screen", {"UI/HUD/PauseButton", "UI/Pause/Panel/Card/Home"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        reset();
        settlePool();
        // With this set, starting the run shows the skill button, which going home must then hide.
        mc->slowmoActive = true;
        app::startRun(engine());
        frames(1);
        ASSERT_TRUE(mc->saveLoad->davoSkillButton->activeSelf());
        eng::Animator& sun = *mc->directionalLight->getComponent<eng::Animator>();
        // The sun is put in motion first, so SunDefault at the end can only come from the way
        // home.
        mc->SetDefaultLightSettings(true);
        if (c.die) {
            // Aims at an outer lane other than the frog's own, which makes the hop a fall.
            mc->SetJump(mc->posVal == 0 ? 2 : 0, false);
            seconds(1.5);
        }
        for (const char* path : c.presses) {
            eng::GameObject* o = scene->find(path);
            ASSERT_NE(o, nullptr) << path;
            auto* b = o->getComponent<eng::Button>();
            ASSERT_NE(b, nullptr) << path;
            // The button must be open to input at this point; for the pause screen this also
            // proves that the press before it opened the panel.
            ASSERT_TRUE(b->acceptsPointer()) << path;
            engine().queueClick(*b);
            frames(2);
        }
        EXPECT_EQ(sun.currentStateName(), "SunDefault");
        // Frames have run since the pose was set, hence a wider tolerance than right after the
        // call.
        EXPECT_NEAR(sun.normalizedTime(), 1.0f, 0.05f);
        // The menu shows no skill button; the next countdown brings it back.
        EXPECT_FALSE(mc->saveLoad->davoSkillButton->activeSelf());
    }
}

}  // namespace
}  // namespace lily::testing
