#include "platform/sdl/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/media.h"
#include "platform/scene.h"

namespace eng::gfx {
namespace {

// Output rate and buffer: 48 kHz stereo, 1024 frames (about 21 ms) keeps the latency of a hop
// sound well under a frame pair while the mixer thread wakes rarely.
constexpr int kRate = 48000;
constexpr int kBufferFrames = 1024;
// Overall level, so that a few full-scale voices at once do not clip.
constexpr float kMasterGain = 0.6f;

}  // namespace

bool AudioMixer::open() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LOG_INFO("sound: no audio driver (%s); the game runs silent", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &AudioMixer::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        LOG_INFO("sound: no audio device (%s); the game runs silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    LOG_INFO("sound: %s at %d Hz, %d channels", SDL_GetCurrentAudioDriver(), rate_, channels_);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::close() {
    if (device_ == 0)
        return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    voices_ = {};
}

AudioMixer::Voice* AudioMixer::find(const AudioSource* s, int slot) {
    for (Voice& v : voices_) {
        if (v.used && v.source == s && v.slot == slot)
            return &v;
    }
    return nullptr;
}

AudioMixer::Voice* AudioMixer::start(const AudioSource* s, int slot, const AudioClip* clip,
                                     float time) {
    Voice* v = find(s, slot);
    if (v == nullptr) {
        for (Voice& f : voices_) {
            if (!f.used) {
                v = &f;
                break;
            }
        }
    }
    if (v == nullptr)
        return nullptr;  // every voice busy: this sound is dropped
    *v = Voice{};
    v->source = s;
    v->slot = slot;
    v->samples = clip->samples.data();
    v->count = clip->samples.size();
    v->rate = clip->sampleRate > 0 ? clip->sampleRate : kRate;
    v->position = static_cast<double>(time) * v->rate;
    v->used = true;
    v->sounding = true;
    return v;
}

void AudioMixer::sync(Scene& scene) {
    if (device_ == 0)
        return;
    SDL_LockAudioDevice(device_);
    if (&scene != scene_) {
        // Another scene: its sources are other objects, whatever their addresses.
        voices_ = {};
        scene_ = &scene;
    }
    for (Voice& v : voices_) v.seen = false;
    for (const AudioSource* s : scene.audioSources()) {
        bool on = s->enabled && s->gameObject()->activeInHierarchy();
        // The source's own clip: (re)started when it starts playing or plays again.
        if (on && s->isPlaying() && s->clip != nullptr && !s->clip->samples.empty()) {
            // Started, restarted (its time went back) or switched to another clip. A voice the
            // mixer has finished stays claimed, so the engine's last frames of it do not replay it.
            Voice* v = find(s, -1);
            if (v == nullptr || v->samples != s->clip->samples.data() || s->time() < v->lastTime) {
                v = start(s, -1, s->clip, s->time());
            }
            if (v != nullptr) {
                v->volume = s->volume;
                v->pitch = s->pitch;
                v->loop = s->loop;
                v->lastTime = s->time();
                v->seen = true;
            }
        }
        const auto& shots = s->voices();
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const AudioSource::Voice& sv = shots[i];
            if (!on || sv.clip == nullptr || sv.clip->samples.empty())
                continue;
            int slot = static_cast<int>(i);
            Voice* v = find(s, slot);
            if (v == nullptr || v->samples != sv.clip->samples.data() || sv.time < v->lastTime) {
                v = start(s, slot, sv.clip, sv.time);
            }
            if (v != nullptr) {
                v->volume = s->volume * sv.volume;
                v->pitch = 1.0f;
                v->loop = false;
                v->lastTime = sv.time;
                v->seen = true;
            }
        }
    }
    // Sources that stopped, were disabled or went inactive fall silent now.
    for (Voice& v : voices_) {
        if (v.used && !v.seen)
            v = Voice{};
    }
    SDL_UnlockAudioDevice(device_);
}

int AudioMixer::activeVoices() const {
    int n = 0;
    if (device_ != 0)
        SDL_LockAudioDevice(device_);
    for (const Voice& v : voices_) n += v.sounding ? 1 : 0;
    if (device_ != 0)
        SDL_UnlockAudioDevice(device_);
    return n;
}

std::uint64_t AudioMixer::mixedFrames() const {
    if (device_ != 0)
        SDL_LockAudioDevice(device_);
    std::uint64_t m = mixed_;
    if (device_ != 0)
        SDL_UnlockAudioDevice(device_);
    return m;
}

void AudioMixer::callback(void* self, Uint8* stream, int len) {
    auto* m = static_cast<AudioMixer*>(self);
    int frames = len / static_cast<int>(sizeof(float)) / m->channels_;
    m->mix(reinterpret_cast<float*>(stream), frames);
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + frames * channels_, 0.0f);
    for (Voice& v : voices_) {
        if (!v.sounding || v.count == 0)
            continue;
        double step = static_cast<double>(v.rate) / rate_ * std::max(0.01f, v.pitch);
        float gain = v.volume * kMasterGain;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(v.count)) {
                if (!v.loop) {
                    v.sounding = false;
                    break;
                }
                v.position = std::fmod(v.position, static_cast<double>(v.count));
            }
            auto i = static_cast<std::size_t>(v.position);
            float frac = static_cast<float>(v.position - static_cast<double>(i));
            float a = v.samples[i];
            float b = i + 1 < v.count ? v.samples[i + 1] : (v.loop ? v.samples[0] : 0.0f);
            float s = (a + (b - a) * frac) * gain;
            for (int c = 0; c < channels_; ++c) out[f * channels_ + c] += s;
            v.position += step;
        }
    }
    // A soft knee instead of hard clipping when many sounds meet.
    for (int i = 0; i < frames * channels_; ++i) out[i] = std::tanh(out[i]);
    mixed_ += static_cast<std::uint64_t>(frames);
}

}  // namespace eng::gfx
