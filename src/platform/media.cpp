/*
 * Keeps the playback state of sounds, particles and video and moves it forward in time, without
 * producing output itself. Starting or stopping changes the state at once; the advance methods
 * then take a time step and end, loop or emit as the clocks pass their limits. The describe
 * methods publish settings and live state, with private values read through lambdas at the moment
 * of the query, so a component must outlive the use of its field table.
 */
#include "platform/media.h"

#include <cmath>

namespace eng {

void AudioSource::describe(FieldTable& t) {
    t.add("volume", volume);
    t.add("loop", loop);
    t.add("enabled", enabled);
    t.add("isPlaying", [this](std::size_t) { return FieldTable::boolean(playing_); }, {});
    t.add("clip",
          [this](std::size_t) {
              return FieldValue{clip != nullptr ? clip->name : "null", false, 0};
          },
          {});
    t.add("time", [this](std::size_t) { return FieldTable::number(time_); }, {});
    // Sound effects are one-shots: which was the last, and how many plays have started.
    t.add("lastOneShot",
          [this](std::size_t) {
              return FieldValue{lastOneShot_ != nullptr ? lastOneShot_->name : "null", false, 0};
          },
          {});
    t.add("playCount", [this](std::size_t) { return FieldTable::number(plays_); }, {});
}

void AudioSource::onActivated() {
    if (playOnAwake)
        play();
}

void AudioSource::play() {
    if (clip == nullptr || !enabled)
        return;
    playing_ = true;
    time_ = 0.0f;
    ++plays_;
}

void AudioSource::stop() {
    playing_ = false;
    time_ = 0.0f;
    // One-shots go silent too, while play() leaves them sounding and restarts only the main clip.
    for (Voice& v : voices_) v = {};
}

void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
    if (c == nullptr || !enabled)
        return;
    ++plays_;
    lastOneShot_ = c;
    // Take a free voice, or the oldest one.
    Voice* slot = &voices_[0];
    // With a free voice the scan ends there; with all busy at 0.2, 0.9, 0.5 and 0.1 seconds, slot
    // moves to the second, which has sounded longest and is cut off for the new sound.
    for (Voice& v : voices_) {
        if (v.clip == nullptr) {
            slot = &v;
            break;
        }
        if (v.time > slot->time)
            slot = &v;
    }
    *slot = {c, volumeScale, 0.0f};
}

void AudioSource::advance(float dt, float) {
    if (!enabled) {
        // Switched off (the sound settings disable sources): whatever was sounding stops.
        stop();
        return;
    }
    // Sounds run on scaled time, as their sources do when the game slows down.
    for (Voice& v : voices_) {
        if (v.clip == nullptr)
            continue;
        v.time += dt;
        if (v.time >= v.clip->length)
            v = {};
    }
    if (!playing_ || clip == nullptr)
        return;
    time_ += dt * pitch;
    if (time_ >= clip->length) {
        // A loop keeps the overshoot, so 2.3 seconds into a 2-second clip continues at 0.3. The
        // length test keeps fmod from a zero divisor, which would give NaN; an empty clip just
        // ends.
        if (loop && clip->length > 0.0f) {
            time_ = std::fmod(time_, clip->length);
        } else {
            playing_ = false;
            time_ = 0.0f;
        }
    }
}

void ParticleSystem::describe(FieldTable& t) {
    t.add("rateOverTime", rateOverTime);
    t.add("isPlaying", [this](std::size_t) { return FieldTable::boolean(playing_); }, {});
    t.add("particleCount", [this](std::size_t) { return FieldTable::number(double(alive_)); }, {});
}

void ParticleSystem::onActivated() {
    if (playOnAwake)
        play();
}

void ParticleSystem::play() {
    playing_ = true;
}
void ParticleSystem::stop() {
    playing_ = false;
}
void ParticleSystem::clear() {
    alive_ = 0;
    accumulator_ = 0.0f;
}

void ParticleSystem::spawn() {
    if (alive_ >= kMaxParticles)
        return;
    // A tiny LCG of its own keeps particles off the game's seeded generator, so effects never
    // change gameplay randomness.
    auto rnd = [this] {
        // Unsigned arithmetic wraps modulo 2^32. Dropping the low 8 bits leaves 24, which a float
        // holds exactly, so the result lies in [-1, 1).
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<float>(seed_ >> 8) / 16777216.0f * 2.0f - 1.0f;
    };
    // The fixed y of 1 means the vector cannot be zero when it is normalised.
    Vec3 dir = glm::normalize(Vec3(rnd() * 0.5f, 1.0f, rnd() * 0.5f));
    pool_[alive_++] = {Vec3(rnd() * 0.05f, 0.0f, rnd() * 0.05f), dir * startSpeed, 0.0f};
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::advance(float dt) {
    for (std::size_t i = 0; i < alive_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= lifetime) {
            // The last live particle fills the gap, so the live ones stay packed in the first
            // alive_ slots. i stays put because the moved particle has not been aged yet.
            pool_[i] = pool_[--alive_];
            continue;
        }
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_ || !gameObject()->activeInHierarchy())
        return;
    accumulator_ += rateOverTime * dt;
    // The fraction carries over between steps: at rate 10 and dt 0.25, 2.5 is owed, two spawn and
    // 0.5 remains. The debt is paid even when the pool is full, so no burst follows once slots
    // free up.
    while (accumulator_ >= 1.0f) {
        accumulator_ -= 1.0f;
        spawn();
    }
}

void VideoPlayer::describe(FieldTable& t) {
    t.add("enabled", enabled);
    t.add("isPlaying", [this](std::size_t) { return FieldTable::boolean(playing_); }, {});
}

void VideoPlayer::play() {
    if (!enabled)
        return;
    playing_ = true;
}

void VideoPlayer::stop() {
    playing_ = false;
    time_ = 0;
}

void VideoPlayer::advance(float dt) {
    if (!playing_ || clip == nullptr)
        return;
    time_ += dt;
    if (time_ >= clip->length) {
        if (isLooping) {
            time_ = std::fmod(time_, static_cast<double>(clip->length));
        } else {
            // time_ stays at the end it reached; stop() is what rewinds it.
            playing_ = false;
        }
    }
}

void PostProcessVolume::describe(FieldTable& t) {
    t.add("profile",
          [this](std::size_t) {
              return FieldValue{profile != nullptr ? profile->name : "null", false, 0};
          },
          {});
    t.add("enabled", enabled);
}

void Camera::describe(FieldTable& t) {
    t.add("fieldOfView", fieldOfView);
}

void CameraData::describe(FieldTable& t) {
    t.add("renderPostProcessing", renderPostProcessing);
}

void PointLight::describe(FieldTable& t) {
    t.add("enabled", enabled);
    t.add("intensity", intensity);
    t.add("range", range);
}

void WhirlpoolEffect::describe(FieldTable& t) {
    t.add("radius", radius);
}

}  // namespace eng
