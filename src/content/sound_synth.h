// Every sound effect and every piece of music of Lilyhop, synthesized by our own code at
// start-up. Nothing is loaded from a file: the scene builder calls these functions once and
// hands the sample buffers to the engine's audio clips. The same build gives the same samples
// on every run (fixed seeds, our own generator, sine and exp2).
//
// Listening: `writeAllSounds(dir)` writes every clip and theme as a WAV file; the sound tests
// call it into a temporary directory, or into $LILYHOP_SOUND_DUMP when that is set, e.g.
//   LILYHOP_SOUND_DUMP=/tmp/lilyhop-sounds ./build/lilyhop_tests --gtest_filter='SoundWav*'
#pragma once

#include <string>  // Required for: std::string
#include <vector>  // Required for: std::vector

#include "shared/audio_slots.h"  // Required for: ClipSlot, ThemeIndex
#include "shared/frogs.h"        // Required for: FrogIndex

namespace lily::content {

struct SoundData {
    std::string name;
    int sampleRate = 0;
    std::vector<float> samples;  // mono, each in [-1, 1]
    bool loop = false;
};

// `MainControl.clips`, index-aligned with ClipSlot (kClipCount entries).
std::vector<SoundData> synthesizeEffects();
// One slot of the array; a slot outside [0, kClipCount) gives an empty SoundData (no samples).
SoundData synthesizeEffect(int slot);

// The croak set of one frog's own croak source: entry 0 is the croak its clip slot plays
// (Davo's entry 0 is his own voice, slot 8), entries 1 and 2 are variations of the same voice
// for animation events. Frog numbers above 3 croak like O'Rerir, as the game's croak choice
// does; a negative number gives Daz.
std::vector<SoundData> synthesizeCroaks(int frog);

// The crocodile voices, the same samples as their clip slots.
struct CrocSounds {
    SoundData introCall;               // slot 7, also the intro's `vurazAudio`
    SoundData call;                    // slot 16
    std::vector<SoundData> babyCalls;  // slots 15, 17, 18
    SoundData grumble;                 // slot 19
};
CrocSounds synthesizeCrocSounds();

// The countdown's two sounds: the tick (slot 0) and "GO" (slot 11).
struct CountdownSounds {
    SoundData tick;
    SoundData go;
};
CountdownSounds synthesizeCountdown();

// The gem's collect clip (`aC` of the gem effect; slot 13 holds the same sound).
SoundData synthesizeGemCollect();

// The river's ambience: a gentle looping stream for effect source 7, which the start-up fades
// in with looping on.
SoundData synthesizeRiverAmbience();

// Interface sounds for the interface-sound source: 0 button click, 1 toggle, 2 purchase.
std::vector<SoundData> synthesizeInterfaceSounds();

// `SaveAndLoad.gameMusicThemes`: five looping themes, index as ThemeIndex.
std::vector<SoundData> synthesizeThemes();
// One theme; an index outside [0, kThemeCount) gives an empty SoundData.
SoundData synthesizeTheme(int theme);

// Writes 16-bit PCM mono WAV. Samples outside [-1, 1] are clamped and NaN written as 0. Returns
// false (and logs why) when the sound has no valid sample rate or the file cannot be written.
bool writeWav(const SoundData& sound, const std::string& path);

// Writes every effect, croak set, crocodile, interface sound, ambience and theme into `dir`
// (which must exist) as "<group>_<nn>_<name>.wav". Returns the number of files written; a
// failure is logged and counted out.
int writeAllSounds(const std::string& dir);

}  // namespace lily::content
