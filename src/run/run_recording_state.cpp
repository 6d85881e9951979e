// The frog's state in a recording, read off the run controller's flags in this one place.
#include "run/main_control.h"
#include "run/run_recording.h"

namespace lily {

FrogState frogStateOf(const MainControl& mc) {
    // A death wins over everything the frog was doing when it came; a flight over the hop that
    // lifted it off; the bottom of a dive over the dive that led there.
    if (mc.died)
        return FrogState::Dead;
    if (mc.isFlying || mc.jetPackActive)
        return FrogState::Flying;
    if (mc.isUnderwater)
        return FrogState::Swimming;
    if (mc.setUnderwater)
        return FrogState::Diving;
    if (mc.isMoving)
        return FrogState::Hopping;
    return FrogState::Landed;
}

}  // namespace lily
