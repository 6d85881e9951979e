#include "platform/random.h"

namespace eng {

void Random::reseed(std::uint64_t seed) { state_ = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull; }

// PCG-XSH-RR 64/32.
std::uint32_t Random::next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::range(float a, float b) {
    // 24 bits over 2^24 - 1 steps, so 0 and 1 are both reachable and the ends are included.
    constexpr std::uint32_t kSteps = (1u << 24) - 1u;
    float t = static_cast<float>(next() >> 8) / static_cast<float>(kSteps);
    return a + (b - a) * t;
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift mapping: unbiased enough for gameplay and never yields b.
    auto r = (static_cast<std::uint64_t>(next()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r));
}

}  // namespace eng
