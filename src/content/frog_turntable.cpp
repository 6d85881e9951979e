#include "content/frog_turntable.h"

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "startup/variable_manager.h"

namespace lily::content {

void FrogTurntable::update() {
    eng::GameObject* frog = saveLoad->frogMain;
    const bool showing = screen->alpha > 0.0f;
    if (showing && !held_ && intro != nullptr && intro->isPlaying()) {
        intro->pause();
        held_ = true;
    }
    if (showing && introCam != nullptr) {
        introCam->setLocalPosition(varManager->introCamFrogSelectPos);
        introCam->setLocalEulerAngles(varManager->introCamFroSelectEuAng);
    }
    if (!showing && held_) {
        held_ = false;
        if (intro != nullptr)
            intro->resume();
    }
    if (frog != turning_ && turning_ != nullptr) {
        turning_->setLocalEulerAngles(kSeat);
        turning_ = nullptr;
    }
    if (!showing || frog == nullptr) {
        if (turning_ != nullptr)
            turning_->setLocalEulerAngles(kSeat);
        turning_ = nullptr;
        angle_ = 0.0f;
        return;
    }
    turning_ = frog;
    angle_ += kTurnSpeed * engine().time.deltaTime;
    if (angle_ >= 360.0f)
        angle_ -= 360.0f;
    // The frog sits turned 90 degrees about x in its pad, so the pad's up is its local -z
    // turned; about the world's up is the same as about the pad's normal.
    frog->setLocalEulerAngles(kSeat);
    const eng::Quat spin = glm::angleAxis(glm::radians(angle_), eng::Vec3(0.0f, 1.0f, 0.0f));
    frog->setRotation(spin * frog->rotation());
}

}  // namespace lily::content
