// The game's sounds as engine clips, made once per process and shared by every scene load.
#pragma once

#include <vector>

#include "platform/media.h"

namespace lily::content {

// The shared sound effects, index-aligned with MainControl.clips.
const std::vector<eng::AudioClip>& effectClips();

}  // namespace lily::content
