// The settings page's operations of the command class: six off switches (sound effects, music,
// interface sounds, haptics, the ghost, the online time check) kept in the save hub's settings
// flags, the haptic pulse, and the three quality choices.
#include <string>

#include "persist/gems_time_script.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "startup/variable_manager.h"

namespace lily {

namespace {
// The entries of SaveAndLoad.savedUserPrefs.
constexpr std::size_t kPrefEffects = 0;
constexpr std::size_t kPrefMusic = 1;
constexpr std::size_t kPrefInterface = 2;
constexpr std::size_t kPrefHaptics = 3;
constexpr std::size_t kPrefGhost = 4;
constexpr std::size_t kPrefTimeCheck = SaveAndLoad::kTimeCheckOffPref;
// Bones per vertex of each quality choice.
constexpr int kFewBones = 2;
constexpr int kAllBones = 4;
}  // namespace

void FunctionCalls::storeUserPref(std::size_t entry, bool value) {
    SaveAndLoad* sl = varManager != nullptr ? varManager->saveLoad : nullptr;
    if (sl == nullptr) {
        LOG_ERROR("a setting changed without a save hub to keep it");
        return;
    }
    // The flags are sized by the scene; a short array keeps what fits and says so.
    if (entry >= sl->savedUserPrefs.size()) {
        LOG_WARN("settings flag %zu is beyond the %zu the save hub keeps", entry,
                 sl->savedUserPrefs.size());
        return;
    }
    sl->savedUserPrefs[entry] = value;
}

void FunctionCalls::ToggleSFX(eng::Toggle* tgl) {
    if (tgl == nullptr)
        return;
    for (eng::AudioSource* src : varManager->soundEffects) {
        if (src != nullptr)
            src->enabled = !tgl->isOn();
    }
    storeUserPref(kPrefEffects, tgl->isOn());
}

void FunctionCalls::ToggleMusic(eng::Toggle* tgl) {
    if (tgl == nullptr)
        return;
    for (eng::AudioSource* src : varManager->music) {
        if (src == nullptr)
            continue;
        if (tgl->isOn()) {
            src->enabled = false;
        } else {
            src->enabled = true;
            if (!src->isPlaying())
                src->play();
        }
    }
    storeUserPref(kPrefMusic, tgl->isOn());
}

void FunctionCalls::ToggleUIFX(eng::Toggle* tgl) {
    if (tgl == nullptr)
        return;
    if (auto* src = gameObject()->getComponent<eng::AudioSource>())
        src->enabled = !tgl->isOn();
    else
        LOG_WARN("%s has no interface-sound source to switch", gameObject()->path().c_str());
    storeUserPref(kPrefInterface, tgl->isOn());
}

void FunctionCalls::ApplyHaptics() {
    eng::Toggle* off = varManager != nullptr ? varManager->hapticsToggle : nullptr;
    if (off == nullptr || !off->isOn())
        engine().services.hapticPulse();
    if (off != nullptr)
        storeUserPref(kPrefHaptics, off->isOn());
}

void FunctionCalls::ToggleGhost(eng::Toggle* tgl) {
    // The ghost reads the flag each frame: it goes or comes back at once, even mid-run.
    if (tgl != nullptr)
        storeUserPref(kPrefGhost, tgl->isOn());
}

void FunctionCalls::ToggleHopMarks(eng::Toggle* tgl) {
    // The marks read the flag each frame: they go or come back at once, even mid-run.
    if (tgl != nullptr)
        storeUserPref(SaveAndLoad::kHopMarksOffPref, tgl->isOn());
}

void FunctionCalls::ToggleTimeCheck(eng::Toggle* tgl) {
    if (tgl == nullptr)
        return;
    storeUserPref(kPrefTimeCheck, tgl->isOn());
    SaveAndLoad* sl = varManager != nullptr ? varManager->saveLoad : nullptr;
    if (sl != nullptr && sl->gemtimeScr != nullptr)
        sl->gemtimeScr->RunGemTimeScriptStart();
}

void FunctionCalls::QualitySetting(eng::Toggle* qualityToggle) {
    if (qualityToggle == nullptr || !qualityToggle->isOn())
        return;
    const std::string& n = qualityToggle->gameObject()->name();
    if (n.find("1_L") != std::string::npos || n.find("2_M") != std::string::npos) {
        engine().quality.skinWeights = kFewBones;
    } else if (n.find("3_H") != std::string::npos) {
        engine().quality.skinWeights = kAllBones;
    } else {
        LOG_WARN("quality toggle %s names no level (1_L, 2_M, 3_H)",
                 qualityToggle->gameObject()->path().c_str());
    }
}

}  // namespace lily
