/*
 * Applies the scene's screen, quality and frame-rate settings in start(), and works out which
 * language the texts use. A language code set by setStartupLanguage is kept for the whole process
 * and wins; without one, the locale variables are read and reduced to a code. Inside these helpers
 * 0 means no usable language, but startupLanguage turns it into a real code before returning.
 */
#include "startup/screen_resolutions.h"

#include <cstdlib>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "startup/variable_manager.h"

namespace lily {

namespace {
// 0: nothing chosen on the command line, follow the system locale.
std::int32_t gStartupLanguage = 0;
}  // namespace

void ScreenResolutions::start() {
    if (isSplashScreen) {
        SetResSplash();
    } else {
        SetResolutionAndLanguage();
    }
    SetQualityByDevice(engine().services.deviceModel);
    engine().quality.vSyncCount = 0;
    engine().time.targetFrameRate = targetFrameRate;
}

void ScreenResolutions::SetDefaultLanguage(std::int32_t lan) {
    if (varManager != nullptr)
        varManager->SetLangStrings(lan);
}

// The match is exact and case-sensitive, so "zh_CN" or "EN" gives 0, which setStartupLanguage
// takes as no choice.
std::int32_t ScreenResolutions::parseLanguage(std::string_view s) {
    if (s == "en")
        return kEnglish;
    if (s == "zh")
        return kChinese;
    return 0;
}

namespace {

// A locale entry's language ("zh_TW.UTF-8", "zh-Hant", "en_GB@euro"): 0 when the game has no
// texts in it.
std::int32_t localeEntryLanguage(std::string_view entry, bool& traditional) {
    // "zh_TW.UTF-8" is cut to "zh_TW" here and to "zh" on the next line; a name without separators
    // stays whole, because substr accepts npos as a length.
    const std::string_view name = entry.substr(0, entry.find_first_of(".@"));
    const std::string_view lang = name.substr(0, name.find_first_of("_-"));
    traditional = false;
    if (lang == "en")
        return ScreenResolutions::kEnglish;
    if (lang != "zh")
        return 0;
    const std::string_view rest = name.substr(lang.size());
    auto has = [rest](std::string_view part) { return rest.find(part) != std::string_view::npos; };
    // An explicit Hans outranks the region, so "zh_Hans_HK" counts as Simplified, while "zh_HK"
    // counts as Traditional. A bare "zh" has an empty rest and is Simplified.
    traditional = !has("Hans") && (has("Hant") || has("TW") || has("HK") || has("MO"));
    return ScreenResolutions::kChinese;
}

bool isSet(const char* v) {
    return v != nullptr && *v != '\0';
}

}  // namespace

// The returned from is a view into the argument strings or the literal "C", so it must not outlive
// them. It stays empty when no LANGUAGE entry matches.
ScreenResolutions::LocaleLanguage ScreenResolutions::languageFromVariables(const char* language,
                                                                           const char* lcAll,
                                                                           const char* lcMessages,
                                                                           const char* lang) {
    std::string_view locale = "C";
    // The search stops at the first set variable even if the game lacks its language: LC_ALL
    // "fr_FR" with LANG "zh_CN" ends in English.
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (isSet(v)) {
            locale = v;
            break;
        }
    }
    LocaleLanguage out;
    bool traditional = false;
    // gettext leaves LANGUAGE aside in the C locale, whose texts are the untranslated ones.
    if (isSet(language) && locale != "C" && locale != "POSIX") {
        std::string_view list(language);
        // With "fr:zh_TW:en", "fr" gives 0, "zh_TW" returns Chinese with traditional set, and "en"
        // is not reached. Empty entries also give 0 and are passed over.
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            const std::string_view entry = list.substr(0, colon);
            // The last entry needs its own case: npos + 1 wraps to 0, so substr would hand back
            // the same list and the loop would not end.
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
            if (const std::int32_t code = localeEntryLanguage(entry, traditional); code != 0) {
                out = {code, traditional, entry};
                return out;
            }
        }
        return out;  // no language of the list has texts here: English, the untranslated ones
    }
    const std::int32_t code = localeEntryLanguage(locale, traditional);
    out.language = code == kChinese ? kChinese : kEnglish;
    out.traditionalAsSimplified = traditional;
    out.from = locale;
    return out;
}

std::int32_t ScreenResolutions::languageFromLocale() {
    const LocaleLanguage choice =
        languageFromVariables(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                              std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    static bool traditionalLogged = false;
    if (choice.traditionalAsSimplified && !traditionalLogged) {
        traditionalLogged = true;
        // The precision is needed because the view may end mid-string: for LANGUAGE "zh_TW:en",
        // data() alone would print the whole list.
        LOG_INFO("language: %.*s asks for Traditional Chinese; the game has Simplified texts only",
                 static_cast<int>(choice.from.size()), choice.from.data());
    }
    return choice.language;
}

std::int32_t ScreenResolutions::startupLanguage() {
    return gStartupLanguage != 0 ? gStartupLanguage : languageFromLocale();
}

void ScreenResolutions::setStartupLanguage(std::int32_t code) {
    // Storing 0 for unknown codes keeps startupLanguage from returning anything but 1 or 2.
    gStartupLanguage = (code == kEnglish || code == kChinese) ? code : 0;
}

void ScreenResolutions::describe(eng::FieldTable& t) {
    t.add("isSplashScreen", isSplashScreen);
    t.add("languageDefault", languageDefault);
    t.add("targetFrameRate", targetFrameRate);
    t.addRef("cnSclr", cnSclr);
    t.addRef("mainSclr", mainSclr);
    t.addRef("splashScreenImg", splashScreenImg);
    t.add("images", images);
    t.addRef("loadingBar", loadingBar);
    t.addRef("playHolder", playHolder);
    t.addRef("introCam", introCam);
    t.addRef("mainCam", mainCam);
    t.addRef("varManager", varManager);
    t.addRef("deathPromptImg", deathPromptImg);
    t.addRef("accsGroup", accsGroup);
    t.addRef("arrowGrp", arrowGrp);
    t.addRef("closeBtn", closeBtn);
    t.addRefs("texts", texts);
}

}  // namespace lily
