/*
 * Picks the text language from a stored choice or the environment and passes it to the variable
 * manager. languageDefault has to be set before start() runs, since start() applies it at once
 * unless this is a splash screen.
 */
#include "startup/screen_resolutions.h"

#include <cstdlib>

#include "startup/variable_manager.h"

namespace lily {

namespace {
// 0: nothing chosen on the command line, follow the system locale.
std::int32_t gStartupLanguage = 0;
}  // namespace

void ScreenResolutions::start() {
    if (!isSplashScreen)
        SetResolutionAndLanguage();
}

void ScreenResolutions::SetResolutionAndLanguage() {
    if (varManager != nullptr)
        varManager->SetLangStrings(languageDefault);
}

void ScreenResolutions::SetDefaultLanguage(std::int32_t lan) {
    if (varManager != nullptr)
        varManager->SetLangStrings(lan);
}

std::int32_t ScreenResolutions::parseLanguage(std::string_view s) {
    if (s == "en")
        return kEnglish;
    if (s == "zh")
        return kChinese;
    return 0;
}

std::int32_t ScreenResolutions::languageFromLocale() {
    // The first variable that is set wins, as the C library orders them for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v == nullptr || *v == '\0')
            continue;
        std::string_view s(v);
        // Only the first two characters count, so zh_CN.UTF-8 and zh_TW both give Chinese, while C
        // gives English.
        return s.substr(0, 2) == "zh" ? kChinese : kEnglish;
    }
    return kEnglish;
}

std::int32_t ScreenResolutions::startupLanguage() {
    return gStartupLanguage != 0 ? gStartupLanguage : languageFromLocale();
}

void ScreenResolutions::setStartupLanguage(std::int32_t code) {
    // An unknown code becomes 0, so the 0 that parseLanguage() returns for unrecognised text can
    // be passed straight in and the locale decides.
    gStartupLanguage = (code == kEnglish || code == kChinese) ? code : 0;
}

void ScreenResolutions::describe(eng::FieldTable& t) {
    t.add("isSplashScreen", isSplashScreen);
    t.add("languageDefault", languageDefault);
    t.addRef("varManager", varManager);
}

}  // namespace lily
