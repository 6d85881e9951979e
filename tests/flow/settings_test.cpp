// The settings page on the real scene: its four off switches, the haptic pulse, the quality
// choices, the music themes and their fades, and the settings kept across a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game.h"
#include "flow/player_choices.h"
#include "persist/encryptor_decryptor.h"
#include "persist/save_and_load.h"
#include "persist/save_tables.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/utf16.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "startup/variable_manager.h"
#include "support/engine_fixture.h"
#include "support/main_scene_fixture.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"

namespace lily::testing {
namespace {

constexpr const char* kSwitches[] = {
    "UI/Settings/Card/SoundTab/SoundEffects", "UI/Settings/Card/SoundTab/Music",
    "UI/Settings/Card/SoundTab/InterfaceSounds", "UI/Settings/Card/SoundTab/Haptics"};

class Settings : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        vm = scene->findObjectOfType<Variable_Manager>(true);
        ASSERT_NE(vm, nullptr);
        openPage();
    }
    // The menu's settings button bounces the page in; until then it takes no presses.
    void openPage() {
        frames(1);
        ASSERT_FALSE(toggleAt(kSwitches[0]).acceptsPointer());
        engine().queueClick(*vm->settingsButton);
        seconds(0.6);
        ASSERT_TRUE(toggleAt(kSwitches[0]).acceptsPointer());
    }
    eng::Toggle& toggleAt(const char* path) {
        eng::GameObject* o = scene->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->getComponent<eng::Toggle>();
    }
    // A flip as a player's: the change is delivered in the next frame.
    void flip(eng::Toggle& t) {
        engine().queueToggle(t, !t.isOn());
        frames(1);
    }
    eng::AudioSource* uiSound() {
        return scene->find("UI/Settings")->getComponent<eng::AudioSource>();
    }
    const std::vector<const eng::AudioClip*>& themes() const {
        return mc->saveLoad->gameMusicThemes;
    }
    Variable_Manager* vm = nullptr;
};

// The sound-effects switch silences every effect on every source of the scene: a run played
// with it off (hops, the countdown, landings, deaths, crocodiles) starts no play on any source
// but the music's and the interface's; with it on the same run is heard.
TEST_F(Settings, SoundEffectsOffSilencesEveryEffectOnEverySource) {
    for (bool off : {false, true}) {
        SCOPED_TRACE(off ? "effects off" : "effects on");
        reset();
        SetUp();
        eng::Toggle& sfx = toggleAt(kSwitches[0]);
        if (sfx.isOn() != off)
            flip(sfx);
        engine().queueClick(*vm->settingBtnExit);
        seconds(0.6);
        settlePool();
        std::vector<std::pair<eng::AudioSource*, std::uint64_t>> before;
        for (const auto& c : scene->allComponents()) {
            if (auto* a = dynamic_cast<eng::AudioSource*>(c.get()))
                before.emplace_back(a, a->playCount());
        }
        ASSERT_TRUE(app::startRun(engine()));
        // Hops into every lane until the run ends, and the prompt's sounds after it.
        for (int i = 0; i < 60 * 40 && !mc->died; ++i) {
            if (i % 30 == 0)
                engine().queueClick(*fgB->controlBtns[static_cast<std::size_t>((i / 30) % 3)]);
            frames(1);
        }
        seconds(2.0);
        std::uint64_t effects = 0;
        std::string heard;
        for (const auto& [a, n] : before) {
            const bool music = std::find(vm->music.begin(), vm->music.end(), a) != vm->music.end();
            if (music || a == uiSound() || a->playCount() == n)
                continue;
            effects += a->playCount() - n;
            heard += a->gameObject()->path() + " ";
        }
        if (off) {
            EXPECT_EQ(effects, 0u) << heard;
        } else {
            EXPECT_GT(effects, 3u) << heard;
        }
    }
}

TEST_F(Settings, EachSwitchTurnsItsFeatureOffAndIsKept) {
    // The switches are the save hub's settings toggles, in the order of the stored flags.
    // The fifth, the ghost's, the sixth, the online time check's, and the seventh, the hop
    // marks', sit on the other tab.
    ASSERT_EQ(mc->saveLoad->userPrefsToggle.size(), 7u);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(mc->saveLoad->userPrefsToggle[k], &toggleAt(kSwitches[k]));
    EXPECT_EQ(mc->saveLoad->userPrefsToggle[4], &toggleAt("UI/Settings/Card/OtherTab/Ghost"));
    EXPECT_EQ(mc->saveLoad->userPrefsToggle[5], &toggleAt("UI/Settings/Card/OtherTab/TimeCheck"));
    EXPECT_EQ(mc->saveLoad->userPrefsToggle[6], &toggleAt("UI/Settings/Card/OtherTab/HopMarks"));
    EXPECT_EQ(vm->hapticsToggle, &toggleAt(kSwitches[3]));

    auto featureOn = [&](std::size_t k) {
        switch (k) {
            case 0: {
                bool all = true;
                for (eng::AudioSource* s : vm->soundEffects) all = all && s->enabled;
                return all;
            }
            case 1:
                return mc->mainTheme->enabled && mc->fadeTheme->enabled;
            case 2:
                return uiSound()->enabled;
            default:
                return true;
        }
    };
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(kSwitches[k]);
        eng::Toggle& t = toggleAt(kSwitches[k]);
        ASSERT_FALSE(t.isOn());
        EXPECT_TRUE(featureOn(k));
        flip(t);  // on: the feature is off
        EXPECT_TRUE(mc->saveLoad->savedUserPrefs[k]);
        if (k < 3) {
            EXPECT_FALSE(featureOn(k));
        }
        flip(t);
        EXPECT_FALSE(mc->saveLoad->savedUserPrefs[k]);
        EXPECT_TRUE(featureOn(k));
    }
}

TEST_F(Settings, MusicOffSilencesAtOnceAndOnAgainPlaysOn) {
    ASSERT_TRUE(mc->mainTheme->isPlaying());
    flip(toggleAt(kSwitches[1]));
    frames(1);  // a disabled source stops in the next media step
    EXPECT_FALSE(mc->mainTheme->isPlaying());
    // No theme switch changes anything while the music is off.
    const eng::AudioClip* clip = mc->mainTheme->clip;
    for (int theme : {0, 1, 2, 3, 4, 9}) {
        mc->fnCalls->SoundThemeSwitch(theme);
        seconds(0.5);
        EXPECT_EQ(mc->mainTheme->clip, clip) << theme;
        EXPECT_FALSE(mc->mainTheme->isPlaying()) << theme;
        EXPECT_FALSE(mc->fadeTheme->isPlaying()) << theme;
    }
    flip(toggleAt(kSwitches[1]));
    EXPECT_TRUE(mc->mainTheme->isPlaying());
}

TEST_F(Settings, TogglesFlippedEveryFrameEndWhereTheyStop) {
    eng::Toggle& music = toggleAt(kSwitches[1]);
    for (int i = 0; i < 61; ++i) flip(music);  // an odd number: it ends on
    EXPECT_TRUE(music.isOn());
    EXPECT_TRUE(mc->saveLoad->savedUserPrefs[1]);
    EXPECT_FALSE(mc->mainTheme->enabled);
    flip(music);
    EXPECT_TRUE(mc->mainTheme->enabled);
    EXPECT_TRUE(mc->mainTheme->isPlaying());
}

TEST_F(Settings, TheHapticsSwitchSuppressesEveryPulseAndTheCountdownGivesFourOtherwise) {
    struct Case {
        bool off;
        std::uint64_t pulses;
    };
    for (const Case c : {Case{false, 4}, Case{true, 0}}) {
        reset();
        vm = scene->findObjectOfType<Variable_Manager>(true);
        openPage();
        if (c.off)
            flip(toggleAt(kSwitches[3]));
        const std::uint64_t before = engine().services.hapticPulses;
        ASSERT_TRUE(app::startRun(engine(), 60 * 60));
        EXPECT_EQ(engine().services.hapticPulses - before, c.pulses) << "off " << c.off;
        EXPECT_EQ(mc->saveLoad->savedUserPrefs[3], c.off);
    }
}

TEST_F(Settings, QualityChoicesSetTheSkinningAndTheLevel) {
    struct Case {
        const char* path;
        int skinWeights;
        int level;
    };
    // Low and medium skin with two bones a vertex, high with four.
    const Case cases[] = {{"UI/Settings/Card/OtherTab/Quality_2_M", 2, 1},
                          {"UI/Settings/Card/OtherTab/Quality_3_H", 4, 2},
                          {"UI/Settings/Card/OtherTab/Quality_1_L", 2, 0}};
    scene->find("UI/Settings/Card/OtherTab")->setActive(true);
    for (const Case& c : cases) {
        eng::Toggle& t = toggleAt(c.path);
        t.setIsOn(true);
        EXPECT_EQ(engine().quality.skinWeights, c.skinWeights) << c.path;
        EXPECT_EQ(engine().quality.level, c.level) << c.path;
        // One choice at a time, and the chosen one stays chosen.
        int on = 0;
        for (const Case& o : cases) on += toggleAt(o.path).isOn() ? 1 : 0;
        EXPECT_EQ(on, 1) << c.path;
        t.setIsOn(false);
        EXPECT_TRUE(t.isOn()) << c.path;
    }
}

// The quality chosen is kept beside the window's settings and is in force again at the next
// start, before the first frame; a value the game does not know gives the scene's choice.
TEST_F(Settings, TheQualityChoiceIsKeptForTheNextStart) {
    struct Case {
        const char* choose;  // the choice pressed, or nullptr to write `stored` by hand
        const char* stored;
        int level;
        int skinWeights;
        const char* onAfter;
    };
    const Case cases[] = {
        {"Quality_1_L", "low", 0, 2, "Quality_1_L"},
        {"Quality_2_M", "medium", 1, 2, "Quality_2_M"},
        {nullptr, "ultra", 2, 4, "Quality_3_H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TempDir tmp("lilyhop-quality");
        const std::string file = (tmp.path() / std::string(kPlayerSettingsFileName)).string();
        engine().services.playerSettingsFile = file;
        if (c.choose != nullptr) {
            engine().queuePress(*vm->otherToggle);
            frames(1);
            engine().queuePress(
                toggleAt((std::string("UI/Settings/Card/OtherTab/") + c.choose).c_str()));
            frames(1);
            ASSERT_EQ(engine().quality.level, c.level);
            const std::string* kept = engine().services.playerSettings.get("quality");
            ASSERT_NE(kept, nullptr) << "the choice is kept";
            EXPECT_EQ(*kept, c.stored);
        } else {
            engine().services.playerSettings.set("quality", c.stored);
            keepPlayerSettings(engine().services);
        }
        // The next start.
        enginePtr = std::make_unique<eng::Engine>(7);
        app::registerScenes(engine());
        readPlayerSettings(engine().services, file, false);
        ASSERT_TRUE(openAsReturningPlayer(engine()));
        scene = engine().scene();
        vm = scene->findObjectOfType<Variable_Manager>(true);
        EXPECT_EQ(engine().quality.level, c.level);
        EXPECT_EQ(engine().quality.skinWeights, c.skinWeights);
        frames(1);
        EXPECT_TRUE(
            toggleAt((std::string("UI/Settings/Card/OtherTab/") + c.onAfter).c_str()).isOn());
        openPage();
    }
}

TEST_F(Settings, AQualityToggleTurnedOffOrWithoutALevelInItsNameChangesNothing) {
    enginetest::LogCapture log;
    eng::GameObject& o = scene->create("Quality_Ultra", nullptr);
    auto& t = o.add<eng::Toggle>();
    engine().quality.skinWeights = 1;
    mc->fnCalls->QualitySetting(&t);  // off: nothing
    EXPECT_EQ(engine().quality.skinWeights, 1);
    t.setIsOnWithoutNotify(true);
    mc->fnCalls->QualitySetting(&t);
    EXPECT_EQ(engine().quality.skinWeights, 1);
    EXPECT_TRUE(log.contains("names no level"));
    mc->fnCalls->QualitySetting(nullptr);
}

TEST_F(Settings, ThemeSwitchEdges) {
    eng::AudioSource* fx7 = vm->soundEffects[7];
    // Theme 2 while it plays: only the fade source falls silent and the effects come back up.
    mc->fnCalls->SoundThemeSwitch(2);
    seconds(1.0);
    mc->fadeTheme->volume = 0.4f;
    mc->fadeTheme->clip = themes()[1];
    mc->fadeTheme->play();
    fx7->volume = 0.0f;
    mc->fnCalls->SoundThemeSwitch(2);
    EXPECT_FALSE(mc->fadeTheme->isPlaying());
    EXPECT_EQ(mc->fadeTheme->volume, 0.0f);
    EXPECT_FLOAT_EQ(fx7->volume, 0.8f);
    EXPECT_FLOAT_EQ(mc->mainTheme->volume, 0.5f);
    EXPECT_EQ(mc->mainTheme->clip, themes()[2]);
    // Theme 3 while it plays: the silent repeat, as for theme 4.
    mc->fnCalls->SoundThemeSwitch(3);
    seconds(1.0);
    EXPECT_FLOAT_EQ(mc->mainTheme->volume, 0.5f);
    mc->fnCalls->SoundThemeSwitch(3);
    seconds(1.0);
    EXPECT_EQ(mc->mainTheme->volume, 0.0f);
    EXPECT_EQ(fx7->volume, 0.0f);
    EXPECT_EQ(mc->frogCroak->volume, 0.0f);
    // A number outside 0 to 4 is the start-up theme.
    mc->fnCalls->SoundThemeSwitch(-1);
    seconds(1.0);
    EXPECT_EQ(mc->mainTheme->clip, themes()[0]);
    EXPECT_FLOAT_EQ(mc->mainTheme->volume, 0.5f);
}

TEST_F(Settings, ASwitchDuringTheIntroFadeOutLeavesTheNewThemePlaying) {
    mc->fnCalls->SoundThemeSwitch(1);  // the main source fades out over a few frames
    frames(3);
    ASSERT_TRUE(mc->mainTheme->isPlaying());
    mc->fnCalls->SoundThemeSwitch(2);
    seconds(2.0);
    EXPECT_TRUE(mc->mainTheme->isPlaying());
    EXPECT_EQ(mc->mainTheme->clip, themes()[2]);
    EXPECT_TRUE(mc->mainTheme->loop);
    EXPECT_FLOAT_EQ(mc->mainTheme->volume, 0.5f);
    // The intro's source was silenced and its fade-in does not raise it again.
    EXPECT_FALSE(mc->fadeTheme->isPlaying());
    EXPECT_EQ(mc->fadeTheme->volume, 0.0f);
}

TEST_F(Settings, ASecondFadeInOnASourceReplacesTheFirstAndOthersGoOn) {
    eng::AudioSource* a = vm->soundEffects[0];
    eng::AudioSource* b = vm->soundEffects[1];
    a->clip = b->clip = themes()[0];
    mc->fnCalls->SFXFadeSound(a);
    mc->fnCalls->FadeInSound(b, 0.3f);
    frames(10);
    mc->fnCalls->SFXFadeSound(a);  // starts again from 0
    EXPECT_EQ(a->volume, 0.0f);
    seconds(1.0);
    EXPECT_FLOAT_EQ(a->volume, 0.8f);
    EXPECT_TRUE(a->loop);
    EXPECT_FLOAT_EQ(b->volume, 0.3f);
    // A fade on a disabled source or none is harmless.
    b->enabled = false;
    mc->fnCalls->FadeInSound(b, 0.5f);
    mc->fnCalls->FadeOutSound(nullptr, 0.0f);
    seconds(1.0);
    EXPECT_FALSE(b->isPlaying());
    EXPECT_FLOAT_EQ(b->volume, 0.5f);
}

// The settings through a real store: flipped, the game closed, started again.
class SettingsRestart : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::setLogLevel(eng::LogLevel::Error);
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.path();
        store = std::make_unique<eng::KeyValueStore>(dir, lily::saveTables());
    }
    void TearDown() override {
        enginePtr.reset();
        store.reset();
        eng::setLogLevel(eng::LogLevel::Info);
    }
    void boot() {
        enginePtr.reset();
        enginePtr = std::make_unique<eng::Engine>(7);
        enginePtr->services.store = store.get();
        app::registerScenes(*enginePtr);
        ASSERT_TRUE(lily::testing::loadAsReturningPlayer(*enginePtr));
        enginePtr->frame();
        sl = enginePtr->scene()->findObjectOfType<SaveAndLoad>(true);
        mc = enginePtr->scene()->findObjectOfType<MainControl>(true);
    }
    void quit() {
        enginePtr->applicationQuit();
        enginePtr.reset();
        store = std::make_unique<eng::KeyValueStore>(dir, lily::saveTables());
    }
    // Stores the settings entry as an earlier version or a damaged file might have left it.
    void putPrefs(std::string_view value) {
        const std::u16string name =
            EncryptorDecryptor::EncryptDecrypt(SaveAndLoad::key, u"UserPreferences");
        ASSERT_TRUE(store->set(
            name, EncryptorDecryptor::EncryptDecrypt(SaveAndLoad::key, eng::toUtf16(value))));
    }
    TempDir tmp{"lilyhop-settings"};  // removed with the fixture
    std::filesystem::path dir;
    std::unique_ptr<eng::KeyValueStore> store;
    std::unique_ptr<eng::Engine> enginePtr;
    SaveAndLoad* sl = nullptr;
    MainControl* mc = nullptr;
};

TEST_F(SettingsRestart, AShortOrDamagedEntrySetsWhatItHasAndTheRestKeepTheirState) {
    struct Case {
        const char* stored;
        std::vector<bool> expect;
    };
    const Case cases[] = {
        // two flags: the others stay off
        {"False,True,", {false, true, false, false, false, false, false}},
        {"True,", {true, false, false, false, false, false, false}},
        {"", {false, false, false, false, false, false, false}},
        // only "True" is true
        {"yes,,TRUE,True,True,True,", {false, false, false, true, true, true, false}},
        // A list from before the ghost's switch leaves the ghost on, one from before the time
        // check's leaves the check on, and one from before the hop marks' leaves them on.
        {"False,False,False,True,", {false, false, false, true, false, false, false}},
        {"False,False,False,False,True,", {false, false, false, false, true, false, false}},
        {"False,False,False,False,False,True,", {false, false, false, false, false, true, false}},
        {"False,False,False,False,False,False,True,",
         {false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        boot();
        quit();
        putPrefs(c.stored);
        boot();
        EXPECT_EQ(sl->savedUserPrefs, c.expect);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(sl->userPrefsToggle[k]->isOn(), c.expect[k]);
        EXPECT_EQ(mc->mainTheme->enabled, !c.expect[1]);
        quit();
    }
}

TEST_F(SettingsRestart, SwitchesSurviveARestartAndTakeEffectAtLoad) {
    boot();
    sl->fnCalls->varManager->settingsButton->click();
    for (int i = 0; i < 40; ++i) enginePtr->frame();
    for (std::size_t k : {1u, 3u}) {
        enginePtr->queueToggle(*sl->userPrefsToggle[k], true);
        enginePtr->frame();
    }
    quit();
    boot();
    EXPECT_EQ(sl->savedUserPrefs,
              (std::vector<bool>{false, true, false, true, false, false, false}));
    EXPECT_FALSE(sl->userPrefsToggle[0]->isOn());
    EXPECT_TRUE(sl->userPrefsToggle[1]->isOn());
    EXPECT_TRUE(sl->userPrefsToggle[3]->isOn());
    // Restored, each switch has done its work: the music is off, no pulse is given.
    EXPECT_FALSE(mc->mainTheme->enabled);
    enginePtr->frame();
    EXPECT_FALSE(mc->mainTheme->isPlaying());
    const std::uint64_t before = enginePtr->services.hapticPulses;
    mc->fnCalls->ApplyHaptics();
    EXPECT_EQ(enginePtr->services.hapticPulses, before);
    // Switched back on, and closed again: on at the next start.
    sl->fnCalls->varManager->settingsButton->click();
    for (int i = 0; i < 40; ++i) enginePtr->frame();
    enginePtr->queueToggle(*sl->userPrefsToggle[1], false);
    enginePtr->frame();
    quit();
    boot();
    EXPECT_FALSE(sl->userPrefsToggle[1]->isOn());
    EXPECT_TRUE(mc->mainTheme->enabled);
    EXPECT_TRUE(mc->mainTheme->isPlaying());
}

}  // namespace
}  // namespace lily::testing
