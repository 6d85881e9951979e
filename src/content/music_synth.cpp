// The five music themes. Each is a short loop written out as notes for a handful of
// instruments; every note is rendered on its own and added into the loop buffer, wrapping
// round the end, so a note that rings past the end of the loop carries on at its start and
// the theme loops without a seam.
//
//   0 menu        G major, 104 BPM, marimba, kalimba, soft pad, shaker
//   1 intro       D minor,  70 BPM, strings, horn, harp, timpani
//   2 run         A major, 144 BPM, square lead, pulse bass, triangle arpeggio, drum kit
//   3 underwater  E-flat Lydian, 76 BPM, electric bells, wobbling pad, sine bass, bubbles
//   4 death       C minor (Phrygian colour), 100 BPM, distorted bass, brass stabs, taiko
#include "content/music_synth.h"

#include <algorithm>   // Required for: std::max, std::min, std::sort
#include <cctype>      // Required for: std::isdigit, std::isspace
#include <cstdlib>     // Required for: std::strtod
#include <functional>  // Required for: std::less
#include <map>         // Required for: std::map
#include <tuple>       // Required for: std::tie

#include "content/sound_synth.h"
#include "content/synth_dsp.h"
#include "platform/log.h"

namespace lily::content {
namespace music {

int noteNumber(const std::string& name) {
    if (name.empty()) {
        return -1;
    }
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') {
        return -1;
    }
    int semi = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semi += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) {
        return -1;
    }
    const int octave = name[i] - '0';
    return 12 * (octave + 1) + semi;
}

std::vector<Note> parseNotes(const std::string& text, double startBeat, bool* ok) {
    std::vector<Note> out;
    double beat = startBeat;
    std::size_t pos = 0;
    auto fail = [&](const std::string& token) {
        LOG_ERROR("music: cannot read note \"%s\"", token.c_str());
        if (ok != nullptr) {
            *ok = false;
        }
    };
    if (ok != nullptr) {
        *ok = true;
    }
    while (pos < text.size()) {
        while (pos < text.size() &&
               (std::isspace(static_cast<unsigned char>(text[pos])) || text[pos] == '|')) {
            ++pos;
        }
        if (pos >= text.size()) {
            break;
        }
        std::size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
               text[end] != '|') {
            ++end;
        }
        const std::string token = text.substr(pos, end - pos);
        pos = end;
        const std::size_t colon = token.find(':');
        if (colon == std::string::npos) {
            fail(token);
            continue;
        }
        const std::string pitches = token.substr(0, colon);
        std::string rest = token.substr(colon + 1);
        float velocity = 1.0f;
        const std::size_t at = rest.find('@');
        if (at != std::string::npos) {
            char* stop = nullptr;
            velocity = static_cast<float>(std::strtod(rest.c_str() + at + 1, &stop));
            if (stop == rest.c_str() + at + 1 || *stop != '\0' || velocity < 0.0f ||
                velocity > 1.0f) {
                fail(token);
                continue;
            }
            rest.resize(at);
        }
        char* stop = nullptr;
        const double beats = std::strtod(rest.c_str(), &stop);
        if (rest.empty() || *stop != '\0' || !(beats > 0.0)) {
            fail(token);
            continue;
        }
        if (pitches != "r") {
            std::vector<int> chord;
            std::size_t p = 0;
            bool good = true;
            while (p <= pitches.size()) {
                const std::size_t plus = std::min(pitches.find('+', p), pitches.size());
                const int midi = noteNumber(pitches.substr(p, plus - p));
                if (midi < 0) {
                    good = false;
                    break;
                }
                chord.push_back(midi);
                p = plus + 1;
            }
            if (!good) {
                fail(token);
                continue;
            }
            for (int midi : chord) {
                out.push_back(Note{beat, beats, midi, velocity});
            }
        }
        beat += beats;
    }
    return out;
}

std::vector<Note> parseSteps(const std::string& pattern, double stepBeats, int midi,
                             double startBeat) {
    std::vector<Note> out;
    double beat = startBeat;
    for (char c : pattern) {
        if (c == '|' || c == ' ') {
            continue;
        }
        if (c == 'x' || c == 'o') {
            out.push_back(Note{beat, stepBeats, midi, c == 'x' ? 1.0f : 0.55f});
        }
        beat += stepBeats;
    }
    return out;
}

}  // namespace music

namespace {

using dsp::Buffer;
using dsp::Rng;
using music::Note;

// ---- Instruments --------------------------------------------------------------------------
// Each renders one note into `out` (n samples: the held part, `gate` samples, plus the
// instrument's tail), starting from silence.

using RenderFn = void (*)(float* out, std::size_t n, std::size_t gate, double hz, float vel,
                          Rng& rng);

struct Instrument {
    RenderFn render;
    double tailSeconds;  // how long a note may sound after it is released
};

double secondsOf(std::size_t samples) {
    return static_cast<double>(samples) * dsp::kSecondsPerSample;
}

// Level below which a decaying voice is silent for our purposes (−80 dB); the voices stop
// computing there rather than run out their whole tail.
constexpr float kSilentLevel = 1e-4f;

void marimba(float* out, std::size_t n, std::size_t, double hz, float vel, Rng&) {
    dsp::Phase fundamental;
    dsp::Phase overtone;
    float e1 = vel;
    float e2 = vel * 0.35f;
    const float d1 = dsp::decayPerSample(0.33);
    const float d2 = dsp::decayPerSample(0.045);  // the bar's bright 4th partial dies at once
    std::size_t i = 0;
    for (; i < n && e2 > kSilentLevel; ++i) {
        out[i] = dsp::sinCycles(fundamental.step(hz)) * e1 +
                 dsp::sinCycles(overtone.step(hz * 3.93)) * e2;
        e1 *= d1;
        e2 *= d2;
    }
    for (; i < n && e1 > kSilentLevel; ++i) {  // the overtone has died away
        out[i] = dsp::sinCycles(fundamental.step(hz)) * e1;
        e1 *= d1;
    }
}

// Karplus-Strong plucked string: a burst of noise circulating in a tuned, damped delay line.
// `brightness` colours the burst, `damping` sets how long it rings.
void plucked(float* out, std::size_t n, double hz, float vel, Rng& rng, double brightness,
             float damping) {
    const double period = dsp::kSampleRate / hz;
    const double delay = period - 0.5;  // the two-point average adds half a sample
    const auto whole = static_cast<std::size_t>(delay);
    const float frac = static_cast<float>(delay - static_cast<double>(whole));
    const auto excite = static_cast<std::size_t>(period + 0.5);
    dsp::OnePole colour;
    colour.set(brightness);
    for (std::size_t i = 0; i < n; ++i) {
        float fb = 0.0f;
        if (i >= whole + 2) {
            const float a = out[i - whole] * (1.0f - frac) + out[i - whole - 1] * frac;
            const float b = out[i - whole - 1] * (1.0f - frac) + out[i - whole - 2] * frac;
            fb = damping * 0.5f * (a + b);
        }
        const float x = i < excite ? colour.lowpass(rng.bipolar()) * vel : 0.0f;
        out[i] = x + fb;
    }
    // Let the string die out over the last 50 ms of the note's tail.
    const std::size_t fade = std::min(n, dsp::samplesFor(0.05));
    for (std::size_t i = 0; i < fade; ++i) {
        out[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
}

void kalimba(float* out, std::size_t n, std::size_t, double hz, float vel, Rng& rng) {
    plucked(out, n, hz, vel, rng, 2500.0, 0.994f);
}

void harp(float* out, std::size_t n, std::size_t, double hz, float vel, Rng& rng) {
    plucked(out, n, hz, vel, rng, 4000.0, 0.997f);
}

// Detuned saws through a low-pass: the pads and strings.
template <int Voices>
void sawPad(float* out, std::size_t n, std::size_t gate, double hz, float vel, Rng& rng,
            const dsp::Adsr& env, double cutoff, double detuneCents, double vibratoHz) {
    static_assert(Voices == 2 || Voices == 3, "a pad is a detuned pair or a trio");
    // The pads are most of the music's cost, so this loop steps its three phases by hand.
    double phase[Voices];
    for (double& ph : phase) {
        ph = rng.uniform();  // free-running phases, as an ensemble would have
    }
    // A pair spreads symmetrically around the pitch; a trio adds the pitch itself.
    double step[Voices];
    step[0] = hz * dsp::exp2Approx(detuneCents / 1200.0) * dsp::kSecondsPerSample;
    step[1] = hz * dsp::exp2Approx(-detuneCents / 1200.0) * dsp::kSecondsPerSample;
    if constexpr (Voices == 3) {
        step[2] = hz * dsp::kSecondsPerSample;
    }
    constexpr float kMix = 1.0f / Voices;
    dsp::Svf lp;
    lp.set(std::min(cutoff, hz * 6.0), 0.8);
    dsp::Phase vib;
    dsp::Envelope amp(env, gate);
    double wobble = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        // The slow vibrato is re-read every 16 samples (0.7 ms), far finer than it moves.
        if (vibratoHz > 0.0 && (i & 15u) == 0) {
            wobble = dsp::exp2Small(0.0008 * dsp::sinCycles(vib.value));
        }
        vib.step(vibratoHz);
        float s = 0.0f;
        for (int k = 0; k < Voices; ++k) {
            const double dt = step[k] * wobble;
            s += dsp::sawWave(phase[k], dt);
            phase[k] += dt;
            if (phase[k] >= 1.0) {
                phase[k] -= 1.0;
            }
        }
        out[i] = lp.process(s * kMix).low * amp.next() * vel;
    }
}

void softPad(float* out, std::size_t n, std::size_t gate, double hz, float vel, Rng& rng) {
    sawPad<2>(out, n, gate, hz, vel, rng, dsp::Adsr{0.5f, 0.6f, 0.75f, 0.9f}, 1400.0, 7.0, 0.0);
}

void strings(float* out, std::size_t n, std::size_t gate, double hz, float vel, Rng& rng) {
    sawPad<3>(out, n, gate, hz, vel, rng, dsp::Adsr{0.9f, 0.5f, 0.85f, 1.1f}, 2200.0, 9.0, 5.0);
}

void darkChoir(float* out, std::size_t n, std::size_t gate, double hz, float vel, Rng& rng) {
    sawPad<2>(out, n, gate, hz, vel, rng, dsp::Adsr{0.3f, 0.4f, 0.8f, 0.6f}, 900.0, 12.0, 4.0);
}

// A horn-like lead: one saw, darkened, vibrato that sets in after the attack.
void horn(float* out, std::size_t n, std::size_t gate, double hz, float vel, Rng&) {
    const dsp::Adsr env{0.12f, 0.2f, 0.8f, 0.3f};
    dsp::Phase p;
    dsp::Phase vib;
    dsp::Svf lp;
    lp.set(std::min(hz * 3.0, 2400.0), 0.9);
    dsp::Envelope amp(env, gate);
    double f = hz;
    for (std::size_t i = 0; i < n; ++i) {
        // Vibrato re-read every 16 samples (0.7 ms): far finer than a 5 Hz wobble moves.
        if ((i & 15u) == 0) {
            const double t = secondsOf(i);
            const double depth = t < 0.3 ? 0.0 : std::min(1.0, (t - 0.3) / 0.3) * 14.0;  // cents
            f = hz * dsp::exp2Small(depth / 1200.0 * dsp::sinCycles(vib.value));
        }
        vib.step(5.0);
        out[i] =
            lp.process(dsp::sawWave(p.step(f), f * dsp::kSecondsPerSample)).low * amp.next() * vel;
    }
}

// The chiptune lead of the run: a 25% pulse with a delayed vibrato.
void squareLead(float* out, std::size_t n, std::size_t gate, double hz, float vel, Rng&) {
    const dsp::Adsr env{0.004f, 0.08f, 0.65f, 0.07f};
    dsp::Phase p;
    dsp::Phase vib;
    dsp::Svf lp;
    lp.set(3800.0, 0.7);
    dsp::Envelope amp(env, gate);
    double f = hz;
    for (std::size_t i = 0; i < n; ++i) {
        if ((i & 15u) == 0) {
            const double depth =
                secondsOf(i) < 0.18 ? 0.0 : 18.0;  // cents, once the note has spoken
            f = hz * dsp::exp2Small(depth / 1200.0 * dsp::sinCycles(vib.value));
        }
        vib.step(6.0);
        out[i] = lp.process(dsp::pulseWave(p.step(f), f * dsp::kSecondsPerSample, 0.25)).low *
                 amp.next() * vel;
    }
}

void triangleArp(float* out, std::size_t n, std::size_t, double hz, float vel, Rng&) {
    dsp::Phase p;
    float e = vel;
    const float d = dsp::decayPerSample(0.12);
    for (std::size_t i = 0; i < n && e > kSilentLevel; ++i) {
        out[i] = dsp::triangleWave(p.step(hz)) * e;
        e *= d;
    }
}

// The run's bass: a square whose filter snaps shut after each attack.
void pulseBass(float* out, std::size_t n, std::size_t gate, double hz, float vel, Rng&) {
    const dsp::Adsr env{0.003f, 0.1f, 0.7f, 0.05f};
    dsp::Phase p;
    dsp::Svf lp;
    dsp::Envelope amp(env, gate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = secondsOf(i);
        if ((i & 15u) == 0) {
            lp.set(350.0 + 1800.0 * dsp::expApprox(-t / 0.07), 1.2);
        }
        out[i] = lp.process(dsp::pulseWave(p.step(hz), hz * dsp::kSecondsPerSample, 0.5)).low *
                 amp.next() * vel;
    }
}

void sineBass(float* out, std::size_t n, std::size_t gate, double hz, float vel, Rng&) {
    const dsp::Adsr env{0.03f, 0.3f, 0.8f, 0.25f};
    dsp::Phase p;
    dsp::Envelope amp(env, gate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = p.step(hz);
        out[i] = (dsp::sinCycles(t) + 0.2f * dsp::sinCycles(2.0 * t)) * amp.next() * vel;
    }
}

constexpr double kCyclesPerRadian = 1.0 / (2.0 * dsp::kPi);

// The underwater electric bell: two-operator FM, the brightness fading faster than the tone.
void fmBell(float* out, std::size_t n, std::size_t, double hz, float vel, Rng&) {
    dsp::Phase carrier;
    dsp::Phase modulator;
    float amp = vel;
    const float ampDecay = dsp::decayPerSample(1.1);
    const float indexDecay = dsp::decayPerSample(0.35);
    float index = 2.2f;
    for (std::size_t i = 0; i < n && amp > kSilentLevel; ++i) {
        const float m = dsp::sinCycles(modulator.step(hz * 2.0)) * (index + 0.25f);
        const double c = carrier.step(hz);
        out[i] = dsp::sinCycles(c + static_cast<double>(m) * kCyclesPerRadian) * amp;
        amp *= ampDecay;
        index *= indexDecay;
    }
}

// A watery pad: a sine and a soft triangle an octave up, drifting against each other.
void wobblePad(float* out, std::size_t n, std::size_t gate, double hz, float vel, Rng& rng) {
    const dsp::Adsr env{0.8f, 0.5f, 0.85f, 1.2f};
    dsp::Phase a;
    dsp::Phase b;
    dsp::Phase lfo;
    lfo.value = rng.uniform();
    dsp::Envelope amp(env, gate);
    double drift = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        if ((i & 15u) == 0) {
            drift = dsp::exp2Small(0.004 * dsp::sinCycles(lfo.value));  // ±5 cents, slowly
        }
        lfo.step(0.7);
        const float s =
            dsp::sinCycles(a.step(hz)) + 0.3f * dsp::triangleWave(b.step(2.0 * hz * drift));
        out[i] = s * amp.next() * vel;
    }
}

void bubble(float* out, std::size_t n, std::size_t, double hz, float vel, Rng&) {
    dsp::Phase p;
    float e = vel;
    const float d = dsp::decayPerSample(0.03);
    const double rise = dsp::exp2Approx(1.0 / dsp::samplesFor(0.06));  // an octave in 60 ms
    double f = hz;
    for (std::size_t i = 0; i < n && e > kSilentLevel; ++i) {
        out[i] = dsp::sinCycles(p.step(f)) * e;
        e *= d;
        f *= rise;
    }
}

// Brass stab of the death theme: two saws, a filter that opens and falls, driven into clipping.
void brass(float* out, std::size_t n, std::size_t gate, double hz, float vel, Rng&) {
    const dsp::Adsr env{0.02f, 0.15f, 0.6f, 0.15f};
    dsp::Phase p1;
    dsp::Phase p2;
    dsp::Svf lp;
    const double detune = dsp::exp2Approx(10.0 / 1200.0);
    dsp::Envelope amp(env, gate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = secondsOf(i);
        if ((i & 15u) == 0) {
            lp.set(hz * (1.5 + 6.0 * dsp::expApprox(-t / 0.12)), 1.0);
        }
        const float s = dsp::sawWave(p1.step(hz), hz * dsp::kSecondsPerSample) +
                        dsp::sawWave(p2.step(hz * detune), hz * detune * dsp::kSecondsPerSample);
        out[i] = dsp::softClip(lp.process(s).low * 1.5f) * amp.next() * vel;
    }
}

void distBass(float* out, std::size_t n, std::size_t gate, double hz, float vel, Rng&) {
    const dsp::Adsr env{0.004f, 0.1f, 0.8f, 0.05f};
    dsp::Phase p;
    dsp::Phase sub;
    dsp::Svf lp;
    lp.set(700.0, 0.9);
    dsp::Envelope amp(env, gate);
    for (std::size_t i = 0; i < n; ++i) {
        const float s =
            dsp::sawWave(p.step(hz), hz * dsp::kSecondsPerSample) +
            0.6f * dsp::pulseWave(sub.step(hz * 0.5), hz * 0.5 * dsp::kSecondsPerSample, 0.5);
        out[i] = lp.process(dsp::softClip(s * 2.5f)).low * amp.next() * vel;
    }
}

// ---- Drums: `hz` is the drum's tuning --------------------------------------------------------

void kick(float* out, std::size_t n, std::size_t, double hz, float vel, Rng&) {
    dsp::Phase p;
    float e = vel;
    const float d = dsp::decayPerSample(0.16);
    double sweep = 2.4;  // the beater's thump: the pitch starts 3.4 times higher and falls fast
    const double sweepDecay = dsp::decayPerSample(0.025);
    for (std::size_t i = 0; i < n && e > kSilentLevel; ++i) {
        out[i] = dsp::sinCycles(p.step(hz * (1.0 + sweep))) * e;
        e *= d;
        sweep *= sweepDecay;
    }
}

void noiseHit(float* out, std::size_t n, float vel, Rng& rng, dsp::NoiseFilter filter, double hz,
              double q, double tau) {
    dsp::Svf f;
    f.set(hz, q);
    float e = vel;
    const float d = dsp::decayPerSample(tau);
    for (std::size_t i = 0; i < n && e > kSilentLevel; ++i) {
        const dsp::Svf::Out o = f.process(rng.bipolar());
        const float v = filter == dsp::NoiseFilter::Low    ? o.low
                        : filter == dsp::NoiseFilter::Band ? o.band
                                                           : o.high;
        out[i] += v * e;
        e *= d;
    }
}

void snare(float* out, std::size_t n, std::size_t, double hz, float vel, Rng& rng) {
    dsp::Phase p;
    float e = vel * 0.6f;
    const float d = dsp::decayPerSample(0.05);
    for (std::size_t i = 0; i < n && e > kSilentLevel; ++i) {
        out[i] = dsp::sinCycles(p.step(hz)) * e;
        e *= d;
    }
    noiseHit(out, n, vel, rng, dsp::NoiseFilter::Band, 1900.0, 0.6, 0.11);
}

void hat(float* out, std::size_t n, std::size_t, double, float vel, Rng& rng) {
    noiseHit(out, n, vel, rng, dsp::NoiseFilter::High, 7000.0, 0.7, 0.028);
}

void shaker(float* out, std::size_t n, std::size_t, double, float vel, Rng& rng) {
    noiseHit(out, n, vel, rng, dsp::NoiseFilter::Band, 5200.0, 1.2, 0.04);
    // A shaker swells in over a few milliseconds rather than clicking.
    const std::size_t rise = std::min(n, dsp::samplesFor(0.008));
    for (std::size_t i = 0; i < rise; ++i) {
        out[i] *= static_cast<float>(i) / static_cast<float>(rise);
    }
}

void taiko(float* out, std::size_t n, std::size_t, double hz, float vel, Rng& rng) {
    dsp::Phase p;
    float e = vel;
    const float d = dsp::decayPerSample(0.3);
    double sweep = 0.6;
    const double sweepDecay = dsp::decayPerSample(0.04);
    for (std::size_t i = 0; i < n && e > kSilentLevel; ++i) {
        out[i] = dsp::sinCycles(p.step(hz * (1.0 + sweep))) * e;
        e *= d;
        sweep *= sweepDecay;
    }
    noiseHit(out, n, vel * 0.5f, rng, dsp::NoiseFilter::Low, 700.0, 0.7, 0.04);
}

void timpani(float* out, std::size_t n, std::size_t, double hz, float vel, Rng& rng) {
    dsp::Phase p1;
    dsp::Phase p2;
    dsp::Phase p3;
    float e = vel;
    const float d = dsp::decayPerSample(0.8);
    double sweep = 0.02;  // the head settles, 2% flat of its strike pitch
    const double sweepDecay = dsp::decayPerSample(0.1);
    for (std::size_t i = 0; i < n && e > kSilentLevel; ++i) {
        const double f = hz * (1.0 + sweep);
        sweep *= sweepDecay;
        out[i] = (dsp::sinCycles(p1.step(f)) + 0.5f * dsp::sinCycles(p2.step(f * 1.5)) +
                  0.25f * dsp::sinCycles(p3.step(f * 1.99))) *
                 e;
        e *= d;
    }
    noiseHit(out, n, vel * 0.3f, rng, dsp::NoiseFilter::Low, 400.0, 0.7, 0.03);
}

// Every voice and its tail in seconds.
constexpr Instrument kMarimba{marimba, 1.2};
constexpr Instrument kKalimba{kalimba, 1.2};
constexpr Instrument kHarp{harp, 1.8};
constexpr Instrument kSoftPad{softPad, 1.0};
constexpr Instrument kStrings{strings, 1.2};
constexpr Instrument kDarkChoir{darkChoir, 0.7};
constexpr Instrument kHorn{horn, 0.35};
constexpr Instrument kSquareLead{squareLead, 0.1};
constexpr Instrument kTriangleArp{triangleArp, 0.4};
constexpr Instrument kPulseBass{pulseBass, 0.06};
constexpr Instrument kSineBass{sineBass, 0.3};
constexpr Instrument kFmBell{fmBell, 2.5};
constexpr Instrument kFmBellShort{fmBell, 1.4};  // the accompaniment: rings less, costs less
constexpr Instrument kWobblePad{wobblePad, 1.3};
constexpr Instrument kBubble{bubble, 0.12};
constexpr Instrument kBrass{brass, 0.2};
constexpr Instrument kDistBass{distBass, 0.06};
constexpr Instrument kKick{kick, 0.5};
constexpr Instrument kSnare{snare, 0.35};
constexpr Instrument kHat{hat, 0.15};
constexpr Instrument kShaker{shaker, 0.2};
constexpr Instrument kTaiko{taiko, 1.0};
constexpr Instrument kTimpani{timpani, 1.8};

// ---- Sequencer -----------------------------------------------------------------------------

struct Track {
    Instrument instrument;
    std::vector<Note> notes;
    float gain;
};

// Attack ramp given to every note, so no note starts on a step (and a note at the very top of
// the loop starts from zero, keeping the loop seam smooth).
constexpr double kNoteRampSeconds = 0.0015;

// Master level of every theme. The music source plays at 0.5 to 0.7 volume; the themes are
// mastered to the same peak so the fades between them keep the level.
constexpr float kThemePeak = 0.85f;

// A rendered note, kept so a repeated note (a drum hit, a bass figure, an arpeggio tone) is
// computed once per theme. Identical notes then share their noise, as a sampled kit would.
struct NoteKey {
    RenderFn render;
    int midi;
    std::size_t gate;
    std::size_t length;
    float velocity;
    bool operator<(const NoteKey& o) const {
        if (render != o.render) {
            return std::less<RenderFn>()(render, o.render);
        }
        return std::tie(midi, gate, length, velocity) <
               std::tie(o.midi, o.gate, o.length, o.velocity);
    }
};

Buffer renderLoop(const std::vector<Track>& tracks, double bpm, double beats, std::uint64_t seed) {
    const double samplesPerBeat = 60.0 / bpm * dsp::kSampleRate;
    const auto loopLen = static_cast<std::size_t>(beats * samplesPerBeat + 0.5);
    Buffer mix(loopLen, 0.0f);
    std::map<NoteKey, Buffer> rendered;
    Rng rng(seed);
    const std::size_t ramp = dsp::samplesFor(kNoteRampSeconds);
    for (const Track& track : tracks) {
        const std::size_t tail = dsp::samplesFor(track.instrument.tailSeconds);
        for (const Note& note : track.notes) {
            const auto start = static_cast<std::size_t>(note.beat * samplesPerBeat + 0.5);
            const auto gate = static_cast<std::size_t>(note.beats * samplesPerBeat + 0.5);
            const std::size_t n = std::min(gate + tail, loopLen);  // never longer than the loop
            const NoteKey key{track.instrument.render, note.midi, std::min(gate, n), n,
                              note.velocity};
            auto found = rendered.find(key);
            if (found == rendered.end()) {
                Buffer voice(n, 0.0f);
                track.instrument.render(voice.data(), n, key.gate, dsp::midiToHz(note.midi),
                                        note.velocity, rng);
                for (std::size_t i = 0; i < std::min(ramp, n); ++i) {
                    voice[i] *= static_cast<float>(i) / static_cast<float>(ramp);
                }
                // Voices that fell silent early leave zeros; there is no need to add those.
                std::size_t used = n;
                while (used > 0 && voice[used - 1] == 0.0f) {
                    --used;
                }
                voice.resize(used);
                found = rendered.emplace(key, std::move(voice)).first;
            }
            dsp::addWrapped(mix, start, found->second.data(), found->second.size(), track.gain);
        }
    }
    // Master: a touch of saturation on the peaks, then the common level.
    dsp::normalizePeak(mix, 1.2f);
    for (float& v : mix) {
        v = dsp::softClip(v);
    }
    dsp::normalizePeak(mix, kThemePeak);
    return mix;
}

// Repeats a text `times` times (drum bars, repeated figures).
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
        out += ' ';
    }
    return out;
}

// Arpeggiates the chords of `chords` (notes that start together form a chord) in steps of
// `stepBeats`, walking the chord's notes, sorted low to high, in the order of `order`,
// transposed by `shift` semitones.
std::vector<Note> arpeggio(const std::vector<Note>& chords, double stepBeats,
                           const std::vector<int>& order, int shift, float velocity) {
    std::vector<Note> out;
    std::size_t i = 0;
    while (i < chords.size()) {
        std::size_t j = i;
        std::vector<int> tones;
        while (j < chords.size() && chords[j].beat == chords[i].beat) {
            tones.push_back(chords[j].midi);
            ++j;
        }
        std::sort(tones.begin(), tones.end());
        const int steps = static_cast<int>(chords[i].beats / stepBeats + 0.5);
        for (int s = 0; s < steps; ++s) {
            const int pick = order[static_cast<std::size_t>(s) % order.size()];
            // Indices past the top of the chord climb into the next octave.
            const int count = static_cast<int>(tones.size());
            const int midi =
                tones[static_cast<std::size_t>(pick % count)] + 12 * (pick / count) + shift;
            out.push_back(Note{chords[i].beat + s * stepBeats, stepBeats, midi, velocity});
        }
        i = j;
    }
    return out;
}

std::vector<Note> concat(std::vector<Note> a, const std::vector<Note>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- The themes ------------------------------------------------------------------------------

// Theme 0, menu: a sunny morning on the pond.
Buffer menuTheme() {
    constexpr double kBpm = 104.0;
    constexpr double kBeats = 32.0;  // 8 bars, 18.5 s
    const auto chords = music::parseNotes(
        "G3+B3+D4:4 | G3+B3+E4:4 | G3+C4+E4:4 | F#3+A3+D4:4 | G3+B3+D4:4 | G3+B3+E4:4 |"
        " A3+C4+E4:2 F#3+A3+D4:2 | G3+B3+D4:4");
    std::vector<Track> t;
    t.push_back({kMarimba,
                 music::parseNotes(
                     "B4:1 D5:1 G5:1.5 F#5:.5 | E5:1 D5:1 B4:2 | C5:1 E5:1 G5:1 E5:1 |"
                     " F#5:1.5 E5:.5 D5:2 | B4:.5 C5:.5 D5:1 G5:1 B5:1 | A5:1 G5:.5 E5:.5 D5:2 |"
                     " C5:1 E5:1 D5:1 F#5:1 | G5:3 r:1"),
                 0.55f});
    t.push_back({kKalimba, arpeggio(chords, 0.5, {0, 2, 1, 2, 3, 2, 1, 2}, 12, 0.45f), 0.35f});
    t.push_back({kSoftPad, chords, 0.18f});
    t.push_back(
        {kSineBass,
         music::parseNotes("G2:2 D3:2 | E2:2 B2:2 | C3:2 G2:2 | D3:2 A2:2 | G2:2 D3:2 | E2:2 B2:2 |"
                           " A2:2 D3:2 | G2:4"),
         0.45f});
    t.push_back({kShaker, music::parseSteps(repeat("x.o.x.o.x.o.x.o.", 8), 0.25, 60), 0.12f});
    t.push_back({kKick, music::parseSteps(repeat("o.......o.......", 8), 0.25, 31), 0.3f});
    return renderLoop(t, kBpm, kBeats, 0x7E0u);
}

// Theme 1, intro cinematic: wide strings, a lone horn, a harp and timpani. Something is
// waiting in the river.
Buffer introTheme() {
    constexpr double kBpm = 70.0;
    constexpr double kBeats = 16.0;  // 4 bars, 13.7 s
    const auto chords =
        music::parseNotes("D3+F3+A3+D4:4 | D3+F3+Bb3+D4:4 | D3+G3+Bb3+D4:4 | C#3+E3+A3+C#4:4");
    std::vector<Track> t;
    t.push_back({kStrings, chords, 0.3f});
    t.push_back({kStrings, music::parseNotes("D2:4 | Bb1:4 | G1:4 | A1:4"), 0.35f});
    t.push_back(
        {kHorn,
         music::parseNotes("A4:3 G4:.5 F4:.5 | F4:3 G4:1 | Bb4:2 A4:1 G4:1 | A4:2 G4:1 E4:1"),
         0.42f});
    t.push_back(
        {kHarp, arpeggio(chords, 1.0 / 3.0, {0, 1, 2, 3, 4, 3, 2, 1, 2, 3, 5, 3}, 12, 0.5f), 0.3f});
    t.push_back({kTimpani,
                 concat(music::parseSteps(repeat("x...............", 3), 0.25, 38),
                        music::parseSteps("x.......o.o.oooo", 0.25, 33, 12.0)),
                 0.5f});
    return renderLoop(t, kBpm, kBeats, 0x7E1u);
}

// Theme 2, the run: quick, bright and bouncy.
Buffer runTheme() {
    constexpr double kBpm = 144.0;
    constexpr double kBeats = 32.0;  // 8 bars, 13.3 s
    const auto chords =
        music::parseNotes("A2:4 | F#2:4 | D2:4 | E2:4 | A2:4 | F#2:4 | D2:2 E2:2 | A2:4");
    const auto triads = music::parseNotes(
        "A4+C#5+E5:4 | F#4+A4+C#5:4 | F#4+A4+D5:4 | E4+G#4+B4:4 | A4+C#5+E5:4 | F#4+A4+C#5:4 |"
        " F#4+A4+D5:2 E4+G#4+B4:2 | A4+C#5+E5:4");
    std::vector<Track> t;
    t.push_back(
        {kSquareLead,
         music::parseNotes(
             "A4:.5 C#5:.5 E5:.5 A5:.5 G#5:.5 E5:.5 C#5:1 | F#5:.5 E5:.5 C#5:.5 A4:.5 C#5:1 E5:1 |"
             " F#5:.75 E5:.75 D5:.5 A4:1 D5:1 | E5:.5 F#5:.5 G#5:.5 B5:.5 G#5:2 |"
             " A5:.5 E5:.5 C#5:.5 E5:.5 A5:1 B5:1 | C#6:.5 B5:.5 A5:.5 F#5:.5 A5:2 |"
             " F#5:.5 A5:.5 D5:1 E5:.5 G#5:.5 B5:1 | A5:2 E5:1 C#5:1"),
         0.32f});
    t.push_back({kPulseBass, arpeggio(chords, 0.5, {0, 1}, 0, 1.0f), 0.4f});
    t.push_back({kTriangleArp, arpeggio(triads, 0.5, {0, 1, 2, 1}, 12, 0.8f), 0.18f});
    t.push_back({kKick, music::parseSteps(repeat("x...x...x...x...", 8), 0.25, 33), 0.6f});
    t.push_back({kSnare,
                 concat(music::parseSteps(repeat("....x.......x...", 7), 0.25, 55),
                        music::parseSteps("....x...x.x.xxox", 0.25, 55, 28.0)),
                 0.35f});
    t.push_back({kHat, music::parseSteps(repeat("o.x.o.x.o.x.o.x.", 8), 0.25, 60), 0.16f});
    return renderLoop(t, kBpm, kBeats, 0x7E2u);
}

// Theme 3, underwater: slow, floating, Lydian; bells and bubbles, no drums.
Buffer underwaterTheme() {
    constexpr double kBpm = 76.0;
    constexpr double kBeats = 16.0;  // 4 bars, 12.6 s
    const auto chords =
        music::parseNotes("Eb3+Bb3+D4+G4:4 | Eb3+A3+C4+F4:4 | G3+Bb3+D4+F4:4 | F3+A3+C4+F4:4");
    std::vector<Track> t;
    t.push_back({kWobblePad, chords, 0.2f});
    t.push_back({kSineBass, music::parseNotes("Eb2:4 | Eb2:4 | G2:4 | F2:4"), 0.45f});
    t.push_back({kFmBell,
                 music::parseNotes("G5:2 Bb5:1 A5:1 | C6:3 Bb5:1 | D6:2 Bb5:2 | A5:2 F5:2"), 0.3f});
    t.push_back({kFmBellShort, arpeggio(chords, 1.0, {0, 2, 1, 3}, 12, 0.5f), 0.14f});
    // Bubbles drift up at fixed places; drawn once from a fixed seed so every start-up has them.
    std::vector<Note> bubbles;
    Rng place(0xB0B8u);
    static constexpr int kLydianHigh[] = {87, 89, 91, 93, 94, 96, 98};  // Eb6 F6 G6 A6 Bb6 C7 D7
    for (int i = 0; i < 24; ++i) {
        const double beat = static_cast<double>(place.uniform()) * kBeats;
        bubbles.push_back(
            Note{beat, 0.1, kLydianHigh[place.next() % 7] - 12, 0.4f + 0.4f * place.uniform()});
    }
    t.push_back({kBubble, bubbles, 0.12f});
    return renderLoop(t, kBpm, kBeats, 0x7E3u);
}

// Theme 4, death and the crocodile's attack: a grinding ostinato, brass and taiko.
Buffer deathTheme() {
    constexpr double kBpm = 100.0;
    constexpr double kBeats = 16.0;  // 4 bars, 9.6 s
    const std::string barC = "C2:.5 C2:.5 C3:.5 C2:.5 Db2:.5 C2:.5 Bb1:.5 C2:.5 |";
    std::vector<Track> t;
    t.push_back(
        {kDistBass,
         music::parseNotes(barC + " Db2:.5 Db2:.5 Db3:.5 Db2:.5 C2:.5 Db2:.5 Ab1:.5 Db2:.5 |" +
                           barC + " G1:.5 G1:.5 G2:.5 G1:.5 Ab1:.5 G1:.5 B1:.5 D2:.5"),
         0.42f});
    t.push_back(
        {kBrass,
         music::parseNotes(
             "C4+Eb4+G4:.5 r:1 C4+Eb4+G4:.5 r:2 | Db4+F4+Ab4:.5 r:1 Db4+F4+Ab4:.5 r:2 |"
             " C4+Eb4+G4:.5 r:1 C4+Eb4+G4:.5 r:2 | B3+D4+G4:.5 r:1 B3+D4+G4:.5 r:.5 B3+D4+F4:1.5"),
         0.22f});
    t.push_back({kDarkChoir,
                 music::parseNotes("C3+G3+Eb4:4 | Db3+Ab3+F4:4 | C3+G3+Eb4:4 | B2+G3+D4:4"), 0.2f});
    t.push_back({kHorn, music::parseNotes("G4:4 | Ab4:4 | G4:2 Eb4:2 | D4:2 B3:2"), 0.2f});
    t.push_back({kTaiko,
                 concat(music::parseSteps(repeat("x.....x.x.......", 3), 0.25, 36),
                        music::parseSteps("x.x.x.x.xxxxxxxx", 0.25, 36, 12.0)),
                 0.55f});
    t.push_back({kTaiko, music::parseSteps(repeat("....x.......x.o.", 4), 0.25, 45), 0.35f});
    return renderLoop(t, kBpm, kBeats, 0x7E4u);
}

struct ThemeDef {
    const char* name;
    Buffer (*make)();
};

const ThemeDef kThemes[kThemeCount] = {
    {"theme_menu", menuTheme},   {"theme_intro", introTheme},
    {"theme_run", runTheme},     {"theme_underwater", underwaterTheme},
    {"theme_death", deathTheme},
};

}  // namespace

SoundData synthesizeTheme(int theme) {
    if (theme < 0 || theme >= kThemeCount) {
        LOG_WARN("no music theme %d", theme);
        return SoundData{};
    }
    SoundData s;
    s.name = kThemes[theme].name;
    s.sampleRate = dsp::kSampleRate;
    s.samples = kThemes[theme].make();
    s.loop = true;
    return s;
}

std::vector<SoundData> synthesizeThemes() {
    std::vector<SoundData> themes;
    themes.reserve(kThemeCount);
    for (int i = 0; i < kThemeCount; ++i) {
        themes.push_back(synthesizeTheme(i));
    }
    return themes;
}

}  // namespace lily::content
