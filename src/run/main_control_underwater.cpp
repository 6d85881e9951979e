// Underwater mode: the dive takes the camera below the surface with its own look, the surface
// objects are cleared away, and only the blocks near the frog animate.
#include "run/main_control.h"

#include "platform/media.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"

namespace lily {

namespace {
constexpr float kWhirlpoolRadius = 2.0f;  // every whirlpool's radius when the scenery switches
}  // namespace

void MainControl::SetWaterItemsShown(bool active) {
    for (Procedural_block* b : prMan->generateItems) {
        if (b->waterItemsLeftGrp != nullptr) b->waterItemsLeftGrp->setActive(active);
        if (b->waterItemsRightGrp != nullptr) b->waterItemsRightGrp->setActive(active);
        // The pads' holders stay shown either way.
        if (b->lilySpawn != nullptr) b->lilySpawn->setActive(true);
        if (b->lilySpawn2 != nullptr) b->lilySpawn2->setActive(true);
    }
    for (eng::WhirlpoolEffect* w : prMan->whrlScrpt) w->radius = kWhirlpoolRadius;
}

}  // namespace lily
