// The markers the lane probes and the whirlpool report use in place of a lane (0, 1, 2).
#pragma once

#include <cstdint>

namespace lily {

// No whirlpool has been reported since the last landing: a tap on the left lane hops instead of
// diving.
inline constexpr std::int32_t kNoWhirlpool = -9;
// No lane probe has reported the pad of the next row yet.
inline constexpr std::int32_t kNoPad = -2;

}  // namespace lily
