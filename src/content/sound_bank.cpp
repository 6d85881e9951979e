/*
 * Turns synthesized sounds into engine clips, in three banks. Each bank is synthesized on its
 * first request and kept until the process ends, so callers can hold the returned reference but
 * the first call bears the cost.
 */
#include "content/sound_bank.h"

#include "content/sound_synth.h"

namespace lily::content {

namespace {
std::vector<eng::AudioClip> toClips(std::vector<SoundData> sounds) {
    std::vector<eng::AudioClip> clips;
    clips.reserve(sounds.size());
    for (SoundData& s : sounds) {
        // Worked out before the samples are moved away below. 22050 samples at a rate of 44100
        // give 0.5 s; a rate of zero or less gives 0 instead of a division by zero.
        float length = s.sampleRate > 0
                           ? static_cast<float>(s.samples.size()) / static_cast<float>(s.sampleRate)
                           : 0.0f;
        clips.push_back({std::move(s.name), length, s.sampleRate, std::move(s.samples)});
    }
    return clips;
}
}  // namespace

const std::vector<eng::AudioClip>& effectClips() {
    static const std::vector<eng::AudioClip> clips = toClips(synthesizeEffects());
    return clips;
}

const std::vector<eng::AudioClip>& themeClips() {
    static const std::vector<eng::AudioClip> clips = toClips(synthesizeThemes());
    return clips;
}

const std::vector<eng::AudioClip>& interfaceClips() {
    static const std::vector<eng::AudioClip> clips = toClips(synthesizeInterfaceSounds());
    return clips;
}

}  // namespace lily::content
