// Device adaptation of the scene. For now only the text language: before the first frame the
// scene's language code selects the texts. The layout, quality and frame-rate tables join it
// with the device adaptation.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/object.h"

namespace lily {

class Variable_Manager;

class ScreenResolutions : public eng::Behaviour {
  public:
    static constexpr std::int32_t kEnglish = 1;
    static constexpr std::int32_t kChinese = 2;

    const char* typeName() const override { return "ScreenResolutions"; }
    void describe(eng::FieldTable& t) override;
    void start() override;

    bool isSplashScreen = false;
    // Text language: 1 English, 2 Chinese. Also read by the store prompts and the countdown.
    std::int32_t languageDefault = kEnglish;
    Variable_Manager* varManager = nullptr;

    // The main scene's start step, as far as the language goes.
    void SetResolutionAndLanguage();
    // Bound to scene controls: switches the texts but leaves languageDefault, so the store
    // prompts keep the start-up language.
    void SetDefaultLanguage(std::int32_t lan);

    // The start-up language, a setting of the program: what --lang chose, else the system
    // locale. The scene builder gives it to languageDefault.
    static std::int32_t startupLanguage();
    static void setStartupLanguage(std::int32_t code);  // 0: back to the system locale
    // The texts' language from the environment, read the way gettext reads it: the locale is
    // the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty ("C" without any);
    // unless that is "C" or "POSIX", LANGUAGE (a list such as "fr:zh_CN:en") goes first and its
    // first entry in a language the game has wins, English when none is. "zh..." is Chinese,
    // anything else English. Traditional Chinese locales (zh_TW, zh_HK, zh_MO, zh_Hant) get the
    // Simplified texts, as the game has no Traditional ones; that is logged, once.
    static std::int32_t languageFromLocale();
    struct LocaleLanguage {
        std::int32_t language = kEnglish;
        bool traditionalAsSimplified = false;  // a Traditional locale shown Simplified texts
        std::string_view from;                 // the locale entry the choice came from
    };
    // The same choice from the variables' values (nullptr: unset).
    static LocaleLanguage languageFromVariables(const char* language, const char* lcAll,
                                                const char* lcMessages, const char* lang);
    // "en" -> 1, "zh" -> 2, anything else 0.
    static std::int32_t parseLanguage(std::string_view s);
};

}  // namespace lily
