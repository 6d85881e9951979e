// The game's sounds as engine clips, synthesized once per process and shared by every scene load.
#pragma once

#include <vector>

#include "platform/media.h"

namespace lily::content {

// The shared sound effects, index-aligned with MainControl.clips.
const std::vector<eng::AudioClip>& effectClips();
// The five music themes: 0 start-up, 1 intro cinematic, 2 run, 3 underwater, 4 death and attack.
const std::vector<eng::AudioClip>& themeClips();
// The interface sounds: 0 a press, 1 a switch flipped, 2 a purchase.
const std::vector<eng::AudioClip>& interfaceClips();

}  // namespace lily::content
