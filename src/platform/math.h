// Vector vocabulary of the engine: GLM types and the few helpers the game's movement code uses.
#pragma once

#include <algorithm>  // Required for: std::max
#include <limits>     // Required for: numeric_limits<float>::epsilon

#include <glm/glm.hpp>               // Required for: vec2, vec3, mat4
#include <glm/gtc/quaternion.hpp>    // Required for: quat, slerp
#include <glm/gtx/euler_angles.hpp>  // Required for: eulerAngleYXZ, extractEulerAngleYXZ

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Two vectors are equal when their squared distance is below 1e-10 (about 1e-5 units apart), so
// a point that a move-towards step has just reached compares equal to its target. Far from the
// origin a single float step is wider than 1e-5 (from 128 units on), and a world position
// written through a parent's matrix reads back a step or two away from what was written; there
// the allowance widens to kEqualFloatSteps steps of the larger coordinate, so a frog far down the
// river still arrives where it was sent.
inline constexpr float kEqualFloatSteps = 8.0f;
inline bool approxEqual(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    const float sq = glm::dot(d, d);
    if (sq < 1e-10f)
        return true;
    const Vec3 m = glm::max(glm::abs(a), glm::abs(b));
    const float step = kEqualFloatSteps * std::numeric_limits<float>::epsilon() *
                       std::max(m.x, std::max(m.y, m.z));
    return sq < step * step;
}

// Moves `current` towards `target` by at most `maxDelta`; a negative `maxDelta` moves away.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float sq = glm::dot(d, d);
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta))
        return target;
    float dist = std::sqrt(sq);
    return current + d / dist * maxDelta;
}

inline float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Rotation that looks along `forward` (+z of the rotated frame) with `up` as near to +y as it
// can be. `forward` must not be zero; callers test that.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

// Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw), as scene editors
// show them. Reading gives each angle in [0, 360).
Quat fromEulerDegrees(Vec3 euler);
Vec3 toEulerDegrees(Quat q);

// Spherical interpolation with t clamped to [0, 1].
inline Quat slerpClamped(Quat a, Quat b, float t) {
    return glm::slerp(a, b, glm::clamp(t, 0.0f, 1.0f));
}

}  // namespace eng
