/*
 * Tests synthesised game audio by measuring it instead of listening to it: level, DC offset,
 * length, loop seams, mean frequency and dominant pitch class. The SoundSynth fixture renders the
 * sounds once for the suite into shared static vectors, which its tests read by slot number, by
 * theme number or as one labelled list; where a second rendering is wanted, a test calls the
 * synthesis functions again. Further tests take the layers underneath on their own: maths
 * approximations, the random generator, loop folding, and the note and drum notation. The last
 * group writes WAV files and reads headers and samples back byte by byte.
 */
#include "content/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>   // Required for: std::sort, std::max
#include <cmath>       // Required for: std::sin, std::exp2, std::log2, std::acos, std::isfinite
#include <cstdint>     // Required for: uint64_t, uint32_t
#include <cstdlib>     // Required for: std::getenv
#include <cstring>     // Required for: std::memcpy
#include <filesystem>  // Required for: temp directories
#include <fstream>     // Required for: reading WAV files back
#include <iterator>    // Required for: std::size
#include <string>
#include <vector>

#include "content/music_synth.h"
#include "content/synth_dsp.h"
#include "support/temp_dir.h"

namespace lily::content {
namespace {

// The frequency helpers below take this rate for granted instead of reading it from the sound; the
// range test checks that the rendered sounds really carry it.
constexpr double kRate = dsp::kSampleRate;

// Folds name, rate, raw sample bytes and loop flag into one number, so a failed comparison prints
// two short values instead of whole sample arrays. Working on bytes makes it stricter than float
// comparison: 0.0 and -0.0 are equal as floats but hash differently.
std::uint64_t hashSound(const SoundData& s) {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h = (h ^ b[i]) * 1099511628211ULL;
        }
    };
    mix(s.name.data(), s.name.size());
    mix(&s.sampleRate, sizeof s.sampleRate);
    mix(s.samples.data(), s.samples.size() * sizeof(float));
    // Copied into a single byte of 0 or 1, so the hash does not depend on how the flag is stored.
    const unsigned char loop = s.loop ? 1 : 0;
    mix(&loop, 1);
    return h;
}

// The rate must not be zero. At 22050 Hz, 11025 samples come out as 0.5 seconds.
double seconds(const SoundData& s) {
    return static_cast<double>(s.samples.size()) / s.sampleRate;
}

// Largest absolute sample, 0 for an empty vector. A NaN compares false inside std::max and leaves
// the peak as it was, so a good peak does not prove that the samples are finite; that needs its
// own check.
float peakOf(const std::vector<float>& x) {
    float p = 0.0f;
    for (float v : x) {
        p = std::max(p, std::fabs(v));
    }
    return p;
}

// Accumulates in double because a theme sums hundreds of thousands of small squares, where a float
// total would lose precision.
double rmsOf(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) {
        sum += static_cast<double>(v) * v;
    }
    return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// The power-weighted mean frequency, from the ratio of the signal's difference energy to its
// energy: E[(x[n+1] − x[n])²] / E[x²] = 2 − 2cos ω for a tone of angular frequency ω.
double meanFrequencyHz(const std::vector<float>& x) {
    double e = 0.0;
    double d = 0.0;
    // Starts at 1 because each step needs a predecessor. Sample 0 therefore enters the differences
    // but not the energy, which hardly matters over a long sound.
    for (std::size_t i = 1; i < x.size(); ++i) {
        e += static_cast<double>(x[i]) * x[i];
        const double dx = static_cast<double>(x[i]) - x[i - 1];
        d += dx * dx;
    }
    // The ratio can pass 4 on very short input, because the energy leaves out sample 0: {1, -0.5}
    // gives 2.25 / 0.25 = 9. The cap keeps the argument of acos from falling below -1, which would
    // return NaN.
    const double r = std::min(4.0, d / e);
    // Solves the formula above for the angular frequency and converts it to Hz. A ratio of 2 gives
    // acos(0), a quarter turn per sample, hence kRate / 4; the cap of 4 gives half a turn, hence
    // kRate / 2.
    return std::acos(1.0 - r / 2.0) * kRate / (2.0 * dsp::kPi);
}

// Pitch class (0 = C) holding most energy over MIDI 36..95, by Goertzel filters on frames.
int dominantPitchClass(const std::vector<float>& x) {
    constexpr std::size_t kFrame = 4096;
    double chroma[12] = {};
    // Five whole octaves, so each pitch class collects the energy of exactly five notes and none
    // is favoured by the range.
    for (int midi = 36; midi < 96; ++midi) {
        const double hz = 440.0 * std::exp2((midi - 69) / 12.0);
        const double coeff = 2.0 * std::cos(2.0 * dsp::kPi * hz / kRate);
        // Frames do not overlap, and a tail shorter than kFrame is ignored. Input shorter than one
        // frame leaves all twelve sums at zero, and the function then returns 0, the same answer
        // as for C.
        for (std::size_t f = 0; f + kFrame <= x.size(); f += kFrame) {
            // The filter state starts afresh for each frame, so the energies of separate frames
            // add up without their phases having to agree.
            double s1 = 0.0;
            double s2 = 0.0;
            for (std::size_t i = 0; i < kFrame; ++i) {
                const double s0 = x[f + i] + coeff * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            // The squared magnitude of the filter's output, computed from its last two states
            // without complex numbers. MIDI 60 is C and 60 % 12 is 0, so the remainder is the
            // pitch class directly.
            chroma[midi % 12] += s1 * s1 + s2 * s2 - coeff * s1 * s2;
        }
    }
    // On a tie max_element returns the first maximum, so the lower pitch class wins.
    return static_cast<int>(std::max_element(chroma, chroma + 12) - chroma);
}

// Every sound the module makes, once, with a label for the failure messages.
struct Labeled {
    std::string label;
    SoundData sound;
};

class SoundSynth : public ::testing::Test {
  protected:
    // Runs once before the suite's first test, since rendering again for each test would repeat
    // the same work. The tests share these vectors and must only read them; a change made in one
    // would reach those that run after it.
    static void SetUpTestSuite() {
        all_ = new std::vector<Labeled>();
        effects_ = new std::vector<SoundData>(synthesizeEffects());
        themes_ = new std::vector<SoundData>(synthesizeThemes());
        // The list holds copies, while the vectors of effects and themes stay as they are, so
        // tests can still index them by slot or theme number.
        for (std::size_t i = 0; i < effects_->size(); ++i) {
            all_->push_back({"clip " + std::to_string(i), (*effects_)[i]});
        }
        for (std::size_t i = 0; i < themes_->size(); ++i) {
            all_->push_back({"theme " + std::to_string(i), (*themes_)[i]});
        }
        for (int frog = 0; frog < kFrogCount; ++frog) {
            for (const SoundData& s : synthesizeCroaks(frog)) {
                all_->push_back({"croak set of frog " + std::to_string(frog), s});
            }
        }
        for (const SoundData& s : synthesizeInterfaceSounds()) {
            all_->push_back({"interface", s});
        }
        all_->push_back({"ambience", synthesizeRiverAmbience()});
    }
    static void TearDownTestSuite() {
        delete all_;
        delete effects_;
        delete themes_;
    }
    // Owned by the suite: allocated in SetUpTestSuite, deleted in TearDownTestSuite, and not to be
    // used outside that span.
    static std::vector<Labeled>* all_;
    static std::vector<SoundData>* effects_;
    static std::vector<SoundData>* themes_;
};

std::vector<Labeled>* SoundSynth::all_ = nullptr;
std::vector<SoundData>* SoundSynth::effects_ = nullptr;
std::vector<SoundData>* SoundSynth::themes_ = nullptr;

TEST_F(SoundSynth, TwoRunsGiveIdenticalSamples) {
    const std::vector<SoundData> effects = synthesizeEffects();
    const std::vector<SoundData> themes = synthesizeThemes();
    // Sizes are asserted, not just expected, because the loops below index both vectors with the
    // same counter.
    ASSERT_EQ(effects.size(), effects_->size());
    ASSERT_EQ(themes.size(), themes_->size());
    for (std::size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(hashSound(effects[i]), hashSound((*effects_)[i])) << "clip " << i;
    }
    for (std::size_t i = 0; i < themes.size(); ++i) {
        EXPECT_EQ(hashSound(themes[i]), hashSound((*themes_)[i])) << "theme " << i;
    }
    for (int frog = 0; frog < kFrogCount; ++frog) {
        const auto a = synthesizeCroaks(frog);
        const auto b = synthesizeCroaks(frog);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(hashSound(a[i]), hashSound(b[i])) << "frog " << frog << " croak " << i;
        }
    }
    // Two fresh renderings in a row, so state carried over from one call to the next would show up
    // as a difference.
    EXPECT_EQ(hashSound(synthesizeRiverAmbience()), hashSound(synthesizeRiverAmbience()));
}

TEST_F(SoundSynth, EverySoundIsAudibleFiniteWithinRangeAndCentred) {
    for (const Labeled& l : *all_) {
        const SoundData& s = l.sound;
        SCOPED_TRACE(l.label + " \"" + s.name + "\"");
        EXPECT_FALSE(s.name.empty());
        EXPECT_EQ(s.sampleRate, dsp::kSampleRate);
        // An assertion, because the mean below divides by the sample count.
        ASSERT_FALSE(s.samples.empty());
        // Gathered into one flag so that a broken sound reports one failure instead of one for
        // each bad sample.
        bool finite = true;
        for (float v : s.samples) {
            finite = finite && std::isfinite(v);
        }
        EXPECT_TRUE(finite);
        const float peak = peakOf(s.samples);
        EXPECT_LE(peak, 1.0f);
        // The peak floor catches sounds that are too quiet, and the RMS floor below catches those
        // that are near silence apart from a single click.
        EXPECT_GE(peak, 0.3f);
        EXPECT_GE(rmsOf(s.samples), 0.01);
        // No DC offset: it wastes headroom and thumps when a source starts or stops.
        double mean = 0.0;
        for (float v : s.samples) {
            mean += v;
        }
        EXPECT_LE(std::fabs(mean / static_cast<double>(s.samples.size())), 0.01);
    }
}

// The slots the game addresses by number, with what each must be: the name says which sound
// landed in the slot, the lengths are what the sound needs to be heard as itself.
struct SlotCase {
    int slot;
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool loop;
};

// One row for each slot, with slot numbers running without a gap. The test below compares the
// table's length with the number of effects, so a new clip needs a new row here.
const SlotCase kSlotCases[] = {
    {0, "countdown_tick", 0.05, 0.4, false},
    {1, "landing", 0.1, 0.6, false},
    {2, "surfacing", 0.5, 2.0, false},
    {3, "croak_daz_davo", 0.2, 1.2, false},
    {4, "tongue_catch", 0.15, 0.6, false},
    {5, "croak_rerir", 0.2, 1.2, false},
    {6, "croak_orerir", 0.2, 1.2, false},
    {7, "vuraz_intro_call", 0.8, 3.0, false},
    {8, "croak_davo", 0.2, 1.2, false},
    {9, "popup_chime", 0.2, 1.0, false},
    {10, "splash_big", 0.4, 1.5, false},
    {11, "go", 0.3, 1.5, false},
    {12, "dive", 0.3, 1.5, false},
    {13, "gem_collect", 0.2, 1.0, false},
    {14, "splash_small", 0.1, 0.6, false},
    {15, "baby_croc_call", 0.15, 1.0, false},
    {16, "croc_call", 0.3, 1.5, false},
    {17, "baby_croc_chirp_a", 0.1, 0.6, false},
    {18, "baby_croc_chirp_b", 0.1, 0.6, false},
    {19, "croc_grumble", 0.6, 2.5, false},
    {20, "tap_1", 0.03, 0.25, false},
    {21, "tap_2", 0.03, 0.25, false},
    {22, "tap_3", 0.03, 0.25, false},
    {23, "jetpack_start", 0.3, 1.5, false},
    {24, "jetpack_loop", 0.5, 3.0, true},
};

TEST_F(SoundSynth, ClipArrayHoldsEachSlotsSoundAtAPlausibleLength) {
    ASSERT_GE(effects_->size(), 25u);
    ASSERT_EQ(effects_->size(), std::size(kSlotCases));
    for (const SlotCase& c : kSlotCases) {
        const SoundData& s = (*effects_)[static_cast<std::size_t>(c.slot)];
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        EXPECT_EQ(s.name, c.name);
        EXPECT_GE(seconds(s), c.minSeconds);
        EXPECT_LE(seconds(s), c.maxSeconds);
        EXPECT_EQ(s.loop, c.loop);
    }
}

TEST_F(SoundSynth, OutOfRangeIndicesGiveEmptySounds) {
    // Covers one below the first slot, the first number past the end, and one far beyond it. The
    // expected answer is a sound without samples.
    for (int slot : {-1, static_cast<int>(kClipCount), 1000}) {
        EXPECT_TRUE(synthesizeEffect(slot).samples.empty()) << slot;
    }
    for (int theme : {-1, static_cast<int>(kThemeCount)}) {
        EXPECT_TRUE(synthesizeTheme(theme).samples.empty()) << theme;
    }
}

TEST_F(SoundSynth, OneShotsStartAndEndInSilence) {
    for (const Labeled& l : *all_) {
        // Loops may begin and end away from zero, since their last sample runs on into their
        // first; LoopsJoinWithoutAJump tests that seam instead.
        if (l.sound.loop) {
            continue;
        }
        SCOPED_TRACE(l.label + " \"" + l.sound.name + "\"");
        EXPECT_LE(std::fabs(l.sound.samples.front()), 0.01f);
        EXPECT_LE(std::fabs(l.sound.samples.back()), 0.01f);
    }
}

// A loop's seam, last sample to first, must be no bigger a step than the sound's ordinary
// steps from one sample to the next, overall and right around the seam; a cut tail or an
// unmatched phase shows as a larger one. (Noise-rich loops, hats and the jetpack's roar, take
// ordinary steps of a few hundredths, so "close" is measured against the sound itself.)
TEST_F(SoundSynth, LoopsJoinWithoutAJump) {
    int loops = 0;
    for (const Labeled& l : *all_) {
        if (!l.sound.loop) {
            continue;
        }
        ++loops;
        const std::vector<float>& x = l.sound.samples;
        SCOPED_TRACE(l.label + " \"" + l.sound.name + "\"");
        // Entry i is the step from sample i to sample i + 1, so there is one step fewer than there
        // are samples.
        std::vector<float> steps;
        for (std::size_t i = 1; i < x.size(); ++i) {
            steps.push_back(std::fabs(x[i] - x[i - 1]));
        }
        // The largest step within 64 samples either side of the seam.
        float local = 0.0f;
        // Reads the first 64 and the last 64 steps, so a loop must have at least that many. It has
        // to run before the sort, which destroys the order in time.
        for (std::size_t i = 0; i < 64; ++i) {
            local = std::max({local, steps[i], steps[steps.size() - 1 - i]});
        }
        std::sort(steps.begin(), steps.end());
        // The step that about 99 in 100 do not exceed: of 1000 sorted steps it is the one at index
        // 990. Using it instead of the maximum stops one loud drum hit from excusing a bad seam.
        const float p99 = steps[steps.size() * 99 / 100];
        const float seam = std::fabs(x.front() - x.back());
        EXPECT_LE(seam, 0.1f);
        EXPECT_LE(seam, p99);
        EXPECT_LE(seam, 1.5f * local);
    }
    // Without this count the test would pass if no sound had its loop flag set.
    EXPECT_EQ(loops, kThemeCount + 2);  // the themes, the jetpack engine, the river
}

TEST_F(SoundSynth, ThemesAreLoopsOfEightToTwentySecondsAndDifferFromEachOther) {
    ASSERT_EQ(themes_->size(), static_cast<std::size_t>(kThemeCount));
    std::vector<double> centroid;
    std::vector<int> pitchClass;
    for (const SoundData& t : *themes_) {
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(t.loop);
        EXPECT_GE(seconds(t), 8.0);
        EXPECT_LE(seconds(t), 20.0);
        centroid.push_back(meanFrequencyHz(t.samples));
        pitchClass.push_back(dominantPitchClass(t.samples));
    }
    // Compares each pair once. Two themes count as different if their mean frequencies are more
    // than 10 percent apart or their pitch classes differ: 500 and 560 Hz pass with a ratio of
    // 1.12, while 500 and 540 Hz need different pitch classes.
    for (std::size_t a = 0; a < centroid.size(); ++a) {
        for (std::size_t b = a + 1; b < centroid.size(); ++b) {
            const double ratio =
                std::max(centroid[a], centroid[b]) / std::min(centroid[a], centroid[b]);
            EXPECT_TRUE(ratio > 1.1 || pitchClass[a] != pitchClass[b])
                << "themes " << a << " and " << b << ": mean frequency " << centroid[a] << " / "
                << centroid[b] << " Hz, pitch class " << pitchClass[a] << " / " << pitchClass[b];
        }
    }
}

// Each theme sits in its own key: the tonic or the fifth carries the most energy.
TEST_F(SoundSynth, ThemesCentreOnTheirKeys) {
    struct KeyCase {
        int theme;
        int tonic;  // pitch class, 0 = C
    };
    const KeyCase cases[] = {
        {kThemeMenu, 7}, {kThemeIntro, 2}, {kThemeRun, 9}, {kThemeUnderwater, 3}, {kThemeDeath, 0}};
    for (const KeyCase& c : cases) {
        const int pc = dominantPitchClass((*themes_)[static_cast<std::size_t>(c.theme)].samples);
        // The fifth lies seven semitones up, wrapped into one octave: for tonic 9 (A) it is 16 %
        // 12 = 4 (E). It is accepted because a bass or chord part may put more energy there than
        // on the tonic.
        EXPECT_TRUE(pc == c.tonic || pc == (c.tonic + 7) % 12)
            << "theme " << c.theme << " centres on " << pc;
    }
}

TEST_F(SoundSynth, EachFrogCroaksInItsOwnVoice) {
    // The croak slot each frog's entry 0 matches; Davo's own voice lives in the free slot 8.
    const int slotOf[kFrogCount] = {kClipCroakDazDavo, kClipCroakDavo, kClipCroakRerir,
                                    kClipCroakORerir};
    std::vector<double> pitch;
    for (int frog = 0; frog < kFrogCount; ++frog) {
        SCOPED_TRACE("frog " + std::to_string(frog));
        const auto set = synthesizeCroaks(frog);
        ASSERT_EQ(set.size(), 3u);
        // Exact equality of the samples: the croak set and the clip array must deliver the same
        // sound, whichever way it is fetched.
        EXPECT_EQ(set[0].samples, (*effects_)[static_cast<std::size_t>(slotOf[frog])].samples);
        EXPECT_NE(set[0].samples, set[1].samples);
        EXPECT_NE(set[1].samples, set[2].samples);
        pitch.push_back(meanFrequencyHz(set[0].samples));
    }
    for (std::size_t a = 0; a < pitch.size(); ++a) {
        for (std::size_t b = a + 1; b < pitch.size(); ++b) {
            const double ratio = std::max(pitch[a], pitch[b]) / std::min(pitch[a], pitch[b]);
            EXPECT_GT(ratio, 1.1) << "frogs " << a << " and " << b;
        }
    }
    // Frog numbers past the roster croak like O'Rerir, as the game's croak choice does.
    EXPECT_EQ(synthesizeCroaks(7)[0].samples, synthesizeCroaks(kFrogORerir)[0].samples);
    // Negative numbers go to the other end of the roster.
    EXPECT_EQ(synthesizeCroaks(-1)[0].samples, synthesizeCroaks(kFrogDaz)[0].samples);
}

TEST_F(SoundSynth, NamedSetsHoldTheSameSamplesAsTheirSlots) {
    const auto& e = *effects_;
    const CrocSounds croc = synthesizeCrocSounds();
    EXPECT_EQ(croc.introCall.samples, e[kClipVurazIntroCall].samples);
    EXPECT_EQ(croc.call.samples, e[kClipCrocCall].samples);
    // Asserted before the three entries are indexed.
    ASSERT_EQ(croc.babyCalls.size(), 3u);
    EXPECT_EQ(croc.babyCalls[0].samples, e[kClipBabyCrocCall].samples);
    EXPECT_EQ(croc.babyCalls[1].samples, e[kClipBabyCrocChirpA].samples);
    EXPECT_EQ(croc.babyCalls[2].samples, e[kClipBabyCrocChirpB].samples);
    EXPECT_EQ(croc.grumble.samples, e[kClipCrocGrumble].samples);
    const CountdownSounds countdown = synthesizeCountdown();
    EXPECT_EQ(countdown.tick.samples, e[kClipCountdownTick].samples);
    EXPECT_EQ(countdown.go.samples, e[kClipGo].samples);
    EXPECT_EQ(synthesizeGemCollect().samples, e[kClipGemCollect].samples);
}

TEST_F(SoundSynth, EverySlotSoundsDifferent) {
    for (std::size_t a = 0; a < effects_->size(); ++a) {
        for (std::size_t b = a + 1; b < effects_->size(); ++b) {
            EXPECT_NE((*effects_)[a].samples, (*effects_)[b].samples)
                << "slots " << a << " and " << b;
        }
    }
}

// ---- Building blocks ------------------------------------------------------------------------

TEST(SynthDsp, MathApproximationsMatchTheLibrary) {
    // Negative values and values beyond one turn test the wrapping of the phase: 17.125 turns must
    // give the same as 0.125, about 0.7071.
    for (double c : {-2.3, -0.75, -0.1, 0.0, 0.05, 0.25, 0.3, 0.5, 0.9, 17.125}) {
        EXPECT_NEAR(dsp::sinCycles(c), std::sin(2.0 * dsp::kPi * c), 1e-5) << c;
    }
    for (double x : {-20.0, -3.7, -0.5, 0.0, 0.001, 0.5, 1.0, 6.25, 30.0}) {
        // Compares the ratio with 1, so the tolerance is relative. The results run from about 1e-6
        // to 1e9, and no single absolute tolerance would suit both ends.
        EXPECT_NEAR(dsp::exp2Approx(x) / std::exp2(x), 1.0, 1e-7) << x;
    }
    for (double x : {1e-6, 0.3, 1.0, 1.5, 2.0, 440.0, 1e6}) {
        EXPECT_NEAR(dsp::log2Approx(x), std::log2(x), 1e-9) << x;
    }
    // The true logarithm of zero is minus infinity; a very large negative number is enough here.
    EXPECT_LT(dsp::log2Approx(0.0), -999.0);
    EXPECT_NEAR(dsp::midiToHz(69), 440.0, 1e-9);
    EXPECT_NEAR(dsp::midiToHz(60), 261.6255653, 1e-6);
}

// The generator is PCG32 exactly: the reference's own demo (seed 42, stream 54) gives these
// first outputs, so our sounds do not depend on the platform's library.
TEST(SynthDsp, GeneratorMatchesThePcg32Reference) {
    dsp::Rng rng(42u, 54u);
    const std::uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                      0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t e : expected) {
        EXPECT_EQ(rng.next(), e);
    }
    dsp::Rng u(7u);
    for (int i = 0; i < 1000; ++i) {
        const float v = u.uniform();
        ASSERT_GE(v, 0.0f);
        // The upper bound is exclusive. The largest 32-bit integers round up to 2^32 when
        // converted to float, so a plain division by 2^32 could return exactly 1.
        ASSERT_LT(v, 1.0f);
    }
}

TEST(SynthDsp, CrossfadedLoopRunsFromItsEndIntoItsStart) {
    // A ramp rendered past the loop point: after folding, the last sample of the loop is
    // followed naturally by the first (which now carries the overrun).
    dsp::Buffer render(150);
    for (std::size_t i = 0; i < render.size(); ++i) {
        render[i] = static_cast<float>(i) * 0.001f;
    }
    // Keeps 100 samples and leaves 50 of overrun to blend into the start. On this ramp loop[0]
    // becomes 0.1 and loop[99] stays 0.099, so the step across the seam is 0.001, the same as any
    // other step of the ramp.
    const dsp::Buffer loop = dsp::crossfadeLoop(render, 100);
    ASSERT_EQ(loop.size(), 100u);
    EXPECT_FLOAT_EQ(loop[0], render[100]);  // fully the overrun at the seam
    EXPECT_NEAR(loop[99], render[99], 1e-7);
    EXPECT_NEAR(loop[0] - loop[99], 0.001f, 1e-6);
}

TEST(MusicNotes, NoteNamesMapToMidiNumbers) {
    const struct {
        const char* name;
        int midi;
    } cases[] = {{"C4", 60},  {"A4", 69}, {"F#3", 54}, {"Bb1", 34}, {"Cb4", 59},
                 {"B#3", 60}, {"G0", 19}, {"H4", -1},  {"C", -1},   {"C10", -1},
                 {"c4", -1},  {"", -1},   {"C#", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(music::noteNumber(c.name), c.midi) << c.name;
    }
}

TEST(MusicNotes, LinesOfNotesChordsRestsAndVelocities) {
    bool ok = false;
    // Starting at beat 4, G4 takes one beat, the bar line none and the rest half a beat, so the
    // chord falls on 5.5. It lasts two beats, which puts E5 on 7.5.
    const auto notes = music::parseNotes("G4:1 | r:.5 B4+D5:2@0.5 E5:.25", 4.0, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].midi, 67);
    EXPECT_DOUBLE_EQ(notes[0].beat, 4.0);
    EXPECT_DOUBLE_EQ(notes[0].beats, 1.0);
    EXPECT_EQ(notes[1].midi, 71);
    EXPECT_EQ(notes[2].midi, 74);
    EXPECT_DOUBLE_EQ(notes[1].beat, 5.5);
    EXPECT_DOUBLE_EQ(notes[2].beat, 5.5);
    EXPECT_FLOAT_EQ(notes[2].velocity, 0.5f);
    EXPECT_DOUBLE_EQ(notes[3].beat, 7.5);
    // The @0.5 belongs to its own token; the next note is back at full velocity.
    EXPECT_FLOAT_EQ(notes[3].velocity, 1.0f);
}

TEST(MusicNotes, UnreadableTokensAreSkippedAndReported) {
    for (const char* bad : {"G4", "G4:0", "G4:x", "X4:1", "G4+:1", "G4:1@2", "G4:1@"}) {
        // Starts as true, so the test proves that the parser itself clears the flag.
        bool ok = true;
        const auto notes = music::parseNotes(std::string(bad) + " A4:1", 0.0, &ok);
        EXPECT_FALSE(ok) << bad;
        // A bad token is dropped whole: G4+:1 does not leave its readable G4 behind. Parsing then
        // goes on with the good note after it.
        ASSERT_EQ(notes.size(), 1u) << bad;
        EXPECT_EQ(notes[0].midi, 69) << bad;
    }
}

TEST(MusicNotes, DrumStepsPlaceHitsOnTheGrid) {
    // Bar lines and spaces take up no step. The four steps x . o x lie a quarter beat apart from
    // beat 2, which puts the hits on 2.0, 2.5 and 2.75; an o is softer than an x.
    const auto hits = music::parseSteps("x.o| x", 0.25, 36, 2.0);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_DOUBLE_EQ(hits[0].beat, 2.0);
    EXPECT_DOUBLE_EQ(hits[1].beat, 2.5);
    EXPECT_DOUBLE_EQ(hits[2].beat, 2.75);
    EXPECT_FLOAT_EQ(hits[0].velocity, 1.0f);
    EXPECT_LT(hits[1].velocity, 1.0f);
    EXPECT_EQ(hits[2].midi, 36);
}

// ---- WAV output -----------------------------------------------------------------------------

std::string readFile(const std::filesystem::path& p) {
    // Binary mode, since a newline translation on some platforms would alter the sample bytes and
    // the length.
    std::ifstream in(p, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(p)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Reads up to four bytes, least significant first, whatever the byte order of the machine: the
// bytes 22 56 00 00 in hex give 0x5622 = 22050.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        // The cast to unsigned char prevents sign extension: where char is signed, a byte of 0xFF
        // would become -1 and set all the higher bits.
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

class SoundWav : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fixture is built anew for each test, so each gets its own directory. A fatal failure
        // here keeps the test body from running with an empty path.
        ASSERT_FALSE(tmp_.path().empty());
        dir_ = tmp_.path();
    }
    lily::testing::TempDir tmp_{"lilyhop-wav"};  // removed with the fixture
    std::filesystem::path dir_;
};

TEST_F(SoundWav, WritesA16BitMonoPcmFile) {
    SoundData s;
    s.name = "probe";
    s.sampleRate = 22050;
    // Beyond the plain values, this includes samples outside -1 to 1, which must be clamped, and a
    // NaN, which must come out as silence.
    s.samples = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, std::nanf(""), -3.0f};
    const auto path = dir_ / "probe.wav";
    ASSERT_TRUE(writeWav(s, path.string()));
    const std::string b = readFile(path);
    ASSERT_EQ(b.size(), 44u + 2u * s.samples.size());
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own eight-byte header: seven samples make a file of 58 bytes
    // and a size field of 50.
    EXPECT_EQ(le(b, 4, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(b, 16, 4), 16u);
    EXPECT_EQ(le(b, 20, 2), 1u);  // PCM
    EXPECT_EQ(le(b, 22, 2), 1u);  // mono
    EXPECT_EQ(le(b, 24, 4), 22050u);
    // Bytes per second: 22050 frames of two bytes each.
    EXPECT_EQ(le(b, 28, 4), 44100u);
    EXPECT_EQ(le(b, 32, 2), 2u);
    EXPECT_EQ(le(b, 34, 2), 16u);
    EXPECT_EQ(b.substr(36, 4), "data");
    EXPECT_EQ(le(b, 40, 4), 2u * s.samples.size());
    // Full scale is 32767 in both directions, so -32768 does not occur. Half scale is 16383.5 and
    // rounds to 16384.
    const std::int16_t expected[] = {0, 32767, -32767, 16384, 32767, 0, -32767};
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        EXPECT_EQ(static_cast<std::int16_t>(le(b, 44 + 2 * i, 2)), expected[i]) << i;
    }
}

TEST_F(SoundWav, ReportsFailureInsteadOfWritingNothing) {
    SoundData s;
    s.name = "x";
    s.sampleRate = 22050;
    s.samples = {0.1f};
    EXPECT_FALSE(writeWav(s, (dir_ / "no-such-dir" / "x.wav").string()));
    s.sampleRate = 0;
    EXPECT_FALSE(writeWav(s, (dir_ / "x.wav").string()));
    // A refused sound must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.wav"));
}

// Writes every sound for listening: into $LILYHOP_SOUND_DUMP when set (kept), else into the
// test's temporary directory. Every file must be a complete WAV of its sound.
TEST_F(SoundWav, WritesEverySoundForListening) {
    std::filesystem::path out = dir_;
    // An empty value counts as unset, and the files then go to the temporary directory.
    if (const char* dump = std::getenv("LILYHOP_SOUND_DUMP"); dump != nullptr && *dump != '\0') {
        out = dump;
        std::filesystem::create_directories(out);
    }
    const int written = writeAllSounds(out.string());
    // 25 clips, 4 frogs × 3 croaks, 3 interface sounds, the river and 5 themes.
    EXPECT_EQ(written, kClipCount + 12 + 3 + 1 + kThemeCount);
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        const std::string b = readFile(entry.path());
        // Asserted because the header fields are read at fixed positions up to byte 44.
        ASSERT_GE(b.size(), 44u) << entry.path();
        EXPECT_EQ(b.substr(0, 4), "RIFF") << entry.path();
        // The data length in the header must match the bytes that follow it, which exposes a
        // truncated file.
        EXPECT_EQ(le(b, 40, 4), b.size() - 44) << entry.path();
        ++checked;
    }
    // A kept dump directory may hold more files than this run wrote, so more is allowed. Fewer
    // would mean that two sounds shared a file name and one overwrote the other.
    EXPECT_GE(checked, written);
}

}  // namespace
}  // namespace lily::content
