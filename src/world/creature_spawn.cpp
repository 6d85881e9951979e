#include "world/creature_spawn.h"

#include "platform/engine.h"

namespace lily {

CreatureSpawn::CreatureSpawn() {
    registerRoutine("FollowTarget", [this] { return FollowTarget(); });
}

eng::Vec3 CreatureSpawn::pickPoint(float y) const {
    eng::Random& r = engine().random;
    float x = r.range(rangeX.x, rangeX.y);
    float z = r.range(rangeZ.x, rangeZ.y);
    return {x, y, z};
}

void CreatureSpawn::onEnable() {
    eng::Random& r = engine().random;
    swimSpeed = r.range(kMinSpeed, kMaxSpeed);
    // The draw picks one skin of the atlas: 3 gives an x offset of 3 * 0.25 = 0.75.
    int t = r.range(0, kSkins);
    smrMainTex = {kSkinStep * static_cast<float>(t), 0.0f};
    eng::GameObject& fish = *gameObject();
    fish.setLocalPosition(pickPoint(fish.localPosition().y));
    // The target takes the fish's own local height. As the two are siblings, the swim stays level.
    target->setLocalPosition(pickPoint(fish.localPosition().y));
    startRoutine("FollowTarget");
}

void CreatureSpawn::onDisable() {
    // Without this, the next enable would start a second loop beside the old one and the fish
    // would move twice per step.
    stopAllRoutines();
}

eng::Routine CreatureSpawn::FollowTarget() {
    for (;;) {
        co_await eng::waitSeconds(kStepWait);
        eng::GameObject& fish = *gameObject();
        const float dt = engine().time.deltaTime;
        // Both positions are read once: turning the fish does not move it, and nothing here
        // moves the target until it is reached.
        const eng::Vec3 to = target->position();
        const eng::Vec3 from = fish.position();
        eng::Vec3 d = to - from;
        d.y = 0.0f;
        // Straight above or below the target there is no direction to look along: keep facing.
        if (glm::dot(d, d) > 0.0f) {
            fish.setRotation(
                eng::slerpClamped(fish.rotation(), eng::lookRotation(d), dt * kTurnRate));
        }
        fish.setPosition(eng::moveTowards(from, to, dt * swimSpeed));
        if (eng::approxEqual(fish.position(), to)) {
            target->setLocalPosition(pickPoint(fish.localPosition().y));
        }
    }
}

void CreatureSpawn::describe(eng::FieldTable& t) {
    t.addRef("target", target);
    t.add("swimSpeed", swimSpeed);
    t.add("rangeX", rangeX);
    t.add("rangeZ", rangeZ);
    t.addRef("smr", smr);
    t.add("smrMainTex", smrMainTex);
}

}  // namespace lily
