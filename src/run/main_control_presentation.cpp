// How the frog sits on its pad, the frogs' croaks, the crocodiles' calls, and the sun's motion.
#include <array>
#include <string>

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "shared/frogs.h"

namespace lily {

namespace {
// Each frog's seat on its pad (pad-local position; the frog's local Euler angles are (90, 0, 0)).
constexpr std::array<eng::Vec3, 4> kSeats{{
    {0.06794066f, -0.364862f, -0.04f},        // Daz
    {0.08052225f, -0.364862f, -0.02516314f},  // Davo
    {0.094362f, -0.44004f, -0.04718086f},     // Rerir
    {0.1599373f, -0.3887995f, -0.03606192f},  // O'Rerir
}};
const eng::Vec3 kSeatEuler{90.0f, 0.0f, 0.0f};

// The random croak waits a number of frames, on purpose: a croak now and then, however long a
// frame takes. At 60 frames a second this is 2 to about 9 s.
constexpr std::int32_t kCroakFramesMin = 120;
constexpr std::int32_t kCroakFramesMax = 545;  // excluded

// The sun light's animator states.
constexpr std::uint32_t kSunMotion = eng::stateHash("SunMotion");
constexpr std::uint32_t kSunDefault = eng::stateHash("SunDefault");

const eng::AudioClip* clipAt(const std::vector<const eng::AudioClip*>& clips, int slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < clips.size()
               ? clips[static_cast<std::size_t>(slot)]
               : nullptr;
}

// The menu music is playing: theme 0 is the clip of the main theme source.
bool menuThemePlays(const MainControl& mc) {
    const auto& themes = mc.saveLoad->gameMusicThemes;
    return mc.mainTheme != nullptr && static_cast<std::size_t>(kThemeMenu) < themes.size() &&
           mc.mainTheme->clip == themes[kThemeMenu];
}

void croak(MainControl& mc) {
    if (mc.frogCroak == nullptr)
        return;
    const int frog = mc.saveLoad->frogNum;
    // Daz and Davo share one voice; Rerir and O'Rerir have their own.
    const int slot = frog <= kFrogDavo    ? kClipCroakDazDavo
                     : frog == kFrogRerir ? kClipCroakRerir
                                          : kClipCroakORerir;
    if (const eng::AudioClip* c = clipAt(mc.clips, slot))
        mc.frogCroak->playOneShot(c);
}

eng::Animator* sunAnimator(const MainControl& mc) {
    return mc.directionalLight != nullptr ? mc.directionalLight->getComponent<eng::Animator>()
                                          : nullptr;
}
}  // namespace

void MainControl::SetFrogDefaultPos(eng::GameObject* pad) {
    if (pad != nullptr) {
        player->setParent(pad, true);
        player->setLocalEulerAngles(kSeatEuler);
    }
    const int frog = saveLoad->frogNum;
    if (frog >= 0 && frog < static_cast<int>(kSeats.size()))
        player->setLocalPosition(kSeats[static_cast<std::size_t>(frog)]);
}

void MainControl::RandFrogSFX() {
    if (menuThemePlays(*this))
        return;
    ++counter;
    // A frog whose croak source is switched off counts on and croaks once it is back.
    if (counter >= randRng && frogCroak != nullptr &&
        frogCroak->gameObject()->activeInHierarchy()) {
        croak(*this);
        randRng = engine().random.range(kCroakFramesMin, kCroakFramesMax);
        counter = 0;
    }
}

void MainControl::FrogSFX() {
    if (menuThemePlays(*this))
        croak(*this);
}

void MainControl::PlayCrocSound(eng::AudioSource* src) {
    if (src == nullptr)
        return;
    // Only the intro's Vuraz by its exact name; a baby anywhere in the name; else the common call.
    const std::string& n = src->gameObject()->name();
    int slot = kClipCrocCall;
    if (n == "Vuraz_intro") {
        slot = kClipVurazIntroCall;
    } else if (n.find("Baby") != std::string::npos) {
        slot = kClipBabyCrocCall;
    }
    if (const eng::AudioClip* c = clipAt(clips, slot))
        src->playOneShot(c);
}

void MainControl::PlayCrocGrumble(eng::AudioSource* src) {
    if (src == nullptr)
        return;
    if (const eng::AudioClip* c = clipAt(clips, kClipCrocGrumble))
        src->playOneShot(c);
}

void MainControl::SetDefaultLightSettings(bool val) {
    // From the start the sun moves through the day; from the end it rests in its daytime pose.
    if (eng::Animator* a = sunAnimator(*this))
        a->play(kSunMotion, 0, val ? 0.0f : 1.0f);
}

void MainControl::SetHomeLightValues() {
    if (eng::Animator* a = sunAnimator(*this))
        a->play(kSunDefault, 0, 1.0f);
}

}  // namespace lily
