// PCG32 (O'Neill's PCG-XSH-RR, 64-bit state, 32-bit output): the one generator of the program.
// The run's seeded Random and the sound synthesizer draw from it and differ only in how they
// seed it; its output is fixed by the algorithm, not by a library, so a seed gives the same
// numbers with every compiler.
#pragma once

#include <cstdint>  // Required for: std::uint32_t, std::uint64_t

namespace eng {

class Pcg32 {
  public:
    // The increment of PCG's single-stream variant (Knuth's MMIX constant).
    static constexpr std::uint64_t kSingleStream = 1442695040888963407ULL;

    constexpr Pcg32() = default;
    // A state and an increment as they are (the increment must be odd).
    constexpr Pcg32(std::uint64_t state, std::uint64_t increment)
        : state_(state), inc_(increment) {}

    // Seeded as PCG's reference code seeds: `stream` picks one of 2^63 sequences.
    static constexpr Pcg32 seeded(std::uint64_t seed, std::uint64_t stream) {
        Pcg32 g(0, (stream << 1u) | 1u);
        g.next();
        g.state_ += seed;
        g.next();
        return g;
    }

    constexpr std::uint32_t next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

  private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = kSingleStream;
};

}  // namespace eng
