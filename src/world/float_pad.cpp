/*
 * Steps a marker's local y toward 0 by speed times dt, and clears the caller's flag on arrival.
 */
#include "world/float_pad.h"

#include "platform/math.h"

namespace lily {

void floatPad(eng::GameObject& marker, bool& active, float speed, float dt) {
    if (!active)
        return;
    eng::Vec3 p = marker.localPosition();
    marker.setLocalPosition({p.x, eng::moveTowards(p.y, 0.0f, speed * dt), p.z});
    if (marker.localPosition().y == 0.0f)
        active = false;
}

}  // namespace lily
