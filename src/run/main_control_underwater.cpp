// Underwater mode: the dive takes the camera below the surface with its own look, the surface
// objects are cleared away, and only the blocks near the frog animate.
#include "run/main_control.h"

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/timeline.h"
#include "run/function_calls.h"
#include "shared/audio_slots.h"
#include "startup/variable_manager.h"
#include "world/array_holder.h"
#include "world/croc_surface.h"
#include "world/croc_underwater.h"
#include "world/player_death.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"

namespace lily {

namespace {
constexpr float kUnderwaterRiverSpeed = 0.5f;
constexpr float kUnderwaterTargetSpeed = 2.0f;
constexpr float kDescentStep = 0.0625f;      // growth of the descent speed per step
constexpr float kDescentMax = 8.0f;          // units (or degrees) per second
constexpr float kUnderwaterLookY = -1.564f;  // camera-local height where the underwater look starts
constexpr float kWhirlpoolRadius = 2.0f;     // every whirlpool's radius when the scenery switches
constexpr float kAnimsCheckInterval = 0.25f;
constexpr std::size_t kUnderwaterPose = 3;  // mainCmTgt entry of the camera's underwater pose

// Switching a holder on or off switches every animation in its list and records it.
void switchHolder(ArrayHolder& h, bool on) {
    for (eng::Animator* a : h.animations) a->enabled = on;
    h.arrayStatus = on;
}

void switchBlock(Procedural_block& b, bool on, bool onlyActive) {
    for (auto* list : {&b.landSegments, &b.groupsUnderwater}) {
        for (ArrayHolder* h : *list) {
            if (onlyActive && !h->gameObject()->activeSelf())
                continue;
            if (h->arrayStatus != on)
                switchHolder(*h, on);
        }
    }
}
}  // namespace

void MainControl::UnderwaterMode() {
    anim->play(frogDiveIn, 0, 0.0f);
    if (static_cast<std::size_t>(kClipDive) < clips.size())
        frogFx->playOneShot(clips[kClipDive]);
    hasSurfaced = true;  // no pad crocodile meanwhile
    startRoutine("MoveUnderwater");
    for (std::size_t i = 0; i < prMan->crcUndwtr.size(); ++i) {
        CrocUnderwater* c = prMan->crcUndwtr[i];
        c->setEnabled(true);
        c->SetCurrentState(CrocState::Wander);
        // A crocodile waiting in the pool comes to its marker, which travels with the camera:
        // left where the last surfacing put it, it would lie far behind a frog that has hopped
        // on for a while, and the blocks laid during the swim (which take only crocodiles ahead
        // of the frog) would never place it.
        const bool inUse = i < crocsUnderwaterSet.size() && crocsUnderwaterSet[i];
        if (!inUse && !c->gameObject()->activeSelf() && c->target != nullptr)
            c->gameObject()->setPosition(c->target->position());
    }
    prMan->speed = kUnderwaterRiverSpeed;
    prMan->speedUpTo = kUnderwaterTargetSpeed;
}

// The camera goes down to its underwater pose, faster and faster.
eng::Routine MainControl::MoveUnderwater() {
    float s = 0.0f;
    co_await eng::waitSeconds(wfs_delay);
    eng::GameObject* pose =
        mainCmTgt.size() > kUnderwaterPose ? mainCmTgt[kUnderwaterPose] : nullptr;
    if (pose == nullptr)
        co_return;
    for (;;) {
        const float dt = engine().time.deltaTime;
        if (s < kDescentMax)
            s += kDescentStep;
        mainCam->setLocalPosition(
            eng::moveTowards(mainCam->localPosition(), pose->localPosition(), s * dt));
        mainCam->setLocalEulerAngles(
            eng::moveTowards(mainCam->localEulerAngles(), pose->localEulerAngles(), s * dt));
        if (mainCam->localPosition().y <= kUnderwaterLookY && !underwaterSet) {
            volm->profile = fnCalls->varManager->ppUnderwater;
            SetWaterItemsShown(false);
            fnCalls->SoundThemeSwitch(kThemeUnderwater);
            prMan->FadeWhirlpool();
            underwaterSet = true;
        }
        if (eng::approxEqual(mainCam->localEulerAngles(), pose->localEulerAngles()) &&
            eng::approxEqual(mainCam->localPosition(), pose->localPosition())) {
            // At the pose: the surface objects of every block are cleared away.
            for (Procedural_block* b : prMan->generateItems) {
                if (b->crocBody != nullptr)
                    b->crocBody->setActive(false);
                if (b->crocHead != nullptr)
                    b->crocHead->setActive(false);
                if (b->crocSpawn != nullptr && b->crocSpawn->pD != nullptr) {
                    b->crocSpawn->pD->setTime(0.0);
                    b->crocSpawn->pD->stop();
                    b->crocSpawn->pD->setTime(0.0);
                }
                if (b->lilySpawn != nullptr)
                    b->lilySpawn->setActive(false);
                if (b->lilySpawn2 != nullptr)
                    b->lilySpawn2->setActive(false);
                for (eng::GameObject* g : b->gemItems) {
                    g->setActive(false);
                    if (auto* col = g->getComponent<eng::Collider>())
                        col->enabled = false;
                }
            }
            setCroc = nullptr;
            pScr->rootPD = nullptr;
            stopRoutine("MoveUnderwater");
            co_return;
        }
        co_await eng::waitSeconds(wfs_delay);
    }
}

void MainControl::SetWaterItemsShown(bool active) {
    for (Procedural_block* b : prMan->generateItems) {
        if (b->waterItemsLeftGrp != nullptr)
            b->waterItemsLeftGrp->setActive(active);
        if (b->waterItemsRightGrp != nullptr)
            b->waterItemsRightGrp->setActive(active);
        // The pads' holders stay shown either way.
        if (b->lilySpawn != nullptr)
            b->lilySpawn->setActive(true);
        if (b->lilySpawn2 != nullptr)
            b->lilySpawn2->setActive(true);
    }
    for (eng::WhirlpoolEffect* w : prMan->whrlScrpt) w->radius = kWhirlpoolRadius;
}

void MainControl::SetMessageUnderwater() {
    pScr->PlayVideoPopup(1, 4, 5, 3, 3, 3, 1, saveLoad->mainCamData);
    cancelInvoke("SetMessageUnderwater");
}

void MainControl::UnderwaterAnimationsToggle() {
    if (underwaterSet != animSet) {
        const eng::Vec3 frog = player->position();
        const float r2 = loadAnimDistance * loadAnimDistance;
        for (Procedural_block* b : prMan->generateItems) {
            eng::Vec3 d = b->gameObject()->position() - frog;
            // A block exactly loadAnimDistance away counts as far.
            if (underwaterSet && !(glm::dot(d, d) < r2))
                continue;
            if (underwaterSet) {
                switchBlock(*b, true, true);
            } else {
                for (auto* list : {&b->landSegments, &b->groupsUnderwater}) {
                    for (ArrayHolder* h : *list) {
                        if (h->arrayStatus)
                            switchHolder(*h, false);
                    }
                }
            }
        }
        animSet = underwaterSet;
    }
    if (underwaterSet && !isInvoking("SetAnimsCheck"))
        invoke("SetAnimsCheck", kAnimsCheckInterval);
}

void MainControl::SetAnimsCheck() {
    const eng::Vec3 frog = player->position();
    const float r2 = loadAnimDistance * loadAnimDistance;
    for (Procedural_block* b : prMan->generateItems) {
        eng::Vec3 d = b->gameObject()->position() - frog;
        switchBlock(*b, glm::dot(d, d) < r2, true);
    }
    cancelInvoke("SetAnimsCheck");
}

}  // namespace lily
