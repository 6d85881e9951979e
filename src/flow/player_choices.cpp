/*
 * Reads, applies and stores the player's language and quality. At start readPlayerSettings fills
 * the shared settings from the file and picks the start-up language; awake then brings the page's
 * toggles and the quality level in line with what was stored. Later choices come in through
 * ChooseLanguage and KeepQuality, which change the same settings and write them out through
 * keepPlayerSettings. Stored values are short texts, and the parse functions turn them back into
 * numbers, with -1 for none.
 */
#include "flow/player_choices.h"

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "run/function_calls.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"

namespace lily {

namespace {
constexpr const char* kLanguageName = "language";
// These keys and the texts below are what existing settings files hold; renaming one makes a
// choice already stored unreadable.
constexpr const char* kQualityName = "quality";
// The quality levels as the file names them, by level (QualitySettings::kLow..kHigh).
constexpr const char* kQualityTexts[PlayerChoices::kQualityChoices] = {"low", "medium", "high"};
}  // namespace

// An empty path means there is nowhere to keep settings: the choice then lasts for this session
// only, and the caller gets false.
bool keepPlayerSettings(eng::Services& services) {
    if (services.playerSettingsFile.empty())
        return false;
    return eng::writeConfigFile(services.playerSettingsFile, "player settings",
                                "The Lilyhop player's language, quality and controls.",
                                kPlayerSettingsVersion, services.playerSettings);
}

void readPlayerSettings(eng::Services& services, const std::string& file, bool languageGiven) {
    // The path is recorded before the read and whatever its result, so a later choice can still be
    // written when the file gave nothing.
    services.playerSettingsFile = file;
    eng::readConfigFile(file, "player settings", kPlayerSettingsVersion, services.playerSettings);
    const std::int32_t chosen = PlayerChoices::storedLanguageChoice(services);
    // A stored "system" is 0 and passes this test too; only -1, no usable choice, leaves the
    // start-up language alone.
    if (!languageGiven && chosen >= 0)
        ScreenResolutions::setStartupLanguage(chosen);
}

// Matches whole texts, case included: "zh" gives 2, while "ZH" or "zh-CN" gives -1. The -1 stays
// apart from 0, which is a real choice.
std::int32_t PlayerChoices::parseLanguageChoice(std::string_view text) {
    if (text == "system")
        return kAsTheSystem;
    if (text == "en")
        return kEnglish;
    if (text == "zh")
        return kChinese;
    return -1;
}

std::string_view PlayerChoices::languageChoiceText(std::int32_t choice) {
    switch (choice) {
        case kEnglish:
            return "en";
        case kChinese:
            return "zh";
        // Covers kAsTheSystem and also a number outside the choices, so the text returned can
        // always be parsed again.
        default:
            return "system";
    }
}

std::int32_t PlayerChoices::storedLanguageChoice(const eng::Services& services) {
    const std::string* v = services.playerSettings.get(kLanguageName);
    if (v == nullptr)
        return -1;
    const std::int32_t choice = parseLanguageChoice(*v);
    if (choice < 0)
        LOG_WARN(
            "player settings: the language \"%s\" is none the game knows; the system's is used",
            v->c_str());
    return choice;
}

std::int32_t PlayerChoices::storedQuality(const eng::Services& services) {
    const std::string* v = services.playerSettings.get(kQualityName);
    if (v == nullptr)
        return -1;
    // The index of the matching text is the level itself, so "high" gives 2; the table must stay
    // in level order.
    for (std::size_t i = 0; i < kQualityChoices; ++i) {
        if (*v == kQualityTexts[i])
            return static_cast<std::int32_t>(i);
    }
    LOG_WARN("player settings: the quality \"%s\" is none the game knows; the scene's is used",
             v->c_str());
    return -1;
}

void PlayerChoices::awake() {
    // The start-up language has already been chosen (the command line, else this choice, else
    // the system's); the page shows the choice that is kept.
    const std::int32_t stored = storedLanguageChoice(engine().services);
    // The page has no toggle for "nothing stored", so -1 is shown as the system's choice; the file
    // is not changed by this.
    languageChoice = stored < 0 ? kAsTheSystem : stored;
    showChoice();
    // The quality kept from the last start is in force before the first frame: the level, the
    // skinning its toggle chooses, and the toggle shown on.
    const std::int32_t quality = storedQuality(engine().services);
    // With no usable stored quality the level and the toggles stay as the scene set them.
    if (quality < 0)
        return;
    engine().quality.level = quality;
    for (std::size_t i = 0; i < qualityToggles.size(); ++i) {
        if (qualityToggles[i] != nullptr)
            qualityToggles[i]->setIsOnWithoutNotify(static_cast<std::int32_t>(i) == quality);
    }
    if (fnCalls != nullptr)
        fnCalls->QualitySetting(qualityToggles[static_cast<std::size_t>(quality)]);
}

// Only stores the level, as its text; putting it in force is left to the toggle's own handling.
// The range check also protects the table index below.
void PlayerChoices::KeepQuality(std::int32_t level) {
    if (level < 0 || level >= static_cast<std::int32_t>(kQualityChoices))
        return;
    eng::Services& services = engine().services;
    services.playerSettings.set(kQualityName, kQualityTexts[static_cast<std::size_t>(level)]);
    keepPlayerSettings(services);
}

// Turns on the toggle whose index equals languageChoice and turns off the rest. They are set
// without notification, as showing a choice is not making one.
void PlayerChoices::showChoice() {
    for (std::size_t i = 0; i < languageToggles.size(); ++i) {
        if (languageToggles[i] != nullptr)
            languageToggles[i]->setIsOnWithoutNotify(static_cast<std::int32_t>(i) ==
                                                     languageChoice);
    }
}

void PlayerChoices::ChooseLanguage(std::int32_t choice) {
    if (choice != kAsTheSystem && choice != kEnglish && choice != kChinese)
        return;
    // Set before showChoice, which reads it.
    languageChoice = choice;
    showChoice();
    // "As the system" is the start-up rule without a choice: the locale decides.
    const std::int32_t code =
        choice == kAsTheSystem ? ScreenResolutions::languageFromLocale() : choice;
    // A reload of the main scene (after a reset) starts in it too.
    ScreenResolutions::setStartupLanguage(choice);
    // The stats page compares this value with the language it last wrote in, and rewrites itself
    // when they differ.
    if (screenRes != nullptr)
        screenRes->languageDefault = code;
    if (varManager != nullptr) {
        varManager->SetLangStrings(code);
        // The frog screen wrote its frog's name and description once; it writes them again.
        if (fnCalls != nullptr && varManager->saveLoad != nullptr)
            fnCalls->SetFrogDescriptions(varManager->saveLoad->frogNum);
    }
    eng::Services& services = engine().services;
    // The choice is stored rather than the code: a player on "system" whose locale changes gets
    // the new language at the next start.
    services.playerSettings.set(kLanguageName, languageChoiceText(choice));
    keepPlayerSettings(services);
}

void PlayerChoices::describe(eng::FieldTable& t) {
    t.addRef("screenRes", screenRes);
    t.addRef("varManager", varManager);
    t.addRef("fnCalls", fnCalls);
    t.addArray(
        "languageToggles",
        [this](std::size_t i) {
            return eng::FieldTable::refValue(
                static_cast<const eng::Component*>(languageToggles[i]));
        },
        {}, [] { return kLanguageChoices; });
    t.add("languageChoice", languageChoice);
    t.addArray(
        "qualityToggles",
        [this](std::size_t i) {
            return eng::FieldTable::refValue(static_cast<const eng::Component*>(qualityToggles[i]));
        },
        {}, [] { return kQualityChoices; });
}

}  // namespace lily
