// The seeded generator: both ends of the float range, the excluded upper end of the int range,
// and the same sequence for the same seed.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/random.h"

namespace {

constexpr std::uint32_t kLowest = 0u;
constexpr std::uint32_t kHighest = 0xffffffffu;

struct FloatRange {
    float a;
    float b;
};

class RandomFloat : public ::testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloat, TheExtremeDrawsGiveExactlyBothEnds) {
    const auto [a, b] = GetParam();
    EXPECT_EQ(eng::Random::mapRange(kLowest, a, b), a);
    EXPECT_EQ(eng::Random::mapRange(kHighest, a, b), b);
    // Just inside the highest step still lies inside the range.
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    for (std::uint32_t raw : {0xfffffeffu, 0x80000000u, 0x000001ffu, 0x00000100u}) {
        float v = eng::Random::mapRange(raw, a, b);
        EXPECT_GE(v, lo) << raw;
        EXPECT_LE(v, hi) << raw;
    }
}

TEST_P(RandomFloat, ManyDrawsStayInsideTheRange) {
    const auto [a, b] = GetParam();
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    eng::Random r(11);
    for (int i = 0; i < 20000; ++i) {
        float v = r.range(a, b);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
    }
}

// Ranges the game draws from (spawn chances, lane offsets, pitch, fly heights) and a few with
// awkward rounding.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloat,
                         ::testing::Values(FloatRange{0.0f, 1.0f}, FloatRange{-1.0f, 1.0f},
                                           FloatRange{0.1f, 0.7f}, FloatRange{0.85f, 1.15f},
                                           FloatRange{-3.3f, 7.1f}, FloatRange{1e-3f, 1e7f},
                                           FloatRange{2.5f, 2.5f}, FloatRange{5.0f, -5.0f},
                                           FloatRange{0.3f, 0.9f}));

TEST(RandomFloat, BothEndsComeOutOfTheGeneratorItself) {
    // 2^24 steps: over 2^26 draws each end is expected four times; a range that excluded an end
    // would show it never.
    eng::Random r(5);
    int zeros = 0, ones = 0;
    for (std::uint32_t i = 0; i < (1u << 26); ++i) {
        float v = r.range(0.0f, 1.0f);
        zeros += v == 0.0f;
        ones += v == 1.0f;
    }
    EXPECT_GT(zeros, 0);
    EXPECT_GT(ones, 0);
}

struct IntRange {
    int a;
    int b;
};

class RandomInt : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomInt, TheUpperEndNeverComesOutAndTheLowerEndDoes) {
    const auto [a, b] = GetParam();
    if (b <= a) {
        for (std::uint32_t raw : {kLowest, kHighest, 12345u})
            EXPECT_EQ(eng::Random::mapRange(raw, a, b), a);
        eng::Random r(2);
        EXPECT_EQ(r.range(a, b), a);
        return;
    }
    EXPECT_EQ(eng::Random::mapRange(kLowest, a, b), a);
    EXPECT_EQ(eng::Random::mapRange(kHighest, a, b), b - 1);
    eng::Random r(3);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = r.range(a, b);
        ASSERT_GE(v, a);
        ASSERT_LT(v, b);
        seen.insert(v);
    }
    if (static_cast<long long>(b) - a <= 100) {
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(b - a));
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomInt,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{17, 20},
                                           IntRange{0, 100}, IntRange{-5, 5},
                                           IntRange{INT_MIN, INT_MAX}, IntRange{3, 3},
                                           IntRange{4, -4}));

TEST(Random, TheSameSeedGivesTheSameSequenceAndAnotherSeedDoesNot) {
    eng::Random a(42), b(42), c(43);
    std::vector<std::uint32_t> sa, sb, sc;
    for (int i = 0; i < 16; ++i) {
        sa.push_back(a.next());
        sb.push_back(b.next());
        sc.push_back(c.next());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    a.reseed(42);
    EXPECT_EQ(a.next(), sa[0]);
}

}  // namespace
