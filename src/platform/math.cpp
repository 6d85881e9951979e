/*
 * Builds rotations from directions or angles and reads angles back, with every built quaternion
 * normalised and every angle read brought into [0, 360).
 */
#include "platform/math.h"

#include <cmath>

namespace eng {

Quat lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking straight up or down: any right vector perpendicular to f will do.
        r = glm::cross(Vec3(1, 0, 0), f);
        if (glm::dot(r, r) < 1e-12f)
            r = glm::cross(Vec3(0, 0, 1), f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat fromEulerDegrees(Vec3 euler) {
    Vec3 rad = glm::radians(euler);
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(rad.y, rad.x, rad.z)));
}

static float wrapDegrees(float d) {
    // fmod keeps the sign of its input, so -90 stays -90 here and then becomes 270.
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f)
        w += 360.0f;
    // A tiny negative angle such as -0.00001 rounds to 360 when shifted, so values this close to a
    // full turn read as 0.
    if (w >= 360.0f - 1e-4f)
        w = 0.0f;
    return w;
}

Vec3 toEulerDegrees(Quat q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    return Vec3(wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
                wrapDegrees(glm::degrees(z)));
}

}  // namespace eng
