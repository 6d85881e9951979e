// Hopping and landing: a lane tap becomes a hop onto the pad ahead, a dive into a whirlpool, a
// fall into the water, or a crocodile's bite; the frog then moves towards its target every frame.
#include "run/main_control.h"

#include <cstdlib>

#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "run/function_calls.h"
#include "shared/audio_slots.h"
#include "shared/frogs.h"
#include "shared/lanes.h"
#include "shared/river.h"
#include "shared/skills.h"
#include "world/croc_surface.h"
#include "world/croc_underwater.h"
#include "world/id_0.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"

namespace lily {

namespace {
constexpr float kHopSpeed = 10.0f;           // jumpSpeed at every hop onto a pad
constexpr float kDiveSlowSpeed = 5.0f;       // jumpSpeed near the bottom of a dive
constexpr float kDiveSlowDistance = 1.8f;    // units from the dive target where the dive slows
constexpr float kUnderwaterDistance = 0.8f;  // units from the dive target where the frog is under
constexpr float kDiveDrop = 1.5f;            // how far the target and the landing spots drop
constexpr float kTurnRate = 10.0f;           // slerp factor per second towards the target
constexpr float kBigJumpStart = 0.1f;        // normalized start of "Frog_Big_Jump"
constexpr double kCrocEscapeTime = 0.783;    // timeline time of a crocodile the frog escaped
constexpr float kNormalResumeDelay = 0.09f;
constexpr float kHopMoveDelay = 0.001f;  // the frog starts moving one frame after a hop
constexpr float kDiveMoveDelay = 0.07f;
constexpr float kIsFlyingDelay = 0.9f;
constexpr float kLandingJumpStart = 0.08f;
constexpr float kResetHolderZ =
    kRowSpacing;  // local z of the landing spots after a reset: a row on
const eng::Vec3 kFrogOnPadEuler{90.0f, 0.0f, 0.0f};  // the frog's seat on a pad

// A surface crocodile the frog got away from (by a high jump or into a whirlpool) goes on to
// its closing section. Its jaws are disarmed either way: the frog that dives off a crocodile's
// pad is never bitten, whichever lanes the pad, the whirlpool and the jaws are in.
void sendCrocAway(MainControl& mc, CrocSurface& croc) {
    if (croc.attackCollider != nullptr)
        croc.attackCollider->enabled = false;
    mc.cancelInvoke("ExtraResume");
    croc.pD->setTime(kCrocEscapeTime);
    croc.pD->resume();
    mc.invoke("NormalResume", kNormalResumeDelay);
    croc.crcAnim->applyRootMotion = false;
}
}  // namespace

void MainControl::SetJump(std::int32_t pos, bool doubleTap) {
    // 1. Skills that grant the high jump without a double tap.
    const int frog = saveLoad->frogNum;
    bool d = doubleTap || (frog == kFrogORerir && isSlowmo) ||
             (frog == kFrogRerir && isCamoflauged) ||
             (frog == kFrogDaz && saveLoad->achievementsSaved.size() > 1 &&
              saveLoad->achievementsSaved[1]);
    bCol->enabled = true;  // 2
    if (pos < 0 || static_cast<std::size_t>(pos) >= gridSpotsTemp.size())
        return;
    movePt->setPosition(gridSpotsTemp[static_cast<std::size_t>(pos)]->position());  // 3

    if (pos == posVal || pos == hasRing) {  // 4
        cancelInvoke("MoveDelay");
        invoke("MoveDelay", kHopMoveDelay);
        if (pos == hasRing) {  // a dive
            setUnderwater = true;
            if (saveLoad->controlType != nullptr)
                saveLoad->controlType->gameObject()->setActive(false);
            if (setCroc != nullptr)
                sendCrocAway(*this, *setCroc);
        }
        if (setUnderwater) {
            SetFrogNormal();
            cancelInvoke("MoveDelay");
            invoke("MoveDelay", kDiveMoveDelay);
        } else {
            jumpSpeed = kHopSpeed;
            if ((currentPos == 0 || currentPos == 2) && std::abs(currentPos - pos) >= 2) {
                anim->play(frogBigJump, 0, kBigJumpStart);
            } else {
                anim->play(frogJump, 0, 0.0f);
            }
            SetFrogOnLilly(currentLily);
        }
        currentPos = pos;
        bool c = currentLilyID != nullptr && currentLilyID->hasCroc;  // a crocodile waits here
        if (d && c) {
            // The high jump escapes it.
            if (setCroc != nullptr)
                sendCrocAway(*this, *setCroc);
        } else if (c && !d && pos != hasRing) {
            Died(true);
        }
        return;
    }
    Died(false);  // 5: neither the pad nor a whirlpool in that lane
}

void MainControl::MoveDelay() {
    isMoving = true;
    cancelInvoke("MoveDelay");
}

void MainControl::MovePlayer() {
    const float dt = engine().time.deltaTime;
    anim->speed = animSpeed;
    eng::GameObject& frog = *player;
    eng::Vec3 v = movePt->position() - frog.position();
    if (v != eng::Vec3(0.0f)) {
        eng::Vec3 look = setUnderwater ? v : eng::Vec3(v.x, 0.0f, v.z);
        if (look != eng::Vec3(0.0f)) {
            frog.setRotation(
                eng::slerpClamped(frog.rotation(), eng::lookRotation(look), kTurnRate * dt));
        }
    }
    frog.setPosition(eng::moveTowards(frog.position(), movePt->position(),
                                      dt * jumpSpeed * static_cast<float>(underwaterSpeed)));
    if (setUnderwater && !isUnderwater) {
        float dist = glm::distance(frog.position(), movePt->position());
        if (dist < kDiveSlowDistance)
            jumpSpeed = kDiveSlowSpeed;
        if (dist < kUnderwaterDistance) {
            jumpPoints->translate({0.0f, -kDiveDrop, 0.0f});
            movePt->setPosition(movePt->position() - eng::Vec3(0.0f, kDiveDrop, 0.0f));
            prMan->ResetFlyGroup();
            isUnderwater = true;
            if (currentLilyID != nullptr) {
                currentLilyID->hasCroc = false;
                currentLilyID = nullptr;
            }
        }
    }
    AboveWaterFunctionScoring();
    UnderwaterFunctionScoring();
}

void MainControl::SetFrogOnLilly(eng::GameObject* pad) {
    if (pad == nullptr)
        return;
    player->setParent(pad, true);
    player->setLocalEulerAngles(kFrogOnPadEuler);
}

void MainControl::SetFrogNormal() {
    saveLoad->frogMain->setParent(gameObject(), true);
}

void MainControl::IsFlying() {
    isFlying = false;
    cancelInvoke("IsFlying");
}

eng::Routine MainControl::LandingSequence() {
    // A flight that ends before any probe reported a pad has no landing spot; the frog then
    // lands straight below the landing-spot holder's middle spot.
    std::size_t lane = posVal >= 0 && static_cast<std::size_t>(posVal) < gridSpotsTemp.size()
                           ? static_cast<std::size_t>(posVal)
                           : 1;
    movePt->setPosition(gridSpotsTemp[lane]->position());
    co_await eng::waitSeconds(wfs_delay);
    for (;;) {
        eng::Vec3 spot = gridSpotsTemp[lane]->position();
        player->setPosition(eng::moveTowards(player->position(), spot, engine().time.deltaTime));
        eng::Vec3 d = player->position() - spot;
        if (glm::dot(d, d) < kUnderwaterDistance * kUnderwaterDistance) {
            isMoving = true;
            jetPackOnce = false;
            emVal = 1;
            anim->play(frogJump, 0, kLandingJumpStart);
            if (saveLoad->physcialAccessories.size() > kJetpackAccessorySlot) {
                if (auto* a = saveLoad->physcialAccessories[kJetpackAccessorySlot]
                                  ->getComponent<eng::Animator>()) {
                    a->play("jetpack_close", 0, 0.0f);
                }
            }
            if (saveLoad->controlType != nullptr)
                saveLoad->controlType->gameObject()->setActive(true);
            // The lift-off took the lane buttons away; down again, the frog may hop on.
            fgB->ResetButtonInteractiveTrue();
            prMan->speedUpTo = 5.0f;
            frogFx->stop();
            frogFx->loop = false;
            if (static_cast<std::size_t>(kClipJetpackStart) < clips.size())
                frogFx->playOneShot(clips[kClipJetpackStart]);
            if (!isInvoking("IsFlying"))
                invoke("IsFlying", kIsFlyingDelay);
            stopRoutine("LandingSequence");
            co_return;
        }
        co_await eng::waitSeconds(wfs_delay);
    }
}

void MainControl::ResetMovePt() {
    isMoving = false;
    isUnderwater = false;
    isSetUnderwater = false;
    setUnderwater = false;
    hasSurfaced = false;
    underwaterSet = false;
    for (eng::WhirlpoolEffect* w : prMan->whrlScrpt) {
        eng::GameObject* whirl = w->gameObject()->parent();
        if (auto* col = whirl->getComponent<eng::BoxCollider>())
            col->enabled = false;
        whirl->setActive(false);
    }
    for (Procedural_block* b : prMan->generateItems) {
        if (b->whirlpoolLilies != nullptr)
            b->whirlpoolLilies->gameObject()->setActive(true);
        b->setEnabled(true);
    }
    hasRing = kNoWhirlpool;
    jumpPoints->setLocalPosition({0.0f, 0.0f, kResetHolderZ});
    underwaterTarget->setLocalPosition({0.0f, 0.0f, kResetHolderZ});
    fnCalls->ResetFrog();
}

void MainControl::CheckCrocPos(ID_0* id0) {
    if (setCroc == nullptr || id0 == nullptr)
        return;
    Procedural_block* block = setCroc->gameObject()->getComponentInParent<Procedural_block>();
    // Only the three exact pad offsets name a lane; any other value keeps the last one.
    float x = id0->gameObject()->localPosition().x;
    if (x == -0.4f) {
        posA = -1;
    } else if (x == 0.0f) {
        posA = 0;
    } else if (x == 0.4f) {
        posA = 1;
    }
    posB = setPosB;
    if (block != nullptr)
        block->CrocPositions();
}

}  // namespace lily
