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

namespace {

// The two finger slots are indexed by finger id. The platform hands out small ids, reused as
// fingers lift; a touch with an id outside the two slots (a third finger) is not read.
std::size_t slotOf(int id) {
    return id >= 0 && id < 2 ? static_cast<std::size_t>(id) : std::size_t(2);
}

// The halves meet at the middle column (integer division of the width). The touch's x is
// compared as it is: only a touch exactly on the column counts for both halves.
float halvesBoundary(const eng::Services& screen) {
    return static_cast<float>(screen.screenWidth / 2);
}

}  // namespace

void MainControl::readFingers(const eng::Touch& t, float& vy, bool flight) {
    const eng::Services& screen = engine().services;
    const float boundary = halvesBoundary(screen);
    const float hUnit = static_cast<float>(screen.screenHeight) / frogSwimAccuracy;
    // 1. Left half: the first finger starts tracking, the tracked one's latest position is the
    // drag's far end.
    if (t.position.x <= boundary) {
        if (finId1 == -1) {
            finId1 = t.fingerId;
            myTouches[slotOf(finId1)] = t;
            firstPressPos = myTouches[slotOf(finId1)].position;
            if (flight) {
                setFlameRate(kFlamesTrack);
                movePt->setPosition(player->position() + eng::Vec3(0.0f, 0.0f, kFlightStartAhead));
            } else {
                movePt->setPosition(player->position());
                setBubbleRate(kBubblesTrack);
            }
        } else {
            myTouches[slotOf(finId1)] = t;
            secondPressPos = myTouches[slotOf(finId1)].position;
        }
    }
    // 2. Right half: up and down.
    if (t.position.x >= boundary) {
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
    }
    // 3. An ended touch releases its finger; a cancelled one releases nothing.
    if (t.phase == eng::TouchPhase::Ended) {
        if (t.fingerId == finId1) {
            finId1 = -1;
        } else if (t.fingerId == finId2) {
            finId2 = -1;
        }
    }
}

void MainControl::showDistanceScore() {
    eng::GameObject* holder = fnCalls->varManager->mainCamHolder;
    forwardDist = holder->localPosition().z - startNorm;
    writeLabelInt(*lilyScore, static_cast<std::int64_t>(lilyCurrentScore) +
                                  static_cast<std::int64_t>(forwardDist));
}

bool MainControl::steerUnderwater() {
    const eng::Input& in = engine().input;
    const eng::Services& screen = engine().services;
    const float wUnit = static_cast<float>(screen.screenWidth) / frogSwimAccuracy;
    const float hUnit = static_cast<float>(screen.screenHeight) / frogSwimAccuracy;
    const float k = swimSpeed * static_cast<float>(underwaterSpeed);
    // 1. The tutorial message of the dive, until it has been shown.
    if (saveLoad->popupMessagesPlayed.size() > 3 && !saveLoad->popupMessagesPlayed[3]) {
        invoke("SetMessageUnderwater", kUnderwaterMessageDelay);
    }
    // 2.
    hasResetParticles = false;
    // 3. The fingers steer the target.
    if (in.touchCount() > 0) {
        setTouch = false;
        if (in.touchCount() > kMaxTouchesRead)
            return false;
        float vy = kNoLiftAmount;
        for (int i = 0; i < in.touchCount(); ++i) {
            const eng::Touch& t = in.getTouch(i);
            if (slotOf(t.fingerId) >= 2)
                continue;
            readFingers(t, vy, false);
            if (player->position().z - mainCam->position().z > kSteerAheadLimit)
                return false;
            float dx = (secondPressPos.x - firstPressPos.x) / wUnit;
            // Dragging up gives a forward amount in proportion; dragging down only a trace.
            float fwd =
                std::abs(std::min(firstPressPos.y - secondPressPos.y, kDownDragCap)) / hUnit;
            if (frogCloseToTarget) {
                eng::Vec3 p = movePt->localPosition();
                movePt->setLocalPosition({std::clamp(p.x + dx / k, -blockSize, blockSize),
                                          std::clamp(p.y + vy / k, underwaterMin, underwaterMax),
                                          p.z + fwd / k});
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
    // 4. The one-time set-up of this dive.
    if (!isSetUnderwater) {
        if (jetPackActive)
            fnCalls->CheckAchvForSkillButton(false);
        UnderwaterMode();
        startNorm = fnCalls->varManager->mainCamHolder->localPosition().z;
        lilyCurrentScore = readLabelInt(*lilyScore).value_or(0);
        setAboveWater = false;
        isSetUnderwater = true;
        for (Procedural_block* b : prMan->generateItems) {
            if (b->whirlpoolLilies != nullptr)
                b->whirlpoolLilies->gameObject()->setActive(false);
            b->setEnabled(true);
        }
    }
    // 5.
    showDistanceScore();
    // 6. The swim achievements.
    const int frog = saveLoad->frogNum;
    const auto& done = saveLoad->achievementsSaved;
    if (frog == kFrogORerir && done.size() > 10 && !done[10] &&
        forwardDistORerir + forwardDist >= kORerirSwimGoal)
        gC->AchvForAll(10);
    if (frog == kFrogDavo && done.size() > 4 && !done[4] &&
        forwardDistDavo + forwardDist >= kDavoSwimGoal)
        gC->AchvForAll(4);
    return true;
}

bool MainControl::steerFlight() {
    const eng::Input& in = engine().input;
    const eng::Services& screen = engine().services;
    const float wUnit = static_cast<float>(screen.screenWidth) / frogSwimAccuracy;
    const float hUnit = static_cast<float>(screen.screenHeight) / frogSwimAccuracy;
    const float k = swimSpeed * static_cast<float>(underwaterSpeed);
    // 1. The first frame of the flight.
    if (!jetPackOnce) {
        prMan->SetSpeedTo(kFlightSpeed);
        startNorm = fnCalls->varManager->mainCamHolder->localPosition().z;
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
    // 2.
    showDistanceScore();
    // 3. The fingers steer the target.
    if (in.touchCount() > 0) {
        setTouch = false;
        emVal = 1;
        if (in.touchCount() > kMaxTouchesRead)
            return false;
        float vy = kNoLiftAmount;
        for (int i = 0; i < in.touchCount(); ++i) {
            const eng::Touch& t = in.getTouch(i);
            if (slotOf(t.fingerId) >= 2)
                continue;
            readFingers(t, vy, true);
            // In flight a drag either way moves the target forward.
            float fwd = std::abs(firstPressPos.y - secondPressPos.y) / hUnit;
            forwardValJP = fwd / (k * kFlightForwardFactor);
            if (player->position().z - mainCam->position().z > kSteerAheadLimit)
                return false;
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
    return true;
}

void MainControl::ControlTypeTwo() {
    // 4. The swim; 5. above the water, the bubbles stop once.
    if (setUnderwater) {
        if (!steerUnderwater())
            return;
    } else if (!hasResetParticles) {
        setBubbleRate(0.0f);
        hasResetParticles = true;
    }
    // 6. The flight.
    if (setJetpack && !setUnderwater) {
        if (!steerFlight())
            return;
    }
    // 7. A landing ended the flight: the flames go out once.
    if (!setJetpack && emVal == 1) {
        setFlameRate(0.0f);
        emVal = 0;
    }
}

}  // namespace lily
