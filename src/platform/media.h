// Audio sources and clips, particle systems, the video player, post-processing volumes, the
// camera and light, and the water whirlpool effect. Headless, all of them keep their state and
// time exactly as in the window; only the output is missing.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace eng {

// A sound. Clips have a length even headless; the samples may be empty there.
struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
    int sampleRate = 22050;
    std::vector<float> samples;  // mono
};

class AudioSource : public Component {
  public:
    const char* typeName() const override { return "AudioSource"; }
    void describe(FieldTable& t) override;

    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool enabled = true;  // a disabled source plays nothing; disabling one stops it
    bool playOnAwake = false;

    void onActivated() override;
    void play();
    void stop();
    void playOneShot(const AudioClip* c, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    std::uint64_t playCount() const { return plays_; }  // plays and one-shots started, for tests
    const AudioClip* lastOneShot() const { return lastOneShot_; }

    // One-shots still sounding, for the mixer.
    struct Voice {
        const AudioClip* clip = nullptr;
        float volume = 0.0f;
        float time = 0.0f;
    };
    static constexpr std::size_t kMaxVoices = 4;
    const std::array<Voice, kMaxVoices>& voices() const { return voices_; }

    void advance(float dt, float unscaledDt);

  private:
    bool playing_ = false;
    float time_ = 0.0f;
    std::uint64_t plays_ = 0;
    const AudioClip* lastOneShot_ = nullptr;
    std::array<Voice, kMaxVoices> voices_{};
};

// Particles with a fixed pool; emission rate in particles per second.
class ParticleSystem : public Component {
  public:
    static constexpr std::size_t kMaxParticles = 64;
    const char* typeName() const override { return "ParticleSystem"; }
    void describe(FieldTable& t) override;

    float rateOverTime = 10.0f;
    float lifetime = 1.0f;
    float startSpeed = 1.0f;
    float startSize = 0.1f;
    glm::vec4 color{1.0f};
    bool loop = true;
    bool playOnAwake = false;

    void onActivated() override;
    void play();
    void stop();  // stops emitting; live particles finish
    void clear();
    void emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(alive_); }

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
    };
    const std::array<Particle, kMaxParticles>& particles() const { return pool_; }
    void advance(float dt);

  private:
    void spawn();
    bool playing_ = false;
    float accumulator_ = 0.0f;
    std::size_t alive_ = 0;
    std::array<Particle, kMaxParticles> pool_{};
    std::uint32_t seed_ = 12345;
};

// Where a clip paints a frame of its picture: boxes placed in fractions of the clip's frame
// (x to the right, y up, 0..1), drawn in order, later ones over earlier ones.
class ClipCanvas {
  public:
    enum class Shape { Plain, Rounded, Gem };
    virtual ~ClipCanvas() = default;
    // `radius` rounds a Rounded box's corners, in interface pixels at the canvas's scale.
    virtual void box(float x, float y, float w, float h, glm::vec4 color,
                     Shape shape = Shape::Rounded, float radius = 0.0f) = 0;
};

// A short clip the game draws itself (the tutorial videos). The window asks `paint` for each
// frame, with the fraction of the clip's length played (0..1, as it loops); a clip that has
// none shows nothing.
struct VideoClip {
    std::string name;
    float length = 3.0f;
    void (*paint)(ClipCanvas& canvas, float t) = nullptr;
};

class VideoPlayer : public Component {
  public:
    const char* typeName() const override { return "VideoPlayer"; }
    void describe(FieldTable& t) override;
    const VideoClip* clip = nullptr;
    bool enabled = true;
    bool isLooping = true;
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }
    void advance(float dt);

  private:
    bool playing_ = false;
    double time_ = 0;
};

// A post-processing profile: the look of a camera (run, intro, underwater).
struct PostProfile {
    std::string name;
    glm::vec3 tint{1.0f};
    float fogDensity = 0.02f;
    glm::vec3 fogColor{0.6f, 0.8f, 0.9f};
    float saturation = 1.0f;
    float vignette = 0.0f;
};

class PostProcessVolume : public Component {
  public:
    const char* typeName() const override { return "PostProcessVolume"; }
    void describe(FieldTable& t) override;
    const PostProfile* profile = nullptr;
    float weight = 1.0f;
    bool enabled = true;
};

class Camera : public Component {
  public:
    const char* typeName() const override { return "Camera"; }
    void describe(FieldTable& t) override;
    float fieldOfView = 60.0f;  // degrees, vertical
    float nearClip = 0.1f;
    float farClip = 200.0f;
    glm::vec3 clearColor{0.55f, 0.8f, 0.95f};
    bool enabled = true;
};

// Per-camera data: whether post-processing is applied to that camera.
class CameraData : public Component {
  public:
    const char* typeName() const override { return "CameraData"; }
    void describe(FieldTable& t) override;
    bool renderPostProcessing = true;
};

class Light : public Component {
  public:
    const char* typeName() const override { return "Light"; }
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
};

// A lamp: it lights what lies within `range` units of its object, fading to nothing at the
// edge, and thins the fog there, so what it shines on reads through murk. The renderer uses the
// first enabled one on an active object.
class PointLight : public Component {
  public:
    const char* typeName() const override { return "PointLight"; }
    void describe(FieldTable& t) override;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 3.0f;  // units
    bool enabled = true;
};

// The water-rendering package's whirlpool effect; only its radius is used by the game.
class WhirlpoolEffect : public Component {
  public:
    const char* typeName() const override { return "WhirlpoolEffect"; }
    void describe(FieldTable& t) override;
    float radius = 2.0f;
};

}  // namespace eng
