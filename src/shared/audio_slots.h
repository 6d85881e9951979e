// The slots of the shared sound effects and the numbers of the music themes, as the game
// addresses them.
#pragma once

namespace lily {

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

}  // namespace lily
