// The run's operations of the command class: the lane buttons and the pad-activation trigger.
#include "run/function_calls.h"

#include "platform/engine.h"
#include "run/main_control.h"
#include "startup/variable_manager.h"
#include "world/croc_underwater.h"
#include "world/id_0.h"
#include "world/id_1.h"
#include "world/player_death.h"
#include "world/procedural_block.h"

namespace lily {

namespace {
// A second pad's local x beyond these thresholds is a lane offset of -1 or 1.
constexpr float kLaneOffsetThreshold = 0.2f;
}  // namespace

void FunctionCalls::registerRunCalls() {}

// A press of a lane button: the first press of a pending tap starts the double-tap window; the
// last lane pressed wins.
void FunctionCalls::AddTapCount(std::int32_t pos) {
    MainControl& mc = *varManager->mainControl;
    if (mc.tapCount == 0)
        mc.curTime = static_cast<float>(engine().time.time);
    if (mc.tapCount <= 1)
        mc.tapCount += 1;
    mc.tapPos = pos;
}

void FunctionCalls::TouchControls(std::int32_t dir, bool doubleTap) {
    if (dir >= 0 && dir <= 2)
        varManager->mainControl->SetJump(dir, doubleTap);
}

// The pad-activation trigger ahead of the frog: raises the pads it meets and decides the
// surface crocodiles.
void FunctionCalls::onTriggerEnter(eng::Collider& other) {
    eng::GameObject* o = other.gameObject();
    if (!o->compareTag("Lilly") && !o->compareTag("Ring"))
        return;
    MainControl& mc = *varManager->mainControl;
    if (ID_0* id0 = o->getComponentInParent<ID_0>()) {
        id0->active = true;
        if (mc.setCroc == nullptr && !mc.hasSurfaced && !mc.isFlying && !mc.hasRevived)
            mc.pScr->SpawnCrocs(other);
        return;
    }
    if (ID_1* id1 = o->getComponentInParent<ID_1>()) {
        id1->active = true;
        if (!mc.setUnderwater && mc.setCroc != nullptr)
            ActivateLily(id1->gameObject()->localPosition().x);
    }
}

void FunctionCalls::ActivateLily(float pos) {
    MainControl& mc = *varManager->mainControl;
    mc.setPosB = pos < -kLaneOffsetThreshold ? -1 : pos > kLaneOffsetThreshold ? 1 : 0;
    PlayerDeath& pd = *mc.pScr;
    if (pd.rootPD != nullptr) {
        mc.CheckCrocPos(pd.iD0);
        if (auto* a = pd.rootPD->gameObject()->getComponent<eng::Animator>())
            a->applyRootMotion = false;
        pd.rootPD->setTime(0.0);
        pd.rootPD->play();
        pd.rootPD = nullptr;
    }
}

}  // namespace lily
