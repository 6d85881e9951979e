#include "content/sun_pose.h"

#include <algorithm>  // Required for: std::clamp

#include "platform/fields.h"

namespace lily::content {

namespace {
// Local Euler angles (degrees) and colours of the sun's poses.
const eng::Vec3 kMorningEuler{8.0f, -75.0f, 0.0f};  // low in the east, across the river
const glm::vec3 kMorningColor{1.0f, 0.5f, 0.25f};
constexpr float kMorningIntensity = 0.7f;  // the low sun is weaker than the day's
constexpr float kDayIntensity = 1.0f;
const eng::Vec3 kDayEuler{50.0f, -30.0f, 0.0f};  // high behind the camera: hazards read clearly
const glm::vec3 kDayColor{1.0f, 0.96f, 0.88f};
const eng::Vec3 kHomeEuler{38.0f, 25.0f, 0.0f};  // the menu's softer afternoon light
const glm::vec3 kHomeColor{1.0f, 0.88f, 0.74f};
}  // namespace

std::shared_ptr<eng::AnimatorController> sunController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Sun";
    c->addState("SunDefault", 1.0f, false);
    c->addState("SunMotion", SunPose::kMotionLength, false);
    c->defaultState = "SunDefault";
    return c;
}

void SunPose::update() {
    if (anim == nullptr || light == nullptr)
        return;
    const float t = std::clamp(anim->normalizedTime(0), 0.0f, 1.0f);
    eng::Vec3 euler = kDayEuler;
    glm::vec3 color = kDayColor;
    float intensity = kDayIntensity;
    if (anim->currentStateName(0) == "SunMotion") {
        // Ease out: the sun climbs fast in the morning and settles into the day.
        const float k = 1.0f - (1.0f - t) * (1.0f - t);
        euler = glm::mix(kMorningEuler, kDayEuler, k);
        color = glm::mix(kMorningColor, kDayColor, k);
        intensity = glm::mix(kMorningIntensity, kDayIntensity, k);
    } else {
        euler = glm::mix(kDayEuler, kHomeEuler, t);
        color = glm::mix(kDayColor, kHomeColor, t);
    }
    // Only a change is written: once the sun rests, its transform stays untouched.
    if (euler != lastEuler_)
        gameObject()->setLocalEulerAngles(euler);
    lastEuler_ = euler;
    light->color = color;
    light->intensity = intensity;
}

void SunPose::describe(eng::FieldTable& t) {
    t.addRef("anim", anim);
    t.addRef("light", light);
}

}  // namespace lily::content
