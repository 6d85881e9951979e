// The one seeded random generator of a run (--seed). Deterministic across compilers: the
// generator and both range mappings are our own, not the standard library's distributions.
#pragma once

#include <cstdint>

#include "platform/pcg32.h"

namespace eng {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    // A float in [a, b]: both ends can come out.
    float range(float a, float b);
    // An integer in [a, b): the upper end never comes out; b <= a gives a.
    int range(int a, int b);

    std::uint32_t next();  // raw 32 bits

    // The mappings of one raw draw onto the ranges, apart so the extreme draws can be checked.
    static float mapRange(std::uint32_t raw, float a, float b);
    static int mapRange(std::uint32_t raw, int a, int b);

  private:
    Pcg32 generator_;
};

}  // namespace eng
