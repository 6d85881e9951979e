#include "platform/random.h"

namespace eng {

void Random::reseed(std::uint64_t seed) {
    // The seed spread over the state by the golden ratio, so nearby seeds start far apart.
    generator_ = Pcg32(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull, Pcg32::kSingleStream);
}

std::uint32_t Random::next() {
    return generator_.next();
}

float Random::range(float a, float b) {
    return mapRange(next(), a, b);
}

int Random::range(int a, int b) {
    return mapRange(next(), a, b);
}

float Random::mapRange(std::uint32_t raw, float a, float b) {
    // 24 bits over 2^24 - 1 steps, so 0 and 1 are both reachable and the ends are included.
    constexpr std::uint32_t kSteps = (1u << 24) - 1u;
    std::uint32_t step = raw >> 8;
    // a + (b - a) rounds, and would miss b itself for most ranges (-3.3 to 7.1 gives 7.0999994):
    // the last step is b exactly, and rounding never carries a draw outside the range.
    if (step == kSteps)
        return b;
    float t = static_cast<float>(step) / static_cast<float>(kSteps);
    float v = a + (b - a) * t;
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

int Random::mapRange(std::uint32_t raw, int a, int b) {
    if (b <= a)
        return a;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift mapping: unbiased enough for gameplay and never yields b.
    auto r = (static_cast<std::uint64_t>(raw) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r));
}

}  // namespace eng
