// Vector equality, move-towards and look rotation.
#include <gtest/gtest.h>

#include "platform/math.h"

namespace {

struct EqualCase {
    eng::Vec3 a;
    eng::Vec3 b;
    bool equal;
};

class VectorEquality : public ::testing::TestWithParam<EqualCase> {};

// The squares of the three differences are summed before the comparison. 6e-6 on three axes gives
// 3 * 3.6e-11 = 1.08e-10, just over the limit, while 5e-6 on two axes gives 5e-11 and counts as
// equal. Both argument orders are checked because the result must not depend on which vector comes
// first.
TEST_P(VectorEquality, SquaredDistanceBelowOneInTenBillion) {
    const EqualCase& c = GetParam();
    EXPECT_EQ(eng::approxEqual(c.a, c.b), c.equal);
    EXPECT_EQ(eng::approxEqual(c.b, c.a), c.equal);
}

// 1e-10 squared is 1e-5 apart.
INSTANTIATE_TEST_SUITE_P(Distances, VectorEquality,
                         ::testing::Values(EqualCase{{0, 0, 0}, {0, 0, 0}, true},
                                           EqualCase{{0, 0, 0}, {0.9e-5f, 0, 0}, true},
                                           EqualCase{{0, 0, 0}, {1.1e-5f, 0, 0}, false},
                                           EqualCase{{0, 0, 0}, {6e-6f, 6e-6f, 6e-6f}, false},
                                           EqualCase{{0, 0, 0}, {5e-6f, 5e-6f, 0}, true},
                                           EqualCase{{1, 2, 3}, {1, 2, 3.001f}, false},
                                           EqualCase{{10, 0, 250}, {10, 0, 250}, true}));

// Far down the river a float step is wider than 1e-5: from 128 units on, neighbouring floats
// are 1.5e-5 apart, at 20000 about 0.002. A few steps apart is still the same place; a hundredth
// of a unit is not, until the coordinates are in the tens of thousands.
INSTANTIATE_TEST_SUITE_P(
    FarFromTheOrigin, VectorEquality,
    ::testing::Values(EqualCase{{1.2f, 0, 171.61f}, {1.2f, 0, 171.61002f}, true},
                      EqualCase{{1.2f, 0, 171.61f}, {1.2f, 0, 171.6102f}, false},
                      EqualCase{{0, 0, 1019.78f}, {0, 0, 1019.7803f}, true},
                      EqualCase{{0, 0, 1019.78f}, {0, 0, 1019.79f}, false},
                      EqualCase{{0, 0, 20000.0f}, {0, 0, 20000.008f}, true},
                      EqualCase{{0, 0, 20000.0f}, {0, 0, 20000.05f}, false}));

// With a delta of 0.3 the point goes through 0.3, 0.6 and 0.9, and the fourth step covers the
// remaining 0.1. The cap of 100 steps ends the loop if the point stops making progress.
TEST(MoveTowards, StepsByAtMostTheDeltaAndLandsExactlyOnTheTarget) {
    eng::Vec3 p{0, 0, 0};
    const eng::Vec3 target{0, 0, 1};
    int steps = 0;
    while (!eng::approxEqual(p, target) && steps < 100) {
        eng::Vec3 next = eng::moveTowards(p, target, 0.3f);
        EXPECT_LE(glm::length(next - p), 0.3f + 1e-6f);
        p = next;
        ++steps;
    }
    EXPECT_EQ(steps, 4);
    // Exact equality, not approxEqual: the last step has to yield the target itself, with no
    // rounding left over from adding a scaled direction.
    EXPECT_EQ(p, target);
    // The distance is zero here, so dividing by it to get a direction would give NaN and fail the
    // comparison.
    EXPECT_EQ(eng::moveTowards(target, target, 0.5f), target);
    EXPECT_FLOAT_EQ(eng::moveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(eng::moveTowards(1.0f, 0.0f, 2.0f), 0.0f);
    // A negative delta moves away.
    EXPECT_NEAR(eng::moveTowards(eng::Vec3(0), eng::Vec3(1, 0, 0), -1.0f).x, -1.0f, 1e-6f);
}

struct LookCase {
    eng::Vec3 forward;
};

class LookRotation : public ::testing::TestWithParam<LookCase> {};

// The input need not have unit length: (-3, 0, 4) is compared as (-0.6, 0, 0.8). A level right
// vector (y = 0) shows that the turn added no roll.
TEST_P(LookRotation, TurnsPlusZOntoTheDirectionWithUpKeptUp) {
    eng::Vec3 f = GetParam().forward;
    eng::Quat q = eng::lookRotation(f);
    eng::Vec3 got = q * eng::Vec3(0, 0, 1);
    eng::Vec3 want = glm::normalize(f);
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
    eng::Vec3 right = q * eng::Vec3(1, 0, 0);
    // Looking straight up or down leaves no unique right vector, so the roll check is skipped for
    // those two directions.
    if (std::abs(want.y) < 0.999f) {
        EXPECT_NEAR(right.y, 0.0f, 1e-5f) << "rolled";
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, LookRotation,
                         ::testing::Values(LookCase{{0, 0, 1}}, LookCase{{1, 0, 0}},
                                           LookCase{{0, 0, -1}}, LookCase{{-3, 0, 4}},
                                           LookCase{{1, 1, 1}}, LookCase{{0, 1, 0}},
                                           LookCase{{0, -1, 0}}));

// Angles read back from 0 up to 360, so facing -x is 270 and not -90.
TEST(LookRotation, AsYawMatchesTheEulerAngle) {
    EXPECT_NEAR(eng::toEulerDegrees(eng::lookRotation({1, 0, 0})).y, 90.0f, 1e-3f);
    EXPECT_NEAR(eng::toEulerDegrees(eng::lookRotation({-1, 0, 0})).y, 270.0f, 1e-3f);
}

// A parameter of 2 acts as 1, and -1 acts as 0. The dot product is taken as an absolute value
// because q and -q are the same rotation.
TEST(Slerp, ClampsItsParameter) {
    eng::Quat a = eng::fromEulerDegrees({0, 0, 0});
    eng::Quat b = eng::fromEulerDegrees({0, 90, 0});
    EXPECT_NEAR(std::abs(glm::dot(eng::slerpClamped(a, b, 2.0f), b)), 1.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(eng::slerpClamped(a, b, -1.0f), a)), 1.0f, 1e-6f);
    EXPECT_NEAR(eng::toEulerDegrees(eng::slerpClamped(a, b, 0.5f)).y, 45.0f, 1e-3f);
}

}  // namespace
