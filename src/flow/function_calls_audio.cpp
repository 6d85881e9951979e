// Music and sound volumes: one theme per game situation on the main music source, the intro's
// theme cross-faded on a second one, and fades of 0.02 a step.
#include "run/function_calls.h"

#include <algorithm>

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "startup/variable_manager.h"

namespace lily {

namespace {
constexpr float kFadeStep = 0.02f;  // volume per step
constexpr float kFadeWait = 0.01f;  // seconds between steps: one step a frame in practice
constexpr float kThemeVolume = 0.5f;
constexpr float kIntroThemeVolume = 0.7f;
constexpr float kEffectsVolume = 0.8f;  // the fly-catch source when the effects are up
constexpr std::size_t kFlyCatchSource = 7;
}  // namespace

void FunctionCalls::registerAudioCalls() {
    registerRoutine("FadeInSound",
                    [this] { return FadeInRoutine(fadeSource_, fadeTarget_, fadeLoops_); });
    registerRoutine("FadeOutSound", [this] { return FadeOutRoutine(fadeSource_, fadeTarget_); });
}

void FunctionCalls::SoundThemeSwitch(std::int32_t num) {
    MainControl& mc = *varManager->mainControl;
    // The fades run on the hub's instance, which is always active (a menu button's object may
    // be hidden right after its press).
    if (mc.fnCalls != nullptr && mc.fnCalls != this) {
        mc.fnCalls->SoundThemeSwitch(num);
        return;
    }
    eng::AudioSource* main = mc.mainTheme;
    eng::AudioSource* fade = mc.fadeTheme;
    const auto& themes = mc.saveLoad->gameMusicThemes;
    if (themes.size() < kThemeCount) {
        LOG_ERROR("the music needs %d themes; the scene gives %zu", static_cast<int>(kThemeCount),
                  themes.size());
        return;
    }
    if (main == nullptr || !main->enabled)
        return;  // music switched off
    if (num == kThemeIntro) {
        if (main->isPlaying() && main->clip == themes[kThemeIntro])
            return;
        ToggleSoundVol(1);
        FadeOutSound(main, 0.0f);
        fade->clip = themes[kThemeIntro];
        FadeInSound(fade, kIntroThemeVolume);
        return;
    }
    const bool quiet = num == kThemeUnderwater || num == kThemeDeath;
    fade->stop();
    fade->volume = 0.0f;
    // An intro fade-in still under way would raise the silenced source again.
    endFade(fade, 0);
    if (quiet) {
        main->volume = 0.0f;
        ToggleSoundVol(0);  // the fly catch and the croak fall silent while swimming or dying
    } else {
        ToggleSoundVol(1);
    }
    const eng::AudioClip* want = themes[static_cast<std::size_t>(
        num >= kThemeIntro && num <= kThemeDeath ? num : kThemeMenu)];
    if (main->isPlaying() && main->clip == want)
        return;
    main->stop();
    main->clip = want;
    main->loop = true;
    // The fade-in below replaces any fade still running on the main source (beginFade).
    FadeInSound(main, kThemeVolume);
}

void FunctionCalls::FadeInSound(eng::AudioSource* audS, float vol) {
    fadeSource_ = audS;
    fadeTarget_ = vol;
    fadeLoops_ = false;
    startRoutine("FadeInSound");
}

void FunctionCalls::FadeInSFX(eng::AudioSource* audS, float vol) {
    fadeSource_ = audS;
    fadeTarget_ = vol;
    fadeLoops_ = true;
    startRoutine("FadeInSound");
}

void FunctionCalls::FadeOutSound(eng::AudioSource* audS, float vol) {
    fadeSource_ = audS;
    fadeTarget_ = vol;
    startRoutine("FadeOutSound");
}

void FunctionCalls::SFXFadeSound(eng::AudioSource* auS) {
    // A fade-in already running on `auS` gives way to this one (beginFade).
    FadeInSFX(auS, kEffectsVolume);
}

// Two fades on one source would pull its volume both ways and never end (a theme switch in the
// middle of the intro's fade-out), so each source has one current fade: the newest. Fades on
// other sources go on.
std::uint32_t FunctionCalls::beginFade(eng::AudioSource* audS) {
    const std::uint32_t ticket = ++nextFadeTicket_;
    FadeTicket* slot = nullptr;
    for (FadeTicket& t : fadeTickets_) {
        if (t.source == audS) {
            slot = &t;
            break;
        }
        if (slot == nullptr && t.source == nullptr)
            slot = &t;
    }
    if (slot == nullptr) {
        LOG_WARN("more than %zu sources fading at once on %s; the oldest fade gives way",
                 kFadeSources, gameObject()->path().c_str());
        slot = &*std::min_element(
            fadeTickets_.begin(), fadeTickets_.end(),
            [](const FadeTicket& a, const FadeTicket& b) { return a.ticket < b.ticket; });
    }
    *slot = {audS, ticket};
    return ticket;
}

bool FunctionCalls::fadeCurrent(const eng::AudioSource* audS, std::uint32_t ticket) const {
    for (const FadeTicket& t : fadeTickets_) {
        if (t.source == audS)
            return t.ticket == ticket;
    }
    return false;
}

eng::Routine FunctionCalls::FadeInRoutine(eng::AudioSource* audS, float vol, bool loop) {
    if (audS == nullptr)
        co_return;
    const std::uint32_t ticket = beginFade(audS);
    audS->volume = 0.0f;
    if (loop)
        audS->loop = true;
    audS->play();
    while (audS->volume < vol) {
        co_await eng::waitSeconds(kFadeWait);
        if (!fadeCurrent(audS, ticket))
            co_return;
        audS->volume += kFadeStep;
    }
    audS->volume = vol;
    endFade(audS, ticket);
}

eng::Routine FunctionCalls::FadeOutRoutine(eng::AudioSource* audS, float vol) {
    if (audS == nullptr)
        co_return;
    const std::uint32_t ticket = beginFade(audS);
    while (audS->volume > vol) {
        co_await eng::waitSeconds(kFadeWait);
        if (!fadeCurrent(audS, ticket))
            co_return;
        audS->volume -= kFadeStep;
    }
    endFade(audS, ticket);
    audS->stop();
    const auto& themes = varManager->mainControl->saveLoad->gameMusicThemes;
    if (themes.size() > kThemeIntro)
        audS->clip = themes[kThemeIntro];
    audS->loop = false;
}

// Ticket 0 ends whatever fade runs on the source.
void FunctionCalls::endFade(const eng::AudioSource* audS, std::uint32_t ticket) {
    for (FadeTicket& t : fadeTickets_) {
        if (t.source == audS && (ticket == 0 || t.ticket == ticket))
            t = {};
    }
}

void FunctionCalls::ToggleSoundVol(std::int32_t val) {
    MainControl& mc = *varManager->mainControl;
    const auto& sfx = varManager->soundEffects;
    float v = val != 0 ? kEffectsVolume : 0.0f;
    if (sfx.size() > kFlyCatchSource)
        sfx[kFlyCatchSource]->volume = v;
    if (mc.frogCroak != nullptr)
        mc.frogCroak->volume = val != 0 ? 1.0f : 0.0f;
}

}  // namespace lily
