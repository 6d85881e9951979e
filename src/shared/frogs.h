// The frogs as the game numbers them, and the per-frog slots of the accessories, the skins and
// the achievements (the same layout for all three: frog number * 3 + k).
#pragma once

namespace lily {

enum FrogIndex : int {
    kFrogDaz = 0,
    kFrogDavo = 1,
    kFrogRerir = 2,  // the frog with the free revive
    kFrogORerir = 3,
    kFrogCount = 4
};

// The frogs' names: the names of their objects in the scene and of their entries in the save.
inline constexpr const char* kFrogNames[kFrogCount] = {"Daz", "Davo", "Rerir", "O'Rerir"};

// Each frog has three accessories, three skins and three achievements.
inline constexpr int kSlotsPerFrog = 3;
inline constexpr int kSlotCount = kFrogCount * kSlotsPerFrog;

// The slot of frog `frog`'s k-th accessory, skin or achievement.
constexpr int frogSlot(int frog, int k) {
    return frog * kSlotsPerFrog + k;
}

}  // namespace lily
