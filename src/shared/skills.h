// The frog skills' numbers that more than one file means the same thing by.
#pragma once

#include <cstddef>

#include "shared/frogs.h"

namespace lily {

// Seconds the skill button stays locked after a press; its cooldown fill is the time left over
// this.
inline constexpr float kSkillCooldown = 90.0f;
// Davo's third accessory is the jetpack: its animator opens at the lift-off, closes at landing.
inline constexpr std::size_t kJetpackAccessorySlot =
    static_cast<std::size_t>(frogSlot(kFrogDavo, 2));

}  // namespace lily
