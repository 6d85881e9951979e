// Sound output: SDL's audio device mixes the scene's playing sources and their one-shot voices.
//
// The audio thread never reads a scene. Once a frame the main thread copies what the mixer needs
// (clip, volume, pitch, loop, where a sound starts) into a fixed table under the device lock;
// the mixer then plays each voice on at its own sample clock.
#pragma once

#include <array>
#include <cstdint>

#include <SDL2/SDL.h>

namespace eng {
class Scene;
class AudioSource;
struct AudioClip;
}  // namespace eng

namespace eng::gfx {

class AudioMixer {
  public:
    bool open();  // false (and silent) when there is no device
    void close();
    bool isOpen() const { return device_ != 0; }
    // Main thread, once a frame.
    void sync(Scene& scene);
    // Voices sounding after the last sync, for tests.
    int activeVoices() const;
    std::uint64_t mixedFrames() const;

  private:
    static constexpr std::size_t kMaxVoices = 192;
    struct Voice {
        const AudioSource* source = nullptr;  // identity only; never dereferenced by the mixer
        int slot = -1;                        // -1: the source's own clip, else its one-shot slot
        const float* samples = nullptr;
        std::size_t count = 0;
        int rate = 0;
        double position = 0;  // in source samples
        float volume = 0;
        float pitch = 1;
        bool loop = false;
        bool used = false;      // belongs to a sound the scene still plays
        bool sounding = false;  // the mixer has samples left to play
        bool seen = false;      // kept by this sync
        float lastTime = 0;     // the engine's time of the sound at the last sync
    };
    static void callback(void* self, Uint8* stream, int len);
    void mix(float* out, int frames);
    Voice* find(const AudioSource* s, int slot);
    Voice* start(const AudioSource* s, int slot, const AudioClip* clip, float time);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    int channels_ = 2;
    const Scene* scene_ = nullptr;
    std::array<Voice, kMaxVoices> voices_{};
    std::uint64_t mixed_ = 0;
};

}  // namespace eng::gfx
