/*
 * Arithmetic and sample-level building blocks for synthesised sound. addTone and addNoise turn
 * seconds into samples, run an oscillator or filtered noise through a linear attack and
 * exponential decay, and add the result to a buffer the caller has already sized, so sounds layer
 * in place. normalizePeak, fadeEdges and crossfadeLoop work on a whole buffer, so they belong
 * after the layers are mixed. Randomness comes from the caller's Rng, whose state moves on with
 * each use.
 */
#include "content/synth_dsp.h"

#include <algorithm>  // Required for: std::min, std::max, std::clamp
#include <cmath>      // Required for: std::floor, std::ldexp, std::frexp, std::fabs

namespace lily::content::dsp {

// Splits x into a whole power, applied exactly by ldexp, and a fraction for the series. Floor
// keeps the fraction non-negative below zero too: -1.25 becomes -2 and 0.75, giving 1.682 / 4 =
// 0.420. The clamp keeps the result finite and the cast to int in range.
double exp2Approx(double x) {
    x = std::clamp(x, -1000.0, 1000.0);
    const double whole = std::floor(x);
    const double f = (x - whole) * 0.6931471805599453;  // 2^frac = e^(frac·ln 2), frac in [0, 1)
    // Taylor series of e^f to the 9th power; f < 0.7 so the remainder is below 2e-8.
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 9; ++n) {
        term *= f / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(whole));
}

double log2Approx(double x) {
    // Written as a negated test so that NaN is caught along with zero and negatives. The -1000
    // matches exp2Approx's lower limit, so feeding it back gives a value that is practically zero.
    if (!(x > 0.0)) {
        return -1000.0;
    }
    int e = 0;
    // For x = 10, m is 0.625 and e is 4; z is -0.231, ln m is -0.470, and 4 - 0.678 gives 3.322.
    const double m = std::frexp(x, &e);  // x = m · 2^e, m in [0.5, 1), exact
    // ln m = 2 atanh(z) with z = (m − 1)/(m + 1) in (−1/3, 0]; the odd series converges fast.
    const double z = (m - 1.0) / (m + 1.0);
    const double z2 = z * z;
    double term = z;
    double sum = 0.0;
    for (int k = 1; k <= 31; k += 2) {
        sum += term / k;
        term *= z2;
    }
    return static_cast<double>(e) + 2.0 * sum * 1.4426950408889634;
}

// The wave jumps up at t = 0 and down at t = duty, and each jump gets its own polyBlep correction,
// with opposite signs. shifted is the phase counted from the falling edge: with duty 0.25, t =
// 0.25 gives 1.0, which wraps to 0. Removing the mean then moves the levels to 1.5 and -0.5, so a
// narrow pulse peaks above 1.
float pulseWave(double t, double dt, double duty) {
    float v = t < duty ? 1.0f : -1.0f;
    v += polyBlep(t, dt);
    double shifted = t + (1.0 - duty);
    if (shifted >= 1.0) {
        shifted -= 1.0;
    }
    v -= polyBlep(shifted, dt);
    // A pulse of duty d averages 2d − 1; take that out so narrow pulses carry no DC offset.
    return v - static_cast<float>(2.0 * duty - 1.0);
}

Envelope::Envelope(const Adsr& shape, std::size_t gateSamples) : shape_(shape), gate_(gateSamples) {
    // Each timed stage lasts at least one sample, which keeps the slope's division away from zero.
    const std::size_t attack = std::max<std::size_t>(1, samplesFor(shape.attack));
    stage_ = Stage::Attack;
    left_ = attack;
    inc_ = 1.0f / static_cast<float>(attack);
    if (gate_ == 0) {
        release();
    }
}

void Envelope::release() {
    // A second release must not restart the ramp, or the tail would be stretched.
    if (stage_ == Stage::Release || stage_ == Stage::Done) {
        return;
    }
    const std::size_t r = std::max<std::size_t>(1, samplesFor(shape_.release));
    stage_ = Stage::Release;
    left_ = r;
    // The slope starts from the current level, so a note let go during its attack falls from where
    // it is: level 0.5 over 100 samples steps by -0.005.
    inc_ = -level_ / static_cast<float>(r);
}

void Envelope::advanceStage() {
    switch (stage_) {
        case Stage::Attack: {
            // Each finished stage sets its target level outright, discarding the rounding error
            // left by repeated adding.
            level_ = 1.0f;
            const std::size_t d = std::max<std::size_t>(1, samplesFor(shape_.decay));
            stage_ = Stage::Decay;
            left_ = d;
            inc_ = (shape_.sustain - 1.0f) / static_cast<float>(d);
            break;
        }
        case Stage::Decay:
            level_ = shape_.sustain;
            stage_ = Stage::Sustain;
            left_ = 0;
            inc_ = 0.0f;
            break;
        // Sustain has no length of its own; release() is what ends it.
        case Stage::Sustain:
            break;
        case Stage::Release:
        case Stage::Done:
            level_ = 0.0f;
            stage_ = Stage::Done;
            left_ = 0;
            inc_ = 0.0f;
            break;
    }
}

// Computes g = tan(π·hz/fs) as a sine over the same sine a quarter cycle on, which is the cosine.
// The upper clamp holds w at or below 0.225 cycles, short of 0.25, where the cosine reaches zero
// and g would blow up. At a quarter of the sample rate g is 1, and with q = 1 a1 is 1/3.
void Svf::set(double hz, double q) {
    hz = std::clamp(hz, 10.0, 0.45 * kSampleRate);
    const double w = hz / (2.0 * kSampleRate);  // π·f/fs, in cycles of 2π
    const double g = detail::sinSeries(w) / detail::sinSeries(w + 0.25);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    a1_ = static_cast<float>(a1);
    a2_ = static_cast<float>(g * a1);
    a3_ = static_cast<float>(g * g * a1);
    k_ = static_cast<float>(k);
}

void OnePole::set(double hz) {
    // Rises from 0 at 0 Hz towards 1: a cutoff at a tenth of the sample rate gives about 0.47.
    a_ = static_cast<float>(1.0 - expApprox(-2.0 * kPi * hz / kSampleRate));
}

// The limits join the curve smoothly: at x = 3 the formula gives 3·36/108 = 1 with zero slope.
// Past 3 it would start growing again, so the early returns are needed.
float softClip(float x) {
    // x(27 + x²) / (27 + 9x²) is tanh's Padé shape; it reaches exactly ±1 at |x| = 3.
    if (x >= 3.0f) {
        return 1.0f;
    }
    if (x <= -3.0f) {
        return -1.0f;
    }
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

Buffer silence(double seconds) {
    return Buffer(samplesFor(seconds), 0.0f);
}

// Mixes into a loop: what runs past the end continues at the start. With 10 samples, start 8 and n
// 5, two land at 8 and 9 and three at 0 to 2. A source longer than the buffer goes round
// repeatedly and piles up.
void addWrapped(Buffer& dst, std::size_t start, const float* src, std::size_t n, float gain) {
    const std::size_t len = dst.size();
    if (len == 0) {
        return;
    }
    // In runs up to the end of the buffer, so the inner loop is a plain multiply-add.
    std::size_t pos = start % len;
    std::size_t done = 0;
    while (done < n) {
        const std::size_t run = std::min(n - done, len - pos);
        float* d = dst.data() + pos;
        const float* s = src + done;
        for (std::size_t i = 0; i < run; ++i) {
            d[i] += s[i] * gain;
        }
        done += run;
        pos = 0;
    }
}

void addClipped(Buffer& dst, std::size_t start, const float* src, std::size_t n, float gain) {
    // Also protects the unsigned subtraction below, which would wrap round if start lay past the
    // end.
    if (start >= dst.size()) {
        return;
    }
    const std::size_t count = std::min(n, dst.size() - start);
    for (std::size_t i = 0; i < count; ++i) {
        dst[start + i] += src[i] * gain;
    }
}

void normalizePeak(Buffer& buf, float peak) {
    float largest = 0.0f;
    for (float v : buf) {
        largest = std::max(largest, std::fabs(v));
    }
    // Silence has no peak to scale by; dividing by it would fill the buffer with NaN.
    if (largest <= 0.0f) {
        return;
    }
    const float scale = peak / largest;
    for (float& v : buf) {
        v *= scale;
    }
}

void fadeEdges(Buffer& buf, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = buf.size();
    // Fades are cut to the buffer's length, and where they overlap both gains apply. A zero-length
    // fade skips its loop, so it never divides by zero.
    const std::size_t in = std::min(n, samplesFor(fadeInSeconds));
    const std::size_t out = std::min(n, samplesFor(fadeOutSeconds));
    for (std::size_t i = 0; i < in; ++i) {
        buf[i] *= static_cast<float>(i) / static_cast<float>(in);
    }
    for (std::size_t i = 0; i < out; ++i) {
        // The very last sample reaches exactly zero.
        buf[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

// Blends what was rendered past the loop's end over its beginning. At i = 0 only
// render[loopLength] is heard, the sample that followed the loop's last one, so the seam is
// continuous. With 12 samples and a loop of 10, the overlap is 2. A render with nothing to spare
// comes back unblended.
Buffer crossfadeLoop(const Buffer& render, std::size_t loopLength) {
    if (loopLength == 0 || loopLength > render.size()) {
        return render;
    }
    Buffer out(render.begin(), render.begin() + static_cast<std::ptrdiff_t>(loopLength));
    const std::size_t overlap = std::min(render.size() - loopLength, loopLength);
    for (std::size_t i = 0; i < overlap; ++i) {
        // Quarter-cycle sine and cosine: constant power for uncorrelated material (noise).
        const double x = static_cast<double>(i) / static_cast<double>(overlap);
        const float fadeIn = sinCycles(0.25 * x);
        const float fadeOut = cosCycles(0.25 * x);
        out[i] = out[i] * fadeIn + render[loopLength + i] * fadeOut;
    }
    return out;
}

namespace {

float waveAt(Wave wave, double t, double dt) {
    switch (wave) {
        case Wave::Sine:
            return sinCycles(t);
        case Wave::Triangle:
            return triangleWave(t);
        case Wave::Saw:
            return sawWave(t, dt);
        case Wave::Square:
            return pulseWave(t, dt, 0.5);
    }
    return 0.0f;
}

}  // namespace

// Both hz0 and hz1 must be positive, since the glide uses the logarithm of their ratio. From 440
// to 880 over 1000 samples, each step multiplies by 2^(1/1000). The glide is spread over the full
// length even if the buffer ends sooner.
void addTone(Buffer& buf, const Tone& tone) {
    const std::size_t start = samplesFor(tone.start);
    const std::size_t n = samplesFor(tone.seconds);
    const float decay = tone.tau > 0.0 ? decayPerSample(tone.tau) : 1.0f;
    const double attackSamples = std::max(1.0, tone.attack * kSampleRate);
    // Exponential glide: the ratio per sample is constant, so the sweep sounds even.
    const double glide =
        n > 1 ? exp2Approx(log2Approx(tone.hz1 / tone.hz0) / static_cast<double>(n)) : 1.0;
    double hz = tone.hz0;
    float level = tone.amp;
    Phase phase;
    Phase vibrato;
    for (std::size_t i = 0; i < n && start + i < buf.size(); ++i) {
        double f = hz;
        if (tone.vibratoHz > 0.0) {
            // Scales this sample's frequency and leaves hz alone, so vibrato does not build up in
            // the glide. 50 cents swings the pitch by up to about 2.9 percent.
            f *= exp2Small(tone.vibratoCents / 1200.0 * sinCycles(vibrato.step(tone.vibratoHz)));
        }
        const double t = phase.step(f);
        const float rise =
            std::min(1.0f, static_cast<float>(static_cast<double>(i) / attackSamples));
        buf[start + i] += waveAt(tone.wave, t, f * kSecondsPerSample) * level * rise;
        level *= decay;
        hz *= glide;
    }
}

void addNoise(Buffer& buf, const Noise& noise, Rng& rng) {
    const std::size_t start = samplesFor(noise.start);
    const std::size_t n = samplesFor(noise.seconds);
    const float decay = noise.tau > 0.0 ? decayPerSample(noise.tau) : 1.0f;
    const double attackSamples = std::max(1.0, noise.attack * kSampleRate);
    const double glide =
        n > 1 ? exp2Approx(log2Approx(noise.hz1 / noise.hz0) / static_cast<double>(n)) : 1.0;
    double hz = noise.hz0;
    float level = noise.amp;
    Svf filter;
    for (std::size_t i = 0; i < n && start + i < buf.size(); ++i) {
        // Re-tuning every 16 samples is inaudible and keeps long sweeps cheap.
        if ((i & 15u) == 0) {
            filter.set(hz, noise.q);
        }
        // Takes one random value per sample written, so changing a noise's length alters what
        // later sounds draw from the same Rng.
        const Svf::Out o = filter.process(rng.bipolar());
        const float v = noise.filter == NoiseFilter::Low    ? o.low
                        : noise.filter == NoiseFilter::Band ? o.band
                                                            : o.high;
        const float rise =
            std::min(1.0f, static_cast<float>(static_cast<double>(i) / attackSamples));
        buf[start + i] += v * level * rise;
        level *= decay;
        hz *= glide;
    }
}

void addBubble(Buffer& buf, double start, double hz, float amp, Rng& rng) {
    // A real bubble's resonance rises as it shrinks; the rise and length vary a little per bubble.
    Tone t;
    t.start = start;
    // The draws come in a fixed order, length, rise, then decay; swapping them changes the bubbles
    // a given Rng state yields. A draw of 0.5 each time means 0.07 seconds, a rise to 2.1 times hz
    // and a tau of 0.023.
    t.seconds = 0.05 + 0.04 * rng.uniform();
    t.hz0 = hz;
    t.hz1 = hz * (1.8 + 0.6 * rng.uniform());
    t.amp = amp;
    t.attack = 0.001;
    t.tau = 0.018 + 0.01 * rng.uniform();
    addTone(buf, t);
}

}  // namespace lily::content::dsp
