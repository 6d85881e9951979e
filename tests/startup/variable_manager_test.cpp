// The built-in texts and the language switch, and how the start-up language is chosen.
#include <cstdlib>
#include <optional>
#include <string>

#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"
#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

class LanguageTexts : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        vm = scene->findObjectOfType<Variable_Manager>(true);
        screenRes = scene->findObjectOfType<ScreenResolutions>(true);
        ASSERT_NE(vm, nullptr);
        ASSERT_NE(screenRes, nullptr);
    }
    void TearDown() override {
        ScreenResolutions::setStartupLanguage(0);
        MainSceneTest::TearDown();
    }
    Variable_Manager* vm = nullptr;
    ScreenResolutions* screenRes = nullptr;
};

TEST_F(LanguageTexts, TablesAreCompleteAndTheTwoGoodLucksMatch) {
    ASSERT_EQ(vm->messsagesEng.size(), 11u);
    ASSERT_EQ(vm->messagesChinese.size(), 11u);
    EXPECT_EQ(vm->messsagesEng[2], vm->messsagesEng[3]);
    EXPECT_EQ(vm->messagesChinese[2], vm->messagesChinese[3]);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_FALSE(vm->messsagesEng[i].empty()) << i;
        EXPECT_NE(vm->messsagesEng[i], vm->messagesChinese[i]) << i;
    }
    for (std::size_t f = 0; f < 4; ++f) {
        EXPECT_NE(Variable_Manager::frogNameEng[f], Variable_Manager::frogNameChinese[f]) << f;
        EXPECT_NE(Variable_Manager::frogDescEng[f], Variable_Manager::frogDescChinese[f]) << f;
    }
    // The two long English descriptions break their line where the frog screen needs it.
    EXPECT_NE(Variable_Manager::frogDescEng[0].find("catch\n flies"), std::string::npos);
    EXPECT_NE(Variable_Manager::frogDescEng[1].find("breeze\n is"), std::string::npos);
    EXPECT_EQ(vm->restartDistance, 5.0f);
    EXPECT_TRUE(vm->enableCinematics);
}

TEST_F(LanguageTexts, SetLangStringsSwitchesNamesDescriptionsAndMessages) {
    struct Step {
        std::int32_t num;
        bool chinese;  // what the texts read afterwards
    };
    // 3 and 0 are not languages: each leaves the texts as the step before left them.
    const Step steps[] = {{2, true},  {3, true}, {1, false}, {3, false},
                          {0, false}, {2, true}, {-1, true}};
    for (const Step& s : steps) {
        vm->SetLangStrings(s.num);
        SCOPED_TRACE(s.num);
        EXPECT_EQ(&Variable_Manager::GetName(),
                  s.chinese ? &Variable_Manager::frogNameChinese : &Variable_Manager::frogNameEng);
        EXPECT_EQ(&Variable_Manager::GetDesc(),
                  s.chinese ? &Variable_Manager::frogDescChinese : &Variable_Manager::frogDescEng);
        EXPECT_EQ(mc->messages, s.chinese ? vm->messagesChinese : vm->messsagesEng);
    }
}

TEST_F(LanguageTexts, BeforeALanguageIsSetTextsAreEnglishAndMessagesAsTheSceneGaveThem) {
    // A fresh scene before its first frame: the language has not been chosen yet.
    ScreenResolutions::setStartupLanguage(2);
    vm->SetLangStrings(2);  // the previous scene's choice lingers in the shared texts...
    reset();                // ...until the new hub is created
    vm = scene->findObjectOfType<Variable_Manager>(true);
    EXPECT_EQ(Variable_Manager::GetName()[0], "DAZ");
    EXPECT_EQ(mc->messages, vm->messsagesEng);
    // Before the first frame the screen's language code chooses the texts.
    frames(1);
    EXPECT_EQ(scene->findObjectOfType<ScreenResolutions>(true)->languageDefault, 2);
    EXPECT_EQ(Variable_Manager::GetName()[0], "彦");
    EXPECT_EQ(mc->messages, vm->messagesChinese);
}

TEST_F(LanguageTexts, SetDefaultLanguageSwitchesTextsButKeepsTheLanguageCode) {
    frames(1);
    screenRes->languageDefault = 1;
    screenRes->SetDefaultLanguage(2);
    EXPECT_EQ(mc->messages, vm->messagesChinese);
    EXPECT_EQ(screenRes->languageDefault, 1);
}

TEST_F(LanguageTexts, PricesOfEachTableAreDistinctWhereTheyAreSold) {
    ASSERT_EQ(vm->frogsCost.size(), 4u);
    ASSERT_EQ(vm->frogAccessoryCost.size(), 12u);
    ASSERT_EQ(vm->frogTextureCost.size(), 12u);
    auto checkSold = [](const std::vector<std::int32_t>& v, auto isSold) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!isSold(i))
                continue;
            EXPECT_GT(v[i], 0) << i;
            for (std::size_t j = 0; j < i; ++j) EXPECT_NE(v[i], v[j]) << i << " and " << j;
        }
    };
    checkSold(vm->frogsCost, [](std::size_t i) { return i != 0; });
    checkSold(vm->frogAccessoryCost, [](std::size_t) { return true; });
    checkSold(vm->frogTextureCost, [](std::size_t i) { return i % 3 != 0; });
}

// Sets or clears environment variables for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StartupLanguage, CommandLineElseTheSystemLocale) {
    struct Case {
        std::optional<std::string> language, lcAll, lcMessages, lang;
        std::int32_t want;
    };
    const std::nullopt_t no = std::nullopt;
    const Case cases[] = {
        {no, no, no, no, 1},
        {no, no, no, "zh_CN.UTF-8", 2},
        {no, no, no, "zh_TW", 2},
        {no, no, no, "en_US.UTF-8", 1},
        {no, no, no, "C", 1},
        {no, "zh_CN.UTF-8", no, "en_GB.UTF-8", 2},  // LC_ALL wins
        {no, "C.UTF-8", no, "zh_CN.UTF-8", 1},
        {no, "", no, "zh_HK", 2},  // an empty variable counts as unset
        {no, no, "zh_SG", "en_US", 2},
        {no, no, no, "z", 1},
        // LANGUAGE goes before all three, as in gettext.
        {"zh_CN", "en_US.UTF-8", no, no, 2},
        {"en", no, no, "zh_CN.UTF-8", 1},
        {"fr:zh_TW:en", no, no, "de_DE.UTF-8", 2},  // the first language with texts
        {"fr:de", no, no, "zh_CN.UTF-8", 1},        // none has texts: the untranslated English
        {"zh_CN", "C", no, no, 1},                  // but not in the C locale
        {"zh_CN", no, no, "POSIX", 1},
        {"zh_CN", no, no, no, 1},  // no locale at all is the C locale
        {"zh_CN", "C.UTF-8", no, no, 2},
        {"", no, no, "zh_CN.UTF-8", 2},
    };
    ScreenResolutions::setStartupLanguage(0);
    for (const Case& c : cases) {
        ScopedEnv g("LANGUAGE", c.language);
        ScopedEnv a("LC_ALL", c.lcAll);
        ScopedEnv m("LC_MESSAGES", c.lcMessages);
        ScopedEnv l("LANG", c.lang);
        const std::string where = c.language.value_or("-") + " " + c.lcAll.value_or("-") + " " +
                                  c.lcMessages.value_or("-") + " " + c.lang.value_or("-");
        EXPECT_EQ(ScreenResolutions::languageFromLocale(), c.want) << where;
        EXPECT_EQ(ScreenResolutions::startupLanguage(), c.want) << where;
        // The command line's choice overrides the locale either way.
        ScreenResolutions::setStartupLanguage(ScreenResolutions::parseLanguage("en"));
        EXPECT_EQ(ScreenResolutions::startupLanguage(), 1);
        ScreenResolutions::setStartupLanguage(ScreenResolutions::parseLanguage("zh"));
        EXPECT_EQ(ScreenResolutions::startupLanguage(), 2);
        // A code that is no language goes back to the locale.
        ScreenResolutions::setStartupLanguage(ScreenResolutions::parseLanguage("fr"));
        EXPECT_EQ(ScreenResolutions::startupLanguage(), c.want) << where;
    }
}

// Traditional Chinese locales read the Simplified texts (there are no others), and say so.
TEST(StartupLanguage, TraditionalLocalesAreToldTheyGetSimplifiedTexts) {
    struct Case {
        const char* language;
        const char* lang;
        bool traditional;
        std::string_view from;
    };
    const Case cases[] = {
        {nullptr, "zh_TW.UTF-8", true, "zh_TW.UTF-8"},
        {nullptr, "zh_HK", true, "zh_HK"},
        {nullptr, "zh_MO.UTF-8", true, "zh_MO.UTF-8"},
        {"zh-Hant", "en_US.UTF-8", true, "zh-Hant"},
        {"zh_Hans_HK", "en_US.UTF-8", false, "zh_Hans_HK"},
        {nullptr, "zh_CN.UTF-8", false, "zh_CN.UTF-8"},
        {nullptr, "zh_SG", false, "zh_SG"},
        {"fr:zh_TW", "en_US.UTF-8", true, "zh_TW"},
        {"en:zh_TW", "en_US.UTF-8", false, "en"},
    };
    for (const Case& c : cases) {
        const ScreenResolutions::LocaleLanguage got =
            ScreenResolutions::languageFromVariables(c.language, nullptr, nullptr, c.lang);
        EXPECT_EQ(got.traditionalAsSimplified, c.traditional) << c.lang;
        EXPECT_EQ(got.from, c.from) << c.lang;
        EXPECT_EQ(got.language, c.from.substr(0, 2) == "zh" ? 2 : 1) << c.lang;
    }
}

}  // namespace
}  // namespace lily::testing
