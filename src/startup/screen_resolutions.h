// Device adaptation, once per scene before its first frame: the loading bar and the splash
// picture for known screens, the main interface's scale, the cameras' field of view and the play
// controls' place, the text language, a lower quality level on weaker device models, vertical
// sync off and the target frame rate. Screens are looked up exactly: a size no row lists keeps
// the scene's own layout. Nothing is looked at again when the window changes size later.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace eng {
class CanvasScaler;
class Image;
class RectTransform;
class Camera;
class Text;
class Engine;
}  // namespace eng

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
    // Frames per second asked of the engine (the scene may set another).
    std::int32_t targetFrameRate = 30;
    eng::CanvasScaler* cnSclr = nullptr;    // the loading canvas's scaler
    eng::CanvasScaler* mainSclr = nullptr;  // the main interface's scaler
    eng::Image* splashScreenImg = nullptr;
    std::vector<std::string> images;  // the two splash pictures (sprite names)
    eng::RectTransform* loadingBar = nullptr;
    eng::RectTransform* playHolder = nullptr;
    eng::Camera* introCam = nullptr;
    eng::Camera* mainCam = nullptr;
    Variable_Manager* varManager = nullptr;
    // Scene references the adaptation carries without doing anything with them.
    eng::Image* deathPromptImg = nullptr;
    eng::RectTransform* accsGroup = nullptr;
    eng::RectTransform* arrowGrp = nullptr;
    eng::RectTransform* closeBtn = nullptr;
    std::vector<eng::Text*> texts;

    // The loading bar and the splash picture by the screen's size (every matching row, in order).
    void SetResSplash();
    // The main scene: SetResSplash, the texts of languageDefault, then the interface's rows.
    void SetResolutionAndLanguage();
    // Quality level 0 for the weaker device models; any other model, or none, changes nothing.
    void SetQualityByDevice(std::string_view deviceModl);
    // A diagnostic text about the device, the system and the graphics.
    std::string getSystemInfo() const;
    // The same text from an engine that has no scene (--system-info).
    static std::string systemInfoOf(const eng::Engine& engine);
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
