// The game's sound effects: countdown, hops and landings, water, the frogs' croaks, the
// crocodiles, collectibles, the jetpack and the interface. Each sound is a few gestures from
// synth_dsp.h laid on a buffer; each has its own fixed seed so changing one never changes
// another.
#include "content/sound_synth.h"

#include <algorithm>  // Required for: std::min, std::max, std::clamp
#include <cmath>      // Required for: std::isnan
#include <cstdint>    // Required for: uint8_t, uint16_t, uint32_t, int16_t
#include <cstdio>     // Required for: std::snprintf
#include <fstream>    // Required for: std::ofstream

#include "content/synth_dsp.h"
#include "platform/log.h"

namespace lily::content {

using dsp::Buffer;
using dsp::Noise;
using dsp::NoiseFilter;
using dsp::Rng;
using dsp::Tone;
using dsp::Wave;

namespace {

// Short fades at both ends of every one-shot clip: long enough to hide a step at the edge
// (2 ms is below what the ear hears as a softened attack), short enough to keep a tick crisp.
constexpr double kEdgeFadeInSeconds = 0.0005;
constexpr double kEdgeFadeOutSeconds = 0.004;

SoundData makeSound(std::string name, Buffer samples, bool loop) {
    SoundData s;
    s.name = std::move(name);
    s.sampleRate = dsp::kSampleRate;
    s.samples = std::move(samples);
    s.loop = loop;
    return s;
}

// Finishes a one-shot clip: clean edges, then the clip's own peak level.
Buffer finishOneShot(Buffer buf, float peak) {
    dsp::fadeEdges(buf, kEdgeFadeInSeconds, kEdgeFadeOutSeconds);
    dsp::normalizePeak(buf, peak);
    return buf;
}

// ---- Voices: frogs and crocodiles ---------------------------------------------------------

// A croak or a crocodile's call is a buzzy glottal source, pulsed by a slower "rattle" (the
// frog's vocal sac and the crocodile's throat beat at tens of hertz), shaped by two formants.
struct Voice {
    double start = 0.0;
    double seconds = 0.2;
    double hz0 = 150.0;  // pitch at the start
    double hz1 = 150.0;  // pitch at the end (exponential glide)
    double rattleHz = 40.0;
    double rattleDepth = 0.8;  // 0 smooth, 1 fully pulsed
    double jitter = 0.0;       // random change of the rattle rate per beat, as a fraction
    double formant1 = 600.0;
    double formant2 = 1400.0;
    double q = 4.0;
    float amp = 1.0f;
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double attack = 0.012;
    double release = 0.04;
    float breath = 0.06f;  // share of noise in the source
};

void addVoice(Buffer& buf, const Voice& v, Rng& rng) {
    const std::size_t start = dsp::samplesFor(v.start);
    const std::size_t n = dsp::samplesFor(v.seconds);
    const double glide =
        n > 1 ? dsp::exp2Approx(dsp::log2Approx(v.hz1 / v.hz0) / static_cast<double>(n)) : 1.0;
    dsp::Svf f1;
    dsp::Svf f2;
    f1.set(v.formant1, v.q);
    f2.set(v.formant2, v.q);
    const float k = static_cast<float>(1.0 / v.q);  // makes the band-pass peak gain 1
    dsp::Phase pitch;
    dsp::Phase rattle;
    dsp::Phase vibrato;
    double rattleRate = v.rattleHz;
    double hz = v.hz0;
    for (std::size_t i = 0; i < n && start + i < buf.size(); ++i) {
        double f = hz;
        if (v.vibratoHz > 0.0) {
            f *=
                dsp::exp2Small(v.vibratoCents / 1200.0 * dsp::sinCycles(vibrato.step(v.vibratoHz)));
        }
        const double t = pitch.step(f);
        float src = dsp::sawWave(t, f * dsp::kSecondsPerSample) + v.breath * rng.bipolar();
        if (v.rattleHz > 0.0) {
            const double before = rattle.value;
            const float s = 0.5f + 0.5f * dsp::sinCycles(rattle.step(rattleRate));
            if (rattle.value < before && v.jitter > 0.0) {
                rattleRate = v.rattleHz * (1.0 + v.jitter * rng.bipolar());
            }
            src *= static_cast<float>(1.0 - v.rattleDepth) +
                   static_cast<float>(v.rattleDepth) * 2.0f * s * s;
        }
        const float out = (f1.process(src).band + 0.6f * f2.process(src).band) * k;
        const double time = static_cast<double>(i) * dsp::kSecondsPerSample;
        float env = 1.0f;
        if (time < v.attack) {
            env = static_cast<float>(time / v.attack);
        } else if (time > v.seconds - v.release) {
            env = static_cast<float>(std::max(0.0, (v.seconds - time) / v.release));
        }
        buf[start + i] += out * env * v.amp;
        hz *= glide;
    }
}

// A frog's croak; `variant` 0 is the main croak, 1 and 2 the same voice a little higher and
// lower, with its own breath.
Buffer croak(int frog, int variant) {
    const double pitch = variant == 1 ? 1.06 : variant == 2 ? 0.94 : 1.0;
    const double pace = variant == 1 ? 0.92 : variant == 2 ? 1.08 : 1.0;
    Rng rng(0xC40A0000u + static_cast<std::uint64_t>(frog) * 16u +
            static_cast<std::uint64_t>(variant));
    Buffer buf;
    switch (frog) {
        case kFrogDaz: {
            // Daz: the classic "rib-bit", two syllables, the second higher then falling.
            buf = dsp::silence(0.45 * pace);
            Voice a;
            a.seconds = 0.13 * pace;
            a.hz0 = 150.0 * pitch;
            a.hz1 = 135.0 * pitch;
            a.rattleHz = 45.0;
            a.formant1 = 620.0;
            a.formant2 = 1450.0;
            addVoice(buf, a, rng);
            Voice b = a;
            b.start = 0.18 * pace;
            b.seconds = 0.22 * pace;
            b.hz0 = 165.0 * pitch;
            b.hz1 = 118.0 * pitch;
            b.formant1 = 720.0;
            b.formant2 = 1650.0;
            addVoice(buf, b, rng);
            break;
        }
        case kFrogDavo: {
            // Davo: a big bullfrog "rrrum", slow rattle, low and round, with a short echo.
            buf = dsp::silence(0.9 * pace);
            Voice a;
            a.seconds = 0.55 * pace;
            a.hz0 = 92.0 * pitch;
            a.hz1 = 74.0 * pitch;
            a.rattleHz = 21.0;
            a.rattleDepth = 0.9;
            a.jitter = 0.08;
            a.formant1 = 330.0;
            a.formant2 = 900.0;
            a.q = 3.0;
            a.attack = 0.04;
            a.release = 0.12;
            addVoice(buf, a, rng);
            Voice b = a;
            b.start = 0.62 * pace;
            b.seconds = 0.24 * pace;
            b.hz0 = 80.0 * pitch;
            b.hz1 = 70.0 * pitch;
            b.amp = 0.6f;
            addVoice(buf, b, rng);
            break;
        }
        case kFrogRerir: {
            // Rerir: a little tree frog, a quick high "rip-rip-rip".
            buf = dsp::silence(0.4 * pace);
            for (int i = 0; i < 3; ++i) {
                Voice a;
                a.start = (0.0 + 0.11 * i) * pace;
                a.seconds = 0.075 * pace;
                a.hz0 = (330.0 - 8.0 * i) * pitch;
                a.hz1 = (295.0 - 8.0 * i) * pitch;
                a.rattleHz = 70.0;
                a.formant1 = 1500.0;
                a.formant2 = 3100.0;
                a.q = 5.0;
                a.attack = 0.006;
                a.release = 0.02;
                a.amp = i == 2 ? 0.8f : 1.0f;
                addVoice(buf, a, rng);
            }
            break;
        }
        default: {
            // O'Rerir: the elder, a warbling "ree-oo" with a wide slow trill, then a short "rik".
            buf = dsp::silence(0.6 * pace);
            Voice a;
            a.seconds = 0.32 * pace;
            a.hz0 = 205.0 * pitch;
            a.hz1 = 250.0 * pitch;
            a.rattleHz = 32.0;
            a.rattleDepth = 0.6;
            a.formant1 = 900.0;
            a.formant2 = 2250.0;
            a.vibratoHz = 9.0;
            a.vibratoCents = 90.0;
            a.attack = 0.03;
            a.release = 0.06;
            addVoice(buf, a, rng);
            Voice b;
            b.start = 0.38 * pace;
            b.seconds = 0.1 * pace;
            b.hz0 = 245.0 * pitch;
            b.hz1 = 195.0 * pitch;
            b.rattleHz = 55.0;
            b.formant1 = 1000.0;
            b.formant2 = 2500.0;
            b.amp = 0.9f;
            addVoice(buf, b, rng);
            break;
        }
    }
    return finishOneShot(std::move(buf), 0.9f);
}

const char* frogName(int frog) {
    switch (frog) {
        case kFrogDaz:
            return "daz";
        case kFrogDavo:
            return "davo";
        case kFrogRerir:
            return "rerir";
        default:
            return "orerir";
    }
}

// Vuraz, the chasing crocodile, in the intro: a long, swelling bellow with an uneven rattle.
Buffer vurazIntroCall() {
    Rng rng(0x7A0u);
    Buffer buf = dsp::silence(1.9);
    Voice v;
    v.seconds = 1.8;
    v.hz0 = 50.0;
    v.hz1 = 41.0;
    v.rattleHz = 14.0;
    v.rattleDepth = 0.85;
    v.jitter = 0.25;
    v.formant1 = 260.0;
    v.formant2 = 720.0;
    v.q = 2.5;
    v.attack = 0.35;
    v.release = 0.5;
    v.breath = 0.2f;
    addVoice(buf, v, rng);
    Tone sub;
    sub.seconds = 1.8;
    sub.hz0 = 50.0;
    sub.hz1 = 41.0;
    sub.amp = 0.35f;
    sub.attack = 0.4;
    sub.tau = 0.9;
    dsp::addTone(buf, sub);
    Noise hiss;
    hiss.start = 0.2;
    hiss.seconds = 1.5;
    hiss.amp = 0.15f;
    hiss.attack = 0.5;
    hiss.tau = 0.6;
    hiss.filter = NoiseFilter::Band;
    hiss.hz0 = 900.0;
    hiss.hz1 = 500.0;
    hiss.q = 1.0;
    dsp::addNoise(buf, hiss, rng);
    return finishOneShot(std::move(buf), 0.9f);
}

// Any other crocodile, and Vuraz's bite: the jaws clap shut, then a short growl.
Buffer crocCall() {
    Rng rng(0x16u);
    Buffer buf = dsp::silence(0.8);
    Noise snap;
    snap.seconds = 0.04;
    snap.amp = 1.0f;
    snap.attack = 0.0005;
    snap.tau = 0.008;
    snap.filter = NoiseFilter::High;
    snap.hz0 = 2500.0;
    snap.hz1 = 2500.0;
    dsp::addNoise(buf, snap, rng);
    Tone thud;
    thud.seconds = 0.2;
    thud.hz0 = 140.0;
    thud.hz1 = 50.0;
    thud.amp = 0.9f;
    thud.attack = 0.001;
    thud.tau = 0.05;
    dsp::addTone(buf, thud);
    Voice growl;
    growl.start = 0.08;
    growl.seconds = 0.6;
    growl.hz0 = 68.0;
    growl.hz1 = 55.0;
    growl.rattleHz = 18.0;
    growl.jitter = 0.2;
    growl.formant1 = 300.0;
    growl.formant2 = 800.0;
    growl.q = 2.5;
    growl.attack = 0.05;
    growl.release = 0.25;
    growl.breath = 0.25f;
    growl.amp = 0.8f;
    addVoice(buf, growl, rng);
    return finishOneShot(std::move(buf), 0.9f);
}

// A baby crocodile: "eek-eek", two squeaks that rise and fall.
Buffer babyCrocCall() {
    Rng rng(0x15u);
    Buffer buf = dsp::silence(0.45);
    for (int i = 0; i < 2; ++i) {
        Voice v;
        v.start = 0.19 * i;
        v.seconds = 0.15;
        v.hz0 = 560.0 + 40.0 * i;
        v.hz1 = 840.0 + 40.0 * i;
        v.rattleHz = 28.0;
        v.rattleDepth = 0.4;
        v.formant1 = 1700.0;
        v.formant2 = 3000.0;
        v.q = 3.0;
        v.attack = 0.01;
        v.release = 0.06;
        v.vibratoHz = 14.0;
        v.vibratoCents = 40.0;
        addVoice(buf, v, rng);
    }
    return finishOneShot(std::move(buf), 0.85f);
}

// Baby crocodile chirps: a single upward chirp, and a falling trill.
Buffer babyCrocChirp(bool rising) {
    Rng rng(rising ? 0x17u : 0x18u);
    Buffer buf = dsp::silence(rising ? 0.22 : 0.32);
    Voice v;
    v.seconds = rising ? 0.18 : 0.28;
    v.hz0 = rising ? 480.0 : 920.0;
    v.hz1 = rising ? 1020.0 : 600.0;
    v.rattleHz = rising ? 0.0 : 30.0;
    v.rattleDepth = 0.9;
    v.formant1 = 1500.0;
    v.formant2 = 2800.0;
    v.q = 2.5;
    v.attack = 0.008;
    v.release = 0.05;
    addVoice(buf, v, rng);
    return finishOneShot(std::move(buf), 0.85f);
}

// Crocodile grumble: a low, uneven purr, felt as much as heard.
Buffer crocGrumble() {
    Rng rng(0x19u);
    Buffer buf = dsp::silence(1.35);
    Voice v;
    v.seconds = 1.3;
    v.hz0 = 44.0;
    v.hz1 = 38.0;
    v.rattleHz = 9.0;
    v.rattleDepth = 0.9;
    v.jitter = 0.35;
    v.formant1 = 220.0;
    v.formant2 = 520.0;
    v.q = 2.0;
    v.attack = 0.15;
    v.release = 0.35;
    v.breath = 0.15f;
    addVoice(buf, v, rng);
    Tone sub;
    sub.seconds = 1.3;
    sub.hz0 = 44.0;
    sub.hz1 = 38.0;
    sub.amp = 0.3f;
    sub.attack = 0.2;
    sub.tau = 0.8;
    dsp::addTone(buf, sub);
    return finishOneShot(std::move(buf), 0.85f);
}

// ---- Countdown and interface ----------------------------------------------------------------

// The countdown tick: a bright woodblock "tok".
Buffer countdownTick() {
    Buffer buf = dsp::silence(0.16);
    Tone body;
    body.seconds = 0.16;
    body.hz0 = 1320.0;
    body.hz1 = 1250.0;
    body.amp = 0.8f;
    body.attack = 0.0008;
    body.tau = 0.028;
    dsp::addTone(buf, body);
    Tone knock = body;
    knock.hz0 = 660.0;
    knock.hz1 = 640.0;
    knock.wave = Wave::Triangle;
    knock.amp = 0.5f;
    knock.tau = 0.045;
    dsp::addTone(buf, knock);
    Tone ring = body;
    ring.hz0 = ring.hz1 = 3520.0;
    ring.amp = 0.15f;
    ring.tau = 0.01;
    dsp::addTone(buf, ring);
    return finishOneShot(std::move(buf), 0.75f);
}

// "GO": a fast rising C major arpeggio that lands on a ringing chord, over a whoosh.
Buffer goSound() {
    Rng rng(0x11u);
    Buffer buf = dsp::silence(0.9);
    const double notes[] = {72.0, 76.0, 79.0, 84.0};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.start = 0.045 * i;
        t.seconds = 0.9 - t.start;
        t.hz0 = t.hz1 = dsp::midiToHz(notes[i]);
        t.amp = 0.35f;
        t.attack = 0.003;
        t.tau = 0.3;
        t.wave = Wave::Square;
        dsp::addTone(buf, t);
        Tone s = t;
        s.hz0 = s.hz1 = t.hz0 * 2.0;
        s.wave = Wave::Sine;
        s.amp = 0.25f;
        dsp::addTone(buf, s);
    }
    Noise whoosh;
    whoosh.seconds = 0.45;
    whoosh.amp = 0.35f;
    whoosh.attack = 0.2;
    whoosh.tau = 0.12;
    whoosh.filter = NoiseFilter::Band;
    whoosh.hz0 = 700.0;
    whoosh.hz1 = 5500.0;
    whoosh.q = 1.2;
    dsp::addNoise(buf, whoosh, rng);
    return finishOneShot(std::move(buf), 0.85f);
}

// The lane taps: a soft water "dink" in three pitches, so rapid tapping does not drone.
Buffer tap(int which) {
    Buffer buf = dsp::silence(0.12);
    const double hz = which == 0 ? 880.0 : which == 1 ? 988.0 : 1109.0;  // A5, B5, C#6
    Tone t;
    t.seconds = 0.12;
    t.hz0 = hz;
    t.hz1 = hz * 0.72;
    t.amp = 0.8f;
    t.attack = 0.001;
    t.tau = 0.03;
    dsp::addTone(buf, t);
    Tone low = t;
    low.hz0 = hz * 0.5;
    low.hz1 = hz * 0.4;
    low.wave = Wave::Triangle;
    low.amp = 0.3f;
    low.tau = 0.02;
    dsp::addTone(buf, low);
    return finishOneShot(std::move(buf), 0.55f);
}

Buffer interfaceClick() {
    Buffer buf = dsp::silence(0.06);
    Tone t;
    t.seconds = 0.06;
    t.hz0 = 2000.0;
    t.hz1 = 1700.0;
    t.wave = Wave::Triangle;
    t.attack = 0.0005;
    t.tau = 0.012;
    dsp::addTone(buf, t);
    return finishOneShot(std::move(buf), 0.5f);
}

Buffer interfaceToggle() {
    Buffer buf = dsp::silence(0.14);
    for (int i = 0; i < 2; ++i) {
        Tone t;
        t.start = 0.055 * i;
        t.seconds = 0.08;
        t.hz0 = t.hz1 = i == 0 ? 1200.0 : 1600.0;
        t.wave = Wave::Triangle;
        t.attack = 0.001;
        t.tau = 0.02;
        dsp::addTone(buf, t);
    }
    return finishOneShot(std::move(buf), 0.5f);
}

// A purchase: the classic two-note coin, B5 then E6.
Buffer interfacePurchase() {
    Buffer buf = dsp::silence(0.45);
    Tone a;
    a.seconds = 0.08;
    a.hz0 = a.hz1 = dsp::midiToHz(83.0);
    a.wave = Wave::Square;
    a.amp = 0.4f;
    a.attack = 0.001;
    a.tau = 0.0;
    dsp::addTone(buf, a);
    Tone b = a;
    b.start = 0.08;
    b.seconds = 0.37;
    b.hz0 = b.hz1 = dsp::midiToHz(88.0);
    b.tau = 0.12;
    dsp::addTone(buf, b);
    return finishOneShot(std::move(buf), 0.55f);
}

// ---- Water --------------------------------------------------------------------------------

// Landing on a pad: a wet, soft "plap" with a little bubble.
Buffer landing() {
    Rng rng(0x01u);
    Buffer buf = dsp::silence(0.32);
    Tone thump;
    thump.seconds = 0.2;
    thump.hz0 = 190.0;
    thump.hz1 = 80.0;
    thump.amp = 0.9f;
    thump.attack = 0.001;
    thump.tau = 0.05;
    dsp::addTone(buf, thump);
    Noise slap;
    slap.seconds = 0.2;
    slap.amp = 0.7f;
    slap.attack = 0.001;
    slap.tau = 0.035;
    slap.hz0 = 2200.0;
    slap.hz1 = 600.0;
    dsp::addNoise(buf, slap, rng);
    dsp::addBubble(buf, 0.05, 520.0, 0.3f, rng);
    return finishOneShot(std::move(buf), 0.8f);
}

// Surfacing: a rush of bubbles rising faster and higher, then the frog breaks the surface.
Buffer surfacing() {
    Rng rng(0x02u);
    Buffer buf = dsp::silence(1.35);
    constexpr int kBubbles = 22;
    for (int i = 0; i < kBubbles; ++i) {
        const double x = static_cast<double>(i) / kBubbles;
        // Bubbles come closer together (x²) and higher as the frog nears the surface.
        const double at = 0.85 * (1.0 - (1.0 - x) * (1.0 - x)) + 0.02 * rng.uniform();
        dsp::addBubble(buf, at, 320.0 + 900.0 * x + 120.0 * rng.uniform(),
                       0.35f + 0.2f * rng.uniform(), rng);
    }
    Noise rush;
    rush.seconds = 0.9;
    rush.amp = 0.25f;
    rush.attack = 0.6;
    rush.tau = 0.0;
    rush.filter = NoiseFilter::Band;
    rush.hz0 = 400.0;
    rush.hz1 = 2600.0;
    rush.q = 0.9;
    dsp::addNoise(buf, rush, rng);
    Noise splash;
    splash.start = 0.85;
    splash.seconds = 0.5;
    splash.amp = 0.8f;
    splash.attack = 0.004;
    splash.tau = 0.1;
    splash.hz0 = 5500.0;
    splash.hz1 = 900.0;
    dsp::addNoise(buf, splash, rng);
    return finishOneShot(std::move(buf), 0.85f);
}

// The tongue flicks out ("thwip"), snaps the fly, and the frog gulps.
Buffer tongueCatch() {
    Rng rng(0x04u);
    Buffer buf = dsp::silence(0.36);
    Tone whip;
    whip.seconds = 0.06;
    whip.hz0 = 380.0;
    whip.hz1 = 2200.0;
    whip.amp = 0.6f;
    whip.attack = 0.004;
    whip.tau = 0.05;
    dsp::addTone(buf, whip);
    Noise snap;
    snap.start = 0.055;
    snap.seconds = 0.02;
    snap.amp = 0.5f;
    snap.attack = 0.0005;
    snap.tau = 0.005;
    snap.filter = NoiseFilter::High;
    snap.hz0 = snap.hz1 = 3000.0;
    dsp::addNoise(buf, snap, rng);
    Tone gulp;
    gulp.start = 0.11;
    gulp.seconds = 0.2;
    gulp.hz0 = 520.0;
    gulp.hz1 = 150.0;
    gulp.amp = 0.9f;
    gulp.attack = 0.006;
    gulp.tau = 0.06;
    gulp.wave = Wave::Triangle;
    dsp::addTone(buf, gulp);
    return finishOneShot(std::move(buf), 0.85f);
}

// Tutorial popup and fly-catch chime: a small "pop" followed by a two-note bell, E6 then B6.
Buffer popupChime() {
    Buffer buf = dsp::silence(0.65);
    Tone pop;
    pop.seconds = 0.04;
    pop.hz0 = 950.0;
    pop.hz1 = 300.0;
    pop.amp = 0.6f;
    pop.attack = 0.0008;
    pop.tau = 0.015;
    dsp::addTone(buf, pop);
    const double notes[] = {88.0, 95.0};  // E6, B6
    for (int i = 0; i < 2; ++i) {
        Tone bell;
        bell.start = 0.03 + 0.08 * i;
        bell.seconds = 0.6 - bell.start;
        bell.hz0 = bell.hz1 = dsp::midiToHz(notes[i]);
        bell.amp = 0.5f;
        bell.attack = 0.002;
        bell.tau = 0.14 + 0.06 * i;
        dsp::addTone(buf, bell);
        Tone partial = bell;
        partial.hz0 = partial.hz1 = bell.hz0 * 2.76;  // a bell's inharmonic overtone
        partial.amp = 0.12f;
        partial.tau = 0.05;
        dsp::addTone(buf, partial);
    }
    return finishOneShot(std::move(buf), 0.8f);
}

// A big splash: the frog falls into the river.
Buffer splashBig() {
    Rng rng(0x10u);
    Buffer buf = dsp::silence(1.05);
    Noise body;
    body.seconds = 0.9;
    body.amp = 1.0f;
    body.attack = 0.005;
    body.tau = 0.2;
    body.hz0 = 6500.0;
    body.hz1 = 700.0;
    dsp::addNoise(buf, body, rng);
    Tone thump;
    thump.seconds = 0.25;
    thump.hz0 = 130.0;
    thump.hz1 = 55.0;
    thump.amp = 0.7f;
    thump.attack = 0.002;
    thump.tau = 0.07;
    dsp::addTone(buf, thump);
    for (int i = 0; i < 10; ++i) {
        dsp::addBubble(buf, 0.15 + 0.07 * i + 0.03 * rng.uniform(), rng.range(600.0f, 1400.0f),
                       0.25f * (1.0f - 0.07f * static_cast<float>(i)), rng);
    }
    return finishOneShot(std::move(buf), 0.9f);
}

// A small plop: a fish jumping, a pad bobbing.
Buffer splashSmall() {
    Rng rng(0x14u);
    Buffer buf = dsp::silence(0.3);
    Noise n;
    n.seconds = 0.15;
    n.amp = 0.7f;
    n.attack = 0.001;
    n.tau = 0.035;
    n.filter = NoiseFilter::Band;
    n.hz0 = 1700.0;
    n.hz1 = 1100.0;
    n.q = 1.5;
    dsp::addNoise(buf, n, rng);
    Tone plop;
    plop.seconds = 0.12;
    plop.hz0 = 520.0;
    plop.hz1 = 240.0;
    plop.amp = 0.6f;
    plop.attack = 0.001;
    plop.tau = 0.04;
    dsp::addTone(buf, plop);
    dsp::addBubble(buf, 0.08, 760.0, 0.35f, rng);
    return finishOneShot(std::move(buf), 0.75f);
}

// The dive into a whirlpool: a deep "bloop" and bubbles sinking out of hearing.
Buffer dive() {
    Rng rng(0x12u);
    Buffer buf = dsp::silence(0.95);
    Tone bloop;
    bloop.seconds = 0.3;
    bloop.hz0 = 900.0;
    bloop.hz1 = 130.0;
    bloop.amp = 0.8f;
    bloop.attack = 0.003;
    bloop.tau = 0.14;
    dsp::addTone(buf, bloop);
    Noise splash;
    splash.seconds = 0.35;
    splash.amp = 0.6f;
    splash.attack = 0.003;
    splash.tau = 0.08;
    splash.filter = NoiseFilter::Band;
    splash.hz0 = 2400.0;
    splash.hz1 = 400.0;
    splash.q = 0.9;
    dsp::addNoise(buf, splash, rng);
    for (int i = 0; i < 9; ++i) {
        const double x = i / 9.0;
        dsp::addBubble(buf, 0.2 + 0.55 * x, 950.0 - 500.0 * x,
                       0.3f * (1.0f - 0.6f * static_cast<float>(x)), rng);
    }
    return finishOneShot(std::move(buf), 0.85f);
}

// Collecting a gem: a crystalline E major arpeggio with a shimmer.
Buffer gemCollect() {
    Rng rng(0x13u);
    Buffer buf = dsp::silence(0.75);
    const double notes[] = {83.0, 88.0, 92.0, 95.0, 100.0};  // B5 E6 G#6 B6 E7
    for (int i = 0; i < 5; ++i) {
        Tone t;
        t.start = 0.05 * i;
        t.seconds = 0.75 - t.start;
        t.hz0 = t.hz1 = dsp::midiToHz(notes[i]);
        t.amp = 0.4f;
        t.attack = 0.001;
        t.tau = 0.16;
        dsp::addTone(buf, t);
        Tone glass = t;
        glass.wave = Wave::Triangle;
        glass.hz0 = glass.hz1 = t.hz0 * 0.5;
        glass.amp = 0.15f;
        glass.tau = 0.08;
        dsp::addTone(buf, glass);
    }
    Noise shimmer;
    shimmer.start = 0.05;
    shimmer.seconds = 0.5;
    shimmer.amp = 0.12f;
    shimmer.attack = 0.05;
    shimmer.tau = 0.15;
    shimmer.filter = NoiseFilter::High;
    shimmer.hz0 = shimmer.hz1 = 7000.0;
    dsp::addNoise(buf, shimmer, rng);
    return finishOneShot(std::move(buf), 0.8f);
}

// ---- Jetpack --------------------------------------------------------------------------------

// Ignition: a thump, a rising roar and a few crackles. Also played when the flight ends.
Buffer jetpackStart() {
    Rng rng(0x23u);
    Buffer buf = dsp::silence(0.8);
    Tone thump;
    thump.seconds = 0.25;
    thump.hz0 = 95.0;
    thump.hz1 = 48.0;
    thump.amp = 0.9f;
    thump.attack = 0.001;
    thump.tau = 0.08;
    dsp::addTone(buf, thump);
    Noise roar;
    roar.seconds = 0.75;
    roar.amp = 0.8f;
    roar.attack = 0.03;
    roar.tau = 0.3;
    roar.filter = NoiseFilter::Band;
    roar.hz0 = 300.0;
    roar.hz1 = 3000.0;
    roar.q = 1.0;
    dsp::addNoise(buf, roar, rng);
    for (int i = 0; i < 8; ++i) {
        Noise crackle;
        crackle.start = 0.08 + 0.07 * i + 0.03 * rng.uniform();
        crackle.seconds = 0.012;
        crackle.amp = 0.45f;
        crackle.attack = 0.0005;
        crackle.tau = 0.003;
        crackle.filter = NoiseFilter::High;
        crackle.hz0 = crackle.hz1 = 4000.0;
        dsp::addNoise(buf, crackle, rng);
    }
    return finishOneShot(std::move(buf), 0.85f);
}

// The engine's loop length: 1.2 s holds exactly 90 cycles of the 75 Hz hum and 15 of the
// 12.5 Hz flutter, so those tones run across the seam unbroken; the noise is cross-faded.
constexpr double kJetpackLoopSeconds = 1.2;
constexpr double kJetpackHumHz = 75.0;
constexpr double kJetpackFlutterHz = 12.5;
constexpr double kLoopCrossfadeSeconds = 0.25;

// A steady bed of noise for a loop: a low-passed body and a band-passed top, rendered a
// cross-fade longer than the loop so the seam can be blended.
struct LowNoise {
    float amp;
    double hz;
};
struct BandNoise {
    float amp;
    double hz;
    double q;
};
Buffer noiseBed(double loopSeconds, LowNoise body, BandNoise top, Rng& rng) {
    Buffer render = dsp::silence(loopSeconds + kLoopCrossfadeSeconds);
    Noise low;
    low.seconds = loopSeconds + kLoopCrossfadeSeconds;
    low.amp = body.amp;
    low.tau = 0.0;
    low.hz0 = low.hz1 = body.hz;
    dsp::addNoise(render, low, rng);
    Noise band = low;
    band.amp = top.amp;
    band.filter = NoiseFilter::Band;
    band.hz0 = band.hz1 = top.hz;
    band.q = top.q;
    dsp::addNoise(render, band, rng);
    return render;
}

Buffer jetpackLoop() {
    Rng rng(0x24u);
    const std::size_t loopLen = dsp::samplesFor(kJetpackLoopSeconds);
    Buffer render = noiseBed(kJetpackLoopSeconds, {0.7f, 850.0}, {0.25f, 2600.0, 0.8}, rng);
    Buffer buf = dsp::crossfadeLoop(render, loopLen);
    dsp::Phase hum;
    dsp::Phase flutter;
    dsp::OnePole smooth;
    smooth.set(400.0);
    // Warm the smoothing filter up over one loop so its state at the start matches the end.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < loopLen; ++i) {
            const double t = hum.step(kJetpackHumHz);
            const float f = 0.75f + 0.25f * dsp::sinCycles(flutter.step(kJetpackFlutterHz));
            const float h = smooth.lowpass(dsp::sawWave(t, kJetpackHumHz * dsp::kSecondsPerSample));
            if (pass == 1) {
                buf[i] = buf[i] * f + 0.9f * h;
            }
        }
    }
    dsp::normalizePeak(buf, 0.6f);
    return buf;
}

// ---- Ambience -----------------------------------------------------------------------------

constexpr double kRiverLoopSeconds = 4.0;

Buffer riverAmbience() {
    Rng rng(0xA3B1u);
    const std::size_t loopLen = dsp::samplesFor(kRiverLoopSeconds);
    Buffer render = noiseBed(kRiverLoopSeconds, {0.8f, 450.0}, {0.2f, 1400.0, 0.6}, rng);
    for (int i = 0; i < 16; ++i) {
        // Gurgles kept out of the cross-fade region, so none is heard twice at the seam.
        dsp::addBubble(render, rng.range(0.3f, static_cast<float>(kRiverLoopSeconds) - 0.2f),
                       rng.range(260.0f, 700.0f), rng.range(0.1f, 0.25f), rng);
    }
    Buffer buf = dsp::crossfadeLoop(render, loopLen);
    dsp::normalizePeak(buf, 0.4f);
    return buf;
}

// ---- The clip table ---------------------------------------------------------------------

struct EffectDef {
    int slot;
    const char* name;
    Buffer (*make)();
    bool loop;
};

const EffectDef kEffects[kClipCount] = {
    {kClipCountdownTick, "countdown_tick", countdownTick, false},
    {kClipLanding, "landing", landing, false},
    {kClipSurfacing, "surfacing", surfacing, false},
    {kClipCroakDazDavo, "croak_daz_davo", [] { return croak(kFrogDaz, 0); }, false},
    {kClipTongueCatch, "tongue_catch", tongueCatch, false},
    {kClipCroakRerir, "croak_rerir", [] { return croak(kFrogRerir, 0); }, false},
    {kClipCroakORerir, "croak_orerir", [] { return croak(kFrogORerir, 0); }, false},
    {kClipVurazIntroCall, "vuraz_intro_call", vurazIntroCall, false},
    {kClipCroakDavo, "croak_davo", [] { return croak(kFrogDavo, 0); }, false},
    {kClipPopupChime, "popup_chime", popupChime, false},
    {kClipSplashBig, "splash_big", splashBig, false},
    {kClipGo, "go", goSound, false},
    {kClipDive, "dive", dive, false},
    {kClipGemCollect, "gem_collect", gemCollect, false},
    {kClipSplashSmall, "splash_small", splashSmall, false},
    {kClipBabyCrocCall, "baby_croc_call", babyCrocCall, false},
    {kClipCrocCall, "croc_call", crocCall, false},
    {kClipBabyCrocChirpA, "baby_croc_chirp_a", [] { return babyCrocChirp(true); }, false},
    {kClipBabyCrocChirpB, "baby_croc_chirp_b", [] { return babyCrocChirp(false); }, false},
    {kClipCrocGrumble, "croc_grumble", crocGrumble, false},
    {kClipTap1, "tap_1", [] { return tap(0); }, false},
    {kClipTap2, "tap_2", [] { return tap(1); }, false},
    {kClipTap3, "tap_3", [] { return tap(2); }, false},
    {kClipJetpackStart, "jetpack_start", jetpackStart, false},
    {kClipJetpackLoop, "jetpack_loop", jetpackLoop, true},
};

void putLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFFu));
    }
}

}  // namespace

SoundData synthesizeEffect(int slot) {
    if (slot < 0 || slot >= kClipCount) {
        LOG_WARN("no sound effect in clip slot %d", slot);
        return SoundData{};
    }
    const EffectDef& def = kEffects[slot];
    return makeSound(def.name, def.make(), def.loop);
}

std::vector<SoundData> synthesizeEffects() {
    std::vector<SoundData> clips;
    clips.reserve(kClipCount);
    for (int slot = 0; slot < kClipCount; ++slot) {
        clips.push_back(synthesizeEffect(slot));
    }
    return clips;
}

std::vector<SoundData> synthesizeCroaks(int frog) {
    const int voice = std::clamp(frog, 0, static_cast<int>(kFrogORerir));
    std::vector<SoundData> set;
    for (int variant = 0; variant < 3; ++variant) {
        char name[48];
        std::snprintf(name, sizeof name, "croak_%s_%d", frogName(voice), variant);
        set.push_back(makeSound(name, croak(voice, variant), false));
    }
    return set;
}

CrocSounds synthesizeCrocSounds() {
    CrocSounds s;
    s.introCall = synthesizeEffect(kClipVurazIntroCall);
    s.call = synthesizeEffect(kClipCrocCall);
    s.babyCalls.push_back(synthesizeEffect(kClipBabyCrocCall));
    s.babyCalls.push_back(synthesizeEffect(kClipBabyCrocChirpA));
    s.babyCalls.push_back(synthesizeEffect(kClipBabyCrocChirpB));
    s.grumble = synthesizeEffect(kClipCrocGrumble);
    return s;
}

CountdownSounds synthesizeCountdown() {
    return CountdownSounds{synthesizeEffect(kClipCountdownTick), synthesizeEffect(kClipGo)};
}

SoundData synthesizeGemCollect() {
    return synthesizeEffect(kClipGemCollect);
}

SoundData synthesizeRiverAmbience() {
    return makeSound("river_ambience", riverAmbience(), true);
}

std::vector<SoundData> synthesizeInterfaceSounds() {
    std::vector<SoundData> ui;
    ui.push_back(makeSound("ui_click", interfaceClick(), false));
    ui.push_back(makeSound("ui_toggle", interfaceToggle(), false));
    ui.push_back(makeSound("ui_purchase", interfacePurchase(), false));
    return ui;
}

bool writeWav(const SoundData& sound, const std::string& path) {
    if (sound.sampleRate <= 0) {
        LOG_ERROR("cannot write \"%s\": sample rate %d", path.c_str(), sound.sampleRate);
        return false;
    }
    const auto frames = static_cast<std::uint32_t>(sound.samples.size());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + 2 * sound.samples.size());
    const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    putLE(bytes, 36u + 2u * frames, 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLE(bytes, 16, 4);        // fmt chunk size
    putLE(bytes, 1, 2);         // PCM
    putLE(bytes, 1, 2);         // mono
    putLE(bytes, rate, 4);      // sample rate
    putLE(bytes, rate * 2, 4);  // bytes per second
    putLE(bytes, 2, 2);         // block align
    putLE(bytes, 16, 2);        // bits per sample
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    putLE(bytes, 2u * frames, 4);
    for (float v : sound.samples) {
        const float c = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        const auto q = static_cast<std::int16_t>(c * 32767.0f + (c >= 0.0f ? 0.5f : -0.5f));
        putLE(bytes, static_cast<std::uint16_t>(q), 2);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        LOG_ERROR("cannot open \"%s\" for writing", path.c_str());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        LOG_ERROR("writing \"%s\" failed", path.c_str());
        return false;
    }
    return true;
}

int writeAllSounds(const std::string& dir) {
    int written = 0;
    auto put = [&](const char* group, std::size_t index, const SoundData& s) {
        char file[160];
        std::snprintf(file, sizeof file, "/%s_%02zu_%s.wav", group, index, s.name.c_str());
        if (writeWav(s, dir + file)) {
            ++written;
        }
    };
    const std::vector<SoundData> clips = synthesizeEffects();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        put("clip", i, clips[i]);
    }
    for (int frog = 0; frog < kFrogCount; ++frog) {
        const std::vector<SoundData> croaks = synthesizeCroaks(frog);
        for (std::size_t i = 0; i < croaks.size(); ++i) {
            put("croak", static_cast<std::size_t>(frog) * 10 + i, croaks[i]);
        }
    }
    const std::vector<SoundData> ui = synthesizeInterfaceSounds();
    for (std::size_t i = 0; i < ui.size(); ++i) {
        put("ui", i, ui[i]);
    }
    put("ambience", 0, synthesizeRiverAmbience());
    const std::vector<SoundData> themes = synthesizeThemes();
    for (std::size_t i = 0; i < themes.size(); ++i) {
        put("theme", i, themes[i]);
    }
    return written;
}

}  // namespace lily::content
