// The player's own choices that are not progress: the language of the texts (English, Chinese,
// or as the system says), the quality, and, on the controls page, the keys and pad buttons. They
// are kept in `settings.ini` beside the window's settings, not in the save store, so a reset of the
// progress keeps them. A damaged file gives the defaults and a log line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/ui.h"

namespace eng {
struct Services;
}

namespace lily {

class ScreenResolutions;
class Variable_Manager;
class FunctionCalls;

// The name the settings file is kept under, in the config folder.
inline constexpr std::string_view kPlayerSettingsFileName = "settings.ini";
// The file's format; a file of a higher version is a newer game's and is not read.
inline constexpr int kPlayerSettingsVersion = 1;

// Writes every value of `services.playerSettings` to its file. False (with a log line) when the
// file could not be written; nothing is written when there is no file to keep them in.
bool keepPlayerSettings(eng::Services& services);

// At start: the player's settings are read from `file` into `services` (a damaged file gives
// none, with a log line), and their language becomes the start-up language unless the command
// line chose one (`languageGiven`).
void readPlayerSettings(eng::Services& services, const std::string& file, bool languageGiven);

class PlayerChoices : public eng::Behaviour {
  public:
    // The language choices, in the order of their toggles.
    static constexpr std::int32_t kAsTheSystem = 0;
    static constexpr std::int32_t kEnglish = 1;  // the language codes of ScreenResolutions
    static constexpr std::int32_t kChinese = 2;
    static constexpr std::size_t kLanguageChoices = 3;

    const char* typeName() const override { return "PlayerChoices"; }
    void describe(eng::FieldTable& t) override;
    void awake() override;

    ScreenResolutions* screenRes = nullptr;
    Variable_Manager* varManager = nullptr;
    FunctionCalls* fnCalls = nullptr;  // rewrites the frog screen's texts in the new language
    // English, Chinese, as the system; the one of the choice in force is on.
    std::array<eng::Toggle*, kLanguageChoices> languageToggles{};
    std::int32_t languageChoice = kAsTheSystem;
    // The quality choices low, medium, high (QualitySettings levels, in that order); the one in
    // force is on.
    static constexpr std::size_t kQualityChoices = 3;
    std::array<eng::Toggle*, kQualityChoices> qualityToggles{};

    // A choice of the settings page: the texts of every screen follow at once, and the choice
    // is kept for the next start. Anything but the three choices changes nothing.
    void ChooseLanguage(std::int32_t choice);
    // The quality level chosen on the settings page (the toggle has set it) is kept for the
    // next start, where it is in force before the first frame.
    void KeepQuality(std::int32_t level);

    // "system", "en", "zh" in the file; the language choice of a file's text (-1: none of
    // them).
    static std::int32_t parseLanguageChoice(std::string_view text);
    static std::string_view languageChoiceText(std::int32_t choice);
    // The stored choice, for the start-up language: -1 when the file holds none (or a value
    // that is not one).
    static std::int32_t storedLanguageChoice(const eng::Services& services);
    // "low", "medium", "high" in the file; the stored level, -1 when there is none (or a value
    // that is not one, with a log line).
    static std::int32_t storedQuality(const eng::Services& services);

  private:
    void showChoice();
};

}  // namespace lily
