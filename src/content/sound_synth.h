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

namespace lily::content {

struct SoundData {
    std::string name;
    int sampleRate = 0;
    std::vector<float> samples;  // mono, each in [-1, 1]
    bool loop = false;
};

// Slots of the shared effect array `MainControl.clips`. The game addresses them by number;
// these names say what each number is. Slots 8, 10, 13 and 14 are not addressed by number
// anywhere in the game; we fill them with sounds the game needs that would otherwise have
// no slot (Davo's own croak, the two splashes and the gem collect).
enum ClipSlot : int {
    kClipCountdownTick = 0,    // "3", "2", "1" of the countdown
    kClipLanding = 1,          // the frog lands on a pad (frog effect source)
    kClipSurfacing = 2,        // the frog swims into a bubble wall and rises to the surface
    kClipCroakDazDavo = 3,     // croak of Daz, and of Davo, who shares Daz's slot
    kClipTongueCatch = 4,      // the tongue snaps a fly and the frog gulps it (croak source)
    kClipCroakRerir = 5,       // croak of Rerir
    kClipCroakORerir = 6,      // croak of O'Rerir (and of any frog number above 3)
    kClipVurazIntroCall = 7,   // the chasing crocodile Vuraz's call in the intro
    kClipCroakDavo = 8,        // free slot: Davo's own croak, for his croak source
    kClipPopupChime = 9,       // tutorial popup sound; also the fly-catch chime on effect source 7
    kClipSplashBig = 10,       // free slot: a big splash, the frog falling into the river
    kClipGo = 11,              // "GO" at the end of the countdown
    kClipDive = 12,            // the frog dives into a whirlpool
    kClipGemCollect = 13,      // free slot: a gem picked up (the same sound as the gem's own clip)
    kClipSplashSmall = 14,     // free slot: a small plop, a fish or a pad bobbing
    kClipBabyCrocCall = 15,    // a baby crocodile's call; also the surface crocodile's call
    kClipCrocCall = 16,        // any other crocodile's call, Vuraz's bite
    kClipBabyCrocChirpA = 17,  // a baby crocodile's chirp
    kClipBabyCrocChirpB = 18,  // a baby crocodile's second chirp
    kClipCrocGrumble = 19,  // crocodile grumble; also Vuraz's voice as his attack begins, and the
                            // third of the sounds a baby crocodile picks from (17, 18, 19)
    kClipTap1 = 20,         // the three lane-tap sounds, one chosen at random per tap
    kClipTap2 = 21,
    kClipTap3 = 22,
    kClipJetpackStart = 23,  // the jetpack's ignition, and its cut-out when the flight ends
    kClipJetpackLoop = 24,   // the jetpack engine, looping
    kClipCount = 25,
};

// Music themes, as the game numbers them.
enum ThemeIndex : int {
    kThemeMenu = 0,        // start-up and menu
    kThemeIntro = 1,       // the long intro cinematic
    kThemeRun = 2,         // a run on the river
    kThemeUnderwater = 3,  // swimming underwater
    kThemeDeath = 4,       // death, being eaten, the chasing crocodile's attack
    kThemeCount = 5,
};

// The frogs, as the game numbers them.
enum FrogIndex : int {
    kFrogDaz = 0,
    kFrogDavo = 1,
    kFrogRerir = 2,
    kFrogORerir = 3,
    kFrogCount = 4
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
