// Touch controls: the lane buttons above water, and two-finger steering underwater and in flight
// (the left half of the screen drags forward and sideways, the right half up and down).
#include "run/main_control.h"

#include <algorithm>
#include <cmath>

#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "run/function_calls.h"
#include "shared/audio_slots.h"
#include "shared/frogs.h"
#include "shared/label_number.h"
#include "startup/variable_manager.h"
#include "store/game_center.h"
#include "world/id_0.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"

namespace lily {

namespace {
constexpr float kDoubleTapWindow = 0.15f;  // seconds from the first press
constexpr int kMaxTouchesRead = 2;
constexpr float kSteerAheadLimit = 9.5f;  // units ahead of the camera where steering stops
constexpr float kDownDragCap = 0.001f;    // the left finger's downward drag gives at most this
constexpr float kNoLiftAmount = 1e-7f;    // up/down amount without a tracked right finger
constexpr float kFlightSideLimit = 2.0f;
constexpr float kFlightZMin = -23.0f;  // flight target z limits, from the camera's z
constexpr float kFlightZMax = -20.0f;
constexpr float kFlightForwardFactor = 0.5f;
constexpr float kFlightStartAhead = 0.25f;
constexpr float kUnderwaterMessageDelay = 0.85f;
constexpr float kJetpackLoopDelay = 0.55f;
constexpr float kFlightSpeed = 2.0f;
constexpr float kORerirSwimGoal = 5000.0f;  // total units swum for O'Rerir's swim achievement
constexpr float kDavoSwimGoal = 1000.0f;
// Emission rates, particles per second.
constexpr float kBubblesTrack = 13.0f, kBubblesAdvance = 46.0f, kBubblesIdle = 2.0f;
constexpr float kFlamesTrack = 38.0f, kFlamesAdvance = 50.0f, kFlamesCoast = 26.0f;
}  // namespace

void MainControl::setBubbleRate(float rate) {
    for (std::size_t i = 2; i < psHolder.size() && i < 6; ++i) psHolder[i]->rateOverTime = rate;
}

void MainControl::setFlameRate(float rate) {
    for (std::size_t i = 0; i < psHolder.size() && i < 2; ++i) psHolder[i]->rateOverTime = rate;
}

void MainControl::ControlTypeOne() {
    if (tapCount <= 0 || static_cast<float>(engine().time.time) - curTime < kDoubleTapWindow)
        return;
    fnCalls->TouchControls(tapPos, tapCount > 1);
    fgB->ResetButtonInteractive();
    int slot = kClipTap1 + engine().random.range(0, 3);
    if (static_cast<std::size_t>(slot) < clips.size())
        frogFx->playOneShot(clips[static_cast<std::size_t>(slot)]);
    tapCount = 0;
}

void MainControl::ControlTypeTwo() {
    const eng::Input& in = engine().input;
    const eng::Services& screen = engine().services;
    // The halves meet at the middle column (integer division of the width). The touch's x is
    // compared as it is: only a touch exactly on the column counts for both halves.
    const float boundary = static_cast<float>(screen.screenWidth / 2);
    const float wUnit = static_cast<float>(screen.screenWidth) / frogSwimAccuracy;
    const float hUnit = static_cast<float>(screen.screenHeight) / frogSwimAccuracy;
    const float k = swimSpeed * static_cast<float>(underwaterSpeed);
    eng::GameObject* holder = fnCalls->varManager->mainCamHolder;

    // The two finger slots are indexed by finger id. The platform hands out small ids, reused as
    // fingers lift; a touch with an id outside the two slots (a third finger) is not read.
    auto slotOf = [](int id) {
        return id >= 0 && id < 2 ? static_cast<std::size_t>(id) : std::size_t(2);
    };
    // A left-half finger: the first one starts tracking (and whatever the mode does then); the
    // tracked one's latest position is the drag's far end.
    auto readLeftFinger = [&](const eng::Touch& t, auto&& startTracking) {
        if (t.position.x > boundary)
            return;
        if (finId1 == -1) {
            finId1 = t.fingerId;
            myTouches[slotOf(finId1)] = t;
            firstPressPos = myTouches[slotOf(finId1)].position;
            startTracking();
        } else {
            myTouches[slotOf(finId1)] = t;
            secondPressPos = myTouches[slotOf(finId1)].position;
        }
    };
    auto readRightFinger = [&](const eng::Touch& t, float& vy) {
        if (t.position.x < boundary)
            return;
        if (finId2 == -1) {
            finId2 = t.fingerId;
            myTouches[slotOf(finId2)] = t;
            firstPressPosR = t.position;
        } else {
            frogCloseToTarget = true;
            myTouches[slotOf(finId2)] = t;
            secondPressPosR = myTouches[slotOf(finId2)].position;
            vy = (secondPressPosR.y - firstPressPosR.y) / hUnit;
        }
    };
    auto releaseEnded = [&](const eng::Touch& t) {
        if (t.phase != eng::TouchPhase::Ended)
            return;
        if (t.fingerId == finId1) {
            finId1 = -1;
        } else if (t.fingerId == finId2) {
            finId2 = -1;
        }
    };
    auto showDistanceScore = [&] {
        forwardDist = holder->localPosition().z - startNorm;
        writeLabelInt(*lilyScore, static_cast<std::int64_t>(lilyCurrentScore) +
                                      static_cast<std::int64_t>(forwardDist));
    };
    auto tooFarAhead = [&] {
        return player->position().z - mainCam->position().z > kSteerAheadLimit;
    };

    if (setUnderwater) {
        if (saveLoad->popupMessagesPlayed.size() > 3 && !saveLoad->popupMessagesPlayed[3]) {
            invoke("SetMessageUnderwater", kUnderwaterMessageDelay);
        }
        hasResetParticles = false;
        if (in.touchCount() > 0) {
            setTouch = false;
            if (in.touchCount() > kMaxTouchesRead)
                return;
            float vy = kNoLiftAmount;
            for (int i = 0; i < in.touchCount(); ++i) {
                const eng::Touch& t = in.getTouch(i);
                if (slotOf(t.fingerId) >= 2)
                    continue;
                readLeftFinger(t, [&] {
                    movePt->setPosition(player->position());
                    setBubbleRate(kBubblesTrack);
                });
                readRightFinger(t, vy);
                releaseEnded(t);
                if (tooFarAhead())
                    return;
                float dx = (secondPressPos.x - firstPressPos.x) / wUnit;
                // Dragging up gives a forward amount in proportion; dragging down only a trace.
                float fwd =
                    std::abs(std::min(firstPressPos.y - secondPressPos.y, kDownDragCap)) / hUnit;
                if (frogCloseToTarget) {
                    eng::Vec3 p = movePt->localPosition();
                    movePt->setLocalPosition(
                        {std::clamp(p.x + dx / k, -blockSize, blockSize),
                         std::clamp(p.y + vy / k, underwaterMin, underwaterMax), p.z + fwd / k});
                    frogCloseToTarget = false;
                    setBubbleRate(kBubblesAdvance);
                }
                anim->setFloat(frogBlendX, dx);
                anim->setFloat(frogBlendY, fwd);
            }
        } else if (!setTouch) {
            anim->setFloat(frogBlendX, 0.0f);
            anim->setFloat(frogBlendY, 0.0f);
            setBubbleRate(kBubblesIdle);
            setTouch = true;
        }
        if (!isSetUnderwater) {
            // The one-time set-up of this dive.
            if (jetPackActive)
                fnCalls->CheckAchvForSkillButton(false);
            UnderwaterMode();
            startNorm = holder->localPosition().z;
            lilyCurrentScore = readLabelInt(*lilyScore).value_or(0);
            setAboveWater = false;
            isSetUnderwater = true;
            for (Procedural_block* b : prMan->generateItems) {
                if (b->whirlpoolLilies != nullptr)
                    b->whirlpoolLilies->gameObject()->setActive(false);
                b->setEnabled(true);
            }
        }
        showDistanceScore();
        const int frog = saveLoad->frogNum;
        const auto& done = saveLoad->achievementsSaved;
        if (frog == kFrogORerir && done.size() > 10 && !done[10] &&
            forwardDistORerir + forwardDist >= kORerirSwimGoal)
            gC->AchvForAll(10);
        if (frog == kFrogDavo && done.size() > 4 && !done[4] &&
            forwardDistDavo + forwardDist >= kDavoSwimGoal)
            gC->AchvForAll(4);
    } else if (!hasResetParticles) {
        setBubbleRate(0.0f);
        hasResetParticles = true;
    }

    if (setJetpack && !setUnderwater) {
        if (!jetPackOnce) {
            prMan->SetSpeedTo(kFlightSpeed);
            startNorm = holder->localPosition().z;
            lilyCurrentScore = readLabelInt(*lilyScore).value_or(0);
            jetPackOnce = true;
            if (currentLilyID != nullptr) {
                currentLilyID->hasCroc = false;
                currentLilyID = nullptr;
            }
            if (static_cast<std::size_t>(kClipJetpackStart) < clips.size())
                frogFx->playOneShot(clips[kClipJetpackStart]);
            invoke("JetpackLoop", kJetpackLoopDelay);
        }
        showDistanceScore();
        if (in.touchCount() > 0) {
            setTouch = false;
            emVal = 1;
            if (in.touchCount() > kMaxTouchesRead)
                return;
            float vy = kNoLiftAmount;
            for (int i = 0; i < in.touchCount(); ++i) {
                const eng::Touch& t = in.getTouch(i);
                if (slotOf(t.fingerId) >= 2)
                    continue;
                readLeftFinger(t, [&] {
                    setFlameRate(kFlamesTrack);
                    movePt->setPosition(player->position() +
                                        eng::Vec3(0.0f, 0.0f, kFlightStartAhead));
                });
                readRightFinger(t, vy);
                releaseEnded(t);
                // In flight a drag either way moves the target forward.
                float fwd = std::abs(firstPressPos.y - secondPressPos.y) / hUnit;
                forwardValJP = fwd / (k * kFlightForwardFactor);
                if (tooFarAhead())
                    return;
                float dx = (secondPressPos.x - firstPressPos.x) / wUnit;
                if (frogCloseToTarget) {
                    setFlameRate(kFlamesAdvance);
                    eng::Vec3 p = movePt->localPosition();
                    float camZ = mainCam->position().z;
                    movePt->setLocalPosition(
                        {std::clamp(p.x + dx / k, -kFlightSideLimit, kFlightSideLimit),
                         std::clamp(p.y + vy / k, skyMin, skyMax),
                         std::clamp(p.z + forwardValJP, camZ + kFlightZMin, camZ + kFlightZMax)});
                    frogCloseToTarget = false;
                }
                anim->setFloat(frogBlendX, dx);
                anim->setFloat(frogBlendY, fwd);
                if (finId1 == -1 && finId2 == -1) {
                    forwardValJP = kFlightForwardFactor;
                    setFlameRate(kFlamesCoast);
                }
            }
        } else if (emVal == 1) {
            firstPressPosR = eng::Vec2(0.0f);
            firstPressPos = eng::Vec2(0.0f);
            forwardValJP = 0.0f;
            setFlameRate(0.0f);
            emVal = 0;
        }
    }

    if (!setJetpack && emVal == 1) {
        setFlameRate(0.0f);
        emVal = 0;
    }
}

}  // namespace lily
