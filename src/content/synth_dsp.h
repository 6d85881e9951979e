// Small building blocks for the game's synthesized sounds and music: a fixed-seed generator,
// oscillators, envelopes, filters, pitch sweeps and the loop helpers. Everything here is plain
// arithmetic on float/double with our own sine and exp2, so the same build gives the same
// samples on every run, and the result does not hang on the standard library's distributions
// or on how a libm rounds its transcendental functions.
#pragma once

#include <cmath>    // Required for: std::floor
#include <cstddef>  // Required for: size_t
#include <cstdint>  // Required for: uint32_t, uint64_t
#include <vector>   // Required for: std::vector

#include "platform/pcg32.h"

namespace lily::content::dsp {

// Samples per second of every clip and theme. 22.05 kHz keeps start-up synthesis cheap and is
// plenty for a phone speaker; nothing we make has useful content above 10 kHz.
inline constexpr int kSampleRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;
// Multiplying by this beats dividing by the rate in every oscillator step.
inline constexpr double kSecondsPerSample = 1.0 / kSampleRate;

// The program's PCG32, seeded as its reference seeds it, with the float draws the synthesizer
// wants.
class Rng {
  public:
    // `stream` picks one of 2^63 independent sequences; the default is the reference's own.
    static constexpr std::uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;
    explicit Rng(std::uint64_t seed, std::uint64_t stream = kDefaultStream) {
        reseed(seed, stream);
    }
    void reseed(std::uint64_t seed, std::uint64_t stream = kDefaultStream) {
        generator_ = eng::Pcg32::seeded(seed, stream);
    }
    std::uint32_t next() { return generator_.next(); }
    // Uniform in [0, 1): the top 24 bits, so every value is exact in a float.
    float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float bipolar() { return uniform() * 2.0f - 1.0f; }
    // Uniform in [a, b).
    float range(float a, float b) { return a + (b - a) * uniform(); }

  private:
    eng::Pcg32 generator_;
};

// Fractional part in [0, 1) without a library call (a truncating cast is one instruction).
constexpr double fractional(double x) {
    double f = x - static_cast<double>(static_cast<long long>(x));
    return f < 0.0 ? f + 1.0 : f;
}

namespace detail {
// sin(2π · cycles) by its Taylor series after folding into [−π/2, π/2]; error below 2e-7 and
// never above 1 in magnitude. Evaluated at compile time to fill the table below.
constexpr double sinSeries(double cycles) {
    const double p = fractional(cycles);
    double x = (p < 0.5 ? p : p - 1.0) * (2.0 * kPi);  // [−π, π)
    if (x > 0.5 * kPi) {
        x = kPi - x;  // sin(x) = sin(π − x)
    } else if (x < -0.5 * kPi) {
        x = -kPi - x;
    }
    const double x2 = x * x;
    return x * (1.0 +
                x2 * (-1.0 / 6.0 +
                      x2 * (1.0 / 120.0 + x2 * (-1.0 / 5040.0 + x2 * (1.0 / 362880.0 +
                                                                      x2 * (-1.0 / 39916800.0))))));
}
// One cycle of sine in 4096 steps plus a guard entry; linear interpolation between entries is
// within 3e-7 of the true sine, and the table is built by the compiler, the same everywhere.
inline constexpr int kSineSteps = 4096;
struct SineTable {
    float v[kSineSteps + 1];
};
constexpr SineTable makeSineTable() {
    SineTable t{};
    for (int i = 0; i <= kSineSteps; ++i) {
        t.v[i] = static_cast<float>(sinSeries(static_cast<double>(i) / kSineSteps));
    }
    return t;
}
inline constexpr SineTable kSineTable = makeSineTable();
}  // namespace detail

// sin(2π · cycles), any real argument; error below 5e-7, never above 1 in magnitude. Inline
// and table-driven: the oscillators call it for nearly every sample of the music.
inline float sinCycles(double cycles) {
    const double pos = fractional(cycles) * detail::kSineSteps;
    const auto i = static_cast<int>(pos);
    const float f = static_cast<float>(pos - i);
    const float a = detail::kSineTable.v[i];
    return a + f * (detail::kSineTable.v[i + 1] - a);
}
// cos(2π · cycles).
inline float cosCycles(double cycles) {
    return sinCycles(cycles + 0.25);
}
// 2^x; relative error below 2e-7 for the ranges we use.
double exp2Approx(double x);
// log2(x) for x > 0 (returns -1000 for x <= 0); absolute error below 1e-9.
double log2Approx(double x);
// 2^x for small |x| (vibrato and detune, |x| < 0.1): a cubic, error below 1e-6, no call.
inline double exp2Small(double x) {
    return 1.0 + x * (0.6931471805599453 + x * (0.2402265069591007 + x * 0.0555041086648216));
}
// e^x through exp2Approx.
inline double expApprox(double x) {
    return exp2Approx(x * 1.4426950408889634);
}
// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz); fractional notes bend the pitch.
inline double midiToHz(double midi) {
    return 440.0 * exp2Approx((midi - 69.0) / 12.0);
}
// Per-sample multiplier of an exponential decay with time constant `tau` seconds.
inline float decayPerSample(double tau) {
    return static_cast<float>(expApprox(-1.0 / (tau * kSampleRate)));
}
// Seconds to a whole number of samples (rounded to nearest).
inline std::size_t samplesFor(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}

// Phase in cycles, [0, 1). Double so a long note does not drift out of tune.
struct Phase {
    double value = 0.0;
    // Returns the phase before the step, then advances by one sample at `hz`.
    double step(double hz) {
        const double cur = value;
        // One sample never advances a whole cycle (hz < sample rate), so one subtraction wraps
        // it; std::floor would be a library call per sample on a baseline x86-64 build.
        value += hz * kSecondsPerSample;
        if (value >= 1.0) {
            value -= 1.0;
        }
        return cur;
    }
};

// Band-limited step correction (polyBLEP) for the saw and pulse below; `t` phase, `dt` step.
inline float polyBlep(double t, double dt) {
    if (t < dt) {
        const double u = t / dt;
        return static_cast<float>(u + u - u * u - 1.0);
    }
    if (t > 1.0 - dt) {
        const double u = (t - 1.0) / dt;
        return static_cast<float>(u * u + u + u + 1.0);
    }
    return 0.0f;
}
// Oscillators over a phase in cycles and the phase step dt = hz / sample rate.
inline float sawWave(double t, double dt) {
    return static_cast<float>(2.0 * t - 1.0) - polyBlep(t, dt);
}
float pulseWave(double t, double dt, double duty);
inline float triangleWave(double t) {
    return static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
}

// Linear attack-decay-sustain-release over seconds; `gate` is how long the note is held.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;
    float at(double t, double gate) const {
        if (t < 0.0) {
            return 0.0f;
        }
        if (t < gate) {
            return held(t);
        }
        const double r = (t - gate) / (release > 1e-4f ? release : 1e-4f);
        return r >= 1.0 ? 0.0f : held(gate) * static_cast<float>(1.0 - r);
    }

  private:
    float held(double u) const {
        if (u < attack) {
            return static_cast<float>(u / attack);
        }
        u -= attack;
        if (u < decay) {
            return static_cast<float>(1.0 - (1.0 - sustain) * (u / decay));
        }
        return sustain;
    }
};

// The same envelope stepped one sample at a time: no divisions or branches on time per sample,
// for the music's long notes. `next()` returns the level of the current sample and advances.
class Envelope {
  public:
    Envelope(const Adsr& shape, std::size_t gateSamples);
    float next() {
        const float out = level_;
        if (sample_ == gate_) {
            release();
        }
        ++sample_;
        if (left_ > 0 && --left_ == 0) {
            advanceStage();
        } else {
            level_ += inc_;
        }
        return out > 0.0f ? out : 0.0f;
    }

  private:
    enum class Stage { Attack, Decay, Sustain, Release, Done };
    void release();
    void advanceStage();
    Adsr shape_;
    std::size_t gate_ = 0;
    std::size_t sample_ = 0;
    std::size_t left_ = 0;  // samples left in the current stage (0: the stage has no end)
    Stage stage_ = Stage::Attack;
    float level_ = 0.0f;
    float inc_ = 0.0f;
};

// Zavalishin's topology-preserving state-variable filter: stable at any cutoff below Nyquist,
// so sweeps can run right up to the top of the band.
class Svf {
  public:
    struct Out {
        float low;
        float band;
        float high;
    };
    // `hz` is clamped to [10 Hz, 0.45 × sample rate]; q > 0 (0.707 is flat, higher rings).
    void set(double hz, double q);
    Out process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return Out{v2, v1, x - k_ * v1 - v2};
    }

  private:
    float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f, k_ = 1.4f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// One-pole low-pass, for gentle smoothing (noise colour, hum).
class OnePole {
  public:
    void set(double hz);
    float lowpass(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }

  private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

// Cheap odd soft clipper: transparent near zero, bends smoothly, never exceeds ±1.
float softClip(float x);

// ---- Buffer helpers -------------------------------------------------------------------------

using Buffer = std::vector<float>;

Buffer silence(double seconds);
// Adds `src` scaled by `gain` at `start`, wrapping round the end of `dst` (for loops).
void addWrapped(Buffer& dst, std::size_t start, const float* src, std::size_t n, float gain);
// Adds `src` at `start`, dropping what falls past the end.
void addClipped(Buffer& dst, std::size_t start, const float* src, std::size_t n, float gain);
// Scales so the largest magnitude is `peak` (a silent buffer stays silent).
void normalizePeak(Buffer& buf, float peak);
// Short linear fades, so a one-shot clip neither starts nor stops on a step.
void fadeEdges(Buffer& buf, double fadeInSeconds, double fadeOutSeconds);
// Folds the last `render.size() - loopLength` samples over the start with an equal-power
// cross-fade and cuts to `loopLength`: the end then runs into the start without a seam.
Buffer crossfadeLoop(const Buffer& render, std::size_t loopLength);

// ---- Effect gestures ------------------------------------------------------------------------

enum class Wave { Sine, Triangle, Saw, Square };

// A tone gliding exponentially from `hz0` to `hz1` over `seconds`, with a `attack`-second
// linear rise and an exponential decay of time constant `tau` (<= 0: hold level), added into
// `buf` at `start` seconds.
struct Tone {
    double start = 0.0;
    double seconds = 0.1;
    double hz0 = 440.0;
    double hz1 = 440.0;
    float amp = 0.5f;
    double attack = 0.002;
    double tau = 0.1;
    Wave wave = Wave::Sine;
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
};
void addTone(Buffer& buf, const Tone& tone);

// White noise through a state-variable filter whose cutoff glides from `hz0` to `hz1`.
enum class NoiseFilter { Low, Band, High };
struct Noise {
    double start = 0.0;
    double seconds = 0.1;
    float amp = 0.5f;
    double attack = 0.002;
    double tau = 0.1;
    NoiseFilter filter = NoiseFilter::Low;
    double hz0 = 2000.0;
    double hz1 = 2000.0;
    double q = 0.707;
};
void addNoise(Buffer& buf, const Noise& noise, Rng& rng);

// One water bubble: a sine whose pitch rises quickly as the bubble's neck closes.
void addBubble(Buffer& buf, double start, double hz, float amp, Rng& rng);

}  // namespace lily::content::dsp
