#include "world/fly_control.h"

#include "platform/engine.h"
#include "run/main_control.h"

namespace lily {

Fly_control::Fly_control() {
    registerRoutine("MoveFly", [this] { return MoveFly(); });
}

// A point of the zone at the fly's current height: the zone's world half-extents give the
// range in x and z. The fly's parent stands at the zone's centre with world scale 1.
eng::Vec3 Fly_control::pickPoint() const {
    eng::Aabb b = blockZone->worldBounds();
    float ex = (b.max.x - b.min.x) * 0.5f;
    float ez = (b.max.z - b.min.z) * 0.5f;
    eng::Random& r = engine().random;
    float x = r.range(-ex, ex);
    float z = r.range(-ez, ez);
    return {x, gameObject()->localPosition().y, z};
}

void Fly_control::onEnable() {
    gameObject()->setLocalPosition(pickPoint());
    startRoutine("MoveFly");
}

void Fly_control::onDisable() {
    stopAllRoutines();
}

eng::Routine Fly_control::MoveFly() {
    for (;;) {
        co_await eng::waitSeconds(kStepWait);
        // The two wing frames alternate on every step.
        flyVal += kFrameStep;
        if (flyVal >= 1.0f)
            flyVal = 0.0f;
        flyMatShared = {flyVal, 0.0f};
        eng::GameObject& o = *gameObject();
        float step = engine().time.deltaTime * speed * (mC->slowmoSpeed * 2.0f);
        o.setLocalPosition(eng::moveTowards(o.localPosition(), newPos, step));
        eng::Vec3 d = o.localPosition() - newPos;
        if (glm::dot(d, d) < kArrivedSq)
            newPos = pickPoint();
    }
}

void Fly_control::describe(eng::FieldTable& t) {
    t.addRef("mC", mC);
    t.addRef("flyRend", flyRend);
    t.addRef("blockZone", blockZone);
    t.add("speed", speed);
    t.add("flyMatShared", flyMatShared);
    t.add("newPos", newPos);
    t.add("flyVal", flyVal);
}

}  // namespace lily
