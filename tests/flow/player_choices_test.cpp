// The player's language choice on the settings page of the real scene: every screen follows it
// at once, it is kept in the settings file, and the next start comes up in it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "flow/player_choices.h"
#include "platform/config_file.h"
#include "platform/ui.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"
#include "support/main_scene_fixture.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"

namespace lily::testing {
namespace {

namespace fs = std::filesystem;

// The locale variables, as they were, put back when the test is done.
class LocaleGuard {
  public:
    LocaleGuard() {
        for (std::size_t i = 0; i < 3; ++i) {
            const char* v = ::getenv(kNames[i]);
            had_[i] = v != nullptr;
            if (v != nullptr)
                saved_[i] = v;
        }
    }
    ~LocaleGuard() {
        for (std::size_t i = 0; i < 3; ++i) {
            if (had_[i])
                ::setenv(kNames[i], saved_[i].c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
    }
    void only(const char* lang) {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", lang, 1);
    }

  private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    bool had_[3] = {};
    std::string saved_[3];
};

class LanguageChoice : public MainSceneTest {
  protected:
    void SetUp() override {
        locale.only("en_GB.UTF-8");
        ScreenResolutions::setStartupLanguage(0);
        MainSceneTest::SetUp();
        ASSERT_FALSE(tmp.path().empty());
        file = (tmp.path() / "lilyhop" / std::string(kPlayerSettingsFileName)).string();
        engine().services.playerSettingsFile = file;
        choices = scene->findObjectOfType<PlayerChoices>(true);
        ASSERT_NE(choices, nullptr);
    }
    void TearDown() override {
        ScreenResolutions::setStartupLanguage(0);
        MainSceneTest::TearDown();
    }
    eng::Toggle& choice(const char* name) {
        eng::GameObject* o = scene->find(std::string("UI/Settings/Card/OtherTab/") + name);
        EXPECT_NE(o, nullptr) << name;
        return *o->getComponent<eng::Toggle>();
    }
    // A press as a player's: the settings page opened on its other tab, and the choice pressed.
    void press(const char* name) {
        Variable_Manager* vm = scene->findObjectOfType<Variable_Manager>(true);
        if (!scene->find("UI/Settings/Card/OtherTab")->activeSelf()) {
            engine().queueClick(*vm->settingsButton);
            seconds(0.6);
            engine().queuePress(*vm->otherToggle);
            frames(1);
        }
        eng::Toggle& t = choice(name);
        ASSERT_TRUE(t.acceptsPointer()) << name;
        engine().queuePress(t);
        frames(2);
    }
    // A start of the game as main makes it: the settings file read, then the scene built.
    void restart(bool languageGiven) {
        enginePtr = std::make_unique<eng::Engine>(7);
        app::registerScenes(engine());
        readPlayerSettings(engine().services, file, languageGiven);
        ASSERT_TRUE(lily::testing::loadAsReturningPlayer(engine()));
        scene = engine().scene();
        mc = scene->findObjectOfType<MainControl>(true);
        frames(1);
    }
    std::string text(const char* path) {
        return scene->find(path)->getComponent<eng::Text>()->text;
    }
    std::string stored() {
        eng::ConfigValues v;
        eng::readConfigFile(file, "test", kPlayerSettingsVersion, v);
        const std::string* s = v.get("language");
        return s != nullptr ? *s : "(none)";
    }

    LocaleGuard locale;
    TempDir tmp{"lilyhop-choices"};
    std::string file;
    PlayerChoices* choices = nullptr;
};

TEST_F(LanguageChoice, EveryScreenFollowsAtOnceAndTheChoiceIsKept) {
    ScreenResolutions* sr = scene->findObjectOfType<ScreenResolutions>(true);
    ASSERT_EQ(sr->languageDefault, ScreenResolutions::kEnglish);
    EXPECT_TRUE(choice("Language_System").isOn()) << "no choice kept: as the system";
    EXPECT_EQ(text("UI/Settings/Card/Title"), "SETTINGS");

    press("Language_Chinese");
    EXPECT_EQ(sr->languageDefault, ScreenResolutions::kChinese);
    EXPECT_EQ(text("UI/Settings/Card/Title"), "设置");
    // A page that was hidden shows in the new language as soon as it shows.
    scene->find("UI/Pause/Panel")->setActive(true);
    frames(1);
    EXPECT_EQ(text("UI/Pause/Panel/Card/Resume/Text"), "继续");
    scene->find("UI/Pause/Panel")->setActive(false);
    EXPECT_EQ(Variable_Manager::GetName()[0], "彦");
    EXPECT_EQ(mc->messages, scene->findObjectOfType<Variable_Manager>(true)->messagesChinese);
    EXPECT_TRUE(choice("Language_Chinese").isOn());
    EXPECT_FALSE(choice("Language_System").isOn());
    EXPECT_EQ(stored(), "zh");

    // Pressing the choice in force again leaves it in force.
    press("Language_Chinese");
    EXPECT_TRUE(choice("Language_Chinese").isOn());

    press("Language_English");
    EXPECT_EQ(text("UI/Settings/Card/Title"), "SETTINGS");
    EXPECT_EQ(Variable_Manager::GetName()[0], "DAZ");
    EXPECT_EQ(stored(), "en");

    // As the system: the locale decides, now and at the next start.
    locale.only("zh_CN.UTF-8");
    press("Language_System");
    EXPECT_EQ(sr->languageDefault, ScreenResolutions::kChinese);
    EXPECT_EQ(stored(), "system");
}

TEST_F(LanguageChoice, TheNextStartComesUpInTheChoiceUnlessTheCommandLineSaysOtherwise) {
    press("Language_Chinese");
    ASSERT_EQ(stored(), "zh");
    struct Case {
        const char* what;
        bool languageGiven;
        std::int32_t commandLine;  // what --lang set, when given
        std::int32_t expect;
    };
    const Case cases[] = {
        {"the kept choice", false, 0, ScreenResolutions::kChinese},
        {"--lang en wins", true, ScreenResolutions::kEnglish, ScreenResolutions::kEnglish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenResolutions::setStartupLanguage(c.commandLine);
        restart(c.languageGiven);
        EXPECT_EQ(scene->findObjectOfType<ScreenResolutions>(true)->languageDefault, c.expect);
        EXPECT_TRUE(scene->find("UI/Settings/Card/OtherTab/Language_Chinese")
                        ->getComponent<eng::Toggle>()
                        ->isOn())
            << "the page shows the kept choice";
    }
}

TEST_F(LanguageChoice, AChoiceTheGameDoesNotKnowGivesTheSystemsLanguage) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file) << "version=1\nlanguage=klingon\n";
    restart(false);
    EXPECT_EQ(scene->findObjectOfType<ScreenResolutions>(true)->languageDefault,
              ScreenResolutions::kEnglish);
    EXPECT_TRUE(scene->find("UI/Settings/Card/OtherTab/Language_System")
                    ->getComponent<eng::Toggle>()
                    ->isOn());
}

}  // namespace
}  // namespace lily::testing
