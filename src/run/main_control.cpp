/*
 * Drives a run frame by frame: update() handles taps, then steering, then either the jetpack
 * camera or the death check, then the smaller per-frame jobs. The steps talk to one another
 * through shared flags, so their order matters: a flag changed by one step is seen by the later
 * ones in the same frame. Delayed work goes through calls registered by name in the constructor,
 * which start() and the steps then schedule. describe() lists the same state by name in the
 * engine's field table.
 */
#include "run/main_control.h"

#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/log.h"
#include "run/function_calls.h"
#include "shared/audio_slots.h"
#include "store/game_center.h"
#include "world/croc_surface.h"
#include "world/croc_underwater.h"
#include "world/id_0.h"
#include "world/id_2.h"
#include "world/player_death.h"
#include "world/position_choice.h"
#include "world/procedural_manager.h"
#include "world/vuraz_attack.h"

namespace lily {

namespace {
// The lane gate lets taps through only while the camera is this much further behind the frog
// than the closest distance allowed (units along z), so a hop never starts into the death check.
constexpr float kLaneGateMargin = 0.4f;
// The death camera's speed grows by this much every frame it runs (a per-frame growth: the
// pull-back is meant to accelerate frame by frame).
constexpr float kDeathCamAcceleration = 0.5f;
// Multiplied by the frame time, so at 60 frames a second the camera closes a third of the
// remaining angle each frame; the factor reaches 1 at a frame of 0.05 s.
constexpr float kDeathCamTurnRate = 20.0f;  // slerp factor per second towards the frog
constexpr float kDeathCamArrived = 0.1f;    // units from initPos that count as arrived
// A full collection of unreferenced memory is requested every this many frames.
constexpr std::uint64_t kCollectEveryFrames = 30;
constexpr float kJetpackLandingDistance = 6.0f;  // units between the landing point and the camera
}  // namespace

// The strings are what invoke, cancelInvoke and startRoutine look for, so a method renamed here
// must be renamed at those calls too. The lambdas capture this, so they hold only as long as the
// object stays alive at its address.
MainControl::MainControl() {
    registerCall("SetCrocsWithDelay", [this] { SetCrocsWithDelay(); });
    registerCall("DisableCrocs", [this] { DisableCrocs(); });
    registerCall("MoveDelay", [this] { MoveDelay(); });
    registerCall("IsFlying", [this] { IsFlying(); });
    registerCall("NormalResume", [this] { NormalResume(); });
    registerCall("ExtraResume", [this] { ExtraResume(); });
    registerCall("ResetTimeScale", [this] { ResetTimeScale(); });
    registerCall("PromptUsr", [this] { PromptUsr(); });
    // Registered as a routine because startRoutine needs the object the method returns; a plain
    // call would throw that result away.
    registerRoutine("LandingSequence", [this] { return LandingSequence(); });
    registerCall("SetMessageUnderwater", [this] { SetMessageUnderwater(); });
    registerCall("SetAnimsCheck", [this] { SetAnimsCheck(); });
    registerRoutine("MoveUnderwater", [this] { return MoveUnderwater(); });
    registerCall("JetpackLoop", [this] { JetpackLoop(); });
    // The intro's timeline sets the sun in motion; the home screen's binding rests it.
    registerCall("SunMotion", [this] { SetDefaultLightSettings(true); });
    registerCall("SetHomeLightValues", [this] { SetHomeLightValues(); });
}

void MainControl::start() {
    engine().input.multiTouchEnabled = true;
    // From here on movePt and underwaterTarget are the same object, so when JetpackCameraFollow
    // shifts movePt it shifts the underwater target as well.
    movePt = underwaterTarget;
    invoke("SetCrocsWithDelay", 0.5f);
}

// Switches the underwater crocodiles on for a short spell: counted from start() they come on at
// about 0.5 s and go off at about 0.7 s, when DisableCrocs runs. prMan and the entries of
// crcUndwtr must be set by then, as neither is tested for null.
void MainControl::SetCrocsWithDelay() {
    for (CrocUnderwater* c : prMan->crcUndwtr) c->gameObject()->setActive(true);
    invoke("DisableCrocs", 0.2f);
    cancelInvoke("SetCrocsWithDelay");
}

void MainControl::DisableCrocs() {
    // The crocodiles go inactive but keep their behaviour enabled, ready for the dive.
    for (CrocUnderwater* c : prMan->crcUndwtr) c->gameObject()->setActive(false);
    cancelInvoke("DisableCrocs");
}

// Clears only the initialStart flag of fgB; the messages list and the message labels keep what
// they hold.
void MainControl::ResetMessages() {
    fgB->initialStart = false;
}

void MainControl::update() {
    // The gate and the death check share frogCamDist. With the frog at z 20 and a frogCamDist of
    // 5, taps are handled while the camera is below 14.6 and death begins above 15; in the band
    // between, the run goes on but no new hop starts.
    const float camZ = mainCam->position().z;
    const float frogZ = anim->gameObject()->position().z;

    // 1. Lane gate: a pending tap is handled only while the camera is far enough behind.
    if (camZ < frogZ - (frogCamDist + kLaneGateMargin)) {
        ControlTypeOne();
    } else {
        fgB->ResetButtonInteractive();
    }

    // 2. Swim and flight steering.
    ControlTypeTwo();

    // 3. Jetpack camera follow, or the death check, on the flags as they are now.
    if (setJetpack && jetPackActive) {
        JetpackCameraFollow();
    } else if (!restarted && !setJetpack) {
        // While setJetpack is on without jetPackActive neither branch runs, so the camera is not
        // followed and the frog cannot die. Once restarted is set the check stays off until that
        // flag is cleared.
        DeathCheck();
    }

    UnderwaterAnimationsToggle();  // 4
    RandFrogSFX();                 // 5
    if (isMoving)
        MovePlayer();  // 6

    // 7. The tutorial popup at score 8. A score that jumps past 8 (a dive adds whole swum units
    // at once) does not show it.
    if (scoreVal == 8 && saveLoad->popupMessagesPlayed.size() > 2 &&
        !saveLoad->popupMessagesPlayed[2]) {
        // The size test comes before the index, so a list with fewer than three entries is never
        // read past its end. The condition is tested every frame, so the call repeats while the
        // score stays at 8 and entry 2 is still false.
        pScr->PlayVideoPopup(1, 8, 6, 3, 2, 2, true, saveLoad->mainCamData);
    }

    AchievementCooldownTimers();  // 8
    if (engine().time.frameCount % kCollectEveryFrames == 0)
        engine().services.requestMemoryCollection();  // 9
    UIParticleCheck();                                // 10
}

// Keeps movePt ahead of the flying camera and ends the flight near the landing point. The trigger
// compares world z, but the new place is written as a local z: with the camera at 100, forwardPos
// 10 and forwardValJP 30, local z becomes 120, with x and y kept.
void MainControl::JetpackCameraFollow() {
    eng::Vec3 camPos = mainCam->position();
    if (camPos.z > movePt->position().z - 2.0f) {
        eng::Vec3 lp = movePt->localPosition();
        movePt->setLocalPosition({lp.x, lp.y, camPos.z - forwardPos + forwardValJP});
    }
    // The difference is signed, so it also holds once the camera has passed the landing point, and
    // a long frame cannot skip the landing. Clearing setJetpack first keeps the next update from
    // starting the landing again.
    if (jumpPoints->position().z - camPos.z < kJetpackLandingDistance) {
        setJetpack = false;
        SetFrogOnLilly(currentLily);
        startRoutine("LandingSequence");
    }
}

// Works in two phases. The first frame the camera is too close latches deathCall and stops the
// run; from that same frame on, the camera turns to the frog and rushes towards initPos. On
// arrival the flags change over and update() no longer calls this.
void MainControl::DeathCheck() {
    const float dt = engine().time.deltaTime;
    if (!deathCall && mainCam->position().z > anim->gameObject()->position().z - frogCamDist) {
        if (ID_2* body = player->getComponentInChildren<ID_2>(true)) {
            // Taken once, behind the deathCall latch, so the camera's goal stays fixed even if the
            // body moves later. Without a body marker the player's own position serves, and the
            // death still runs to its end.
            initPos = body->gameObject()->position();
        } else {
            LOG_ERROR("the frog %s has no body marker", player->path().c_str());
            initPos = player->position();
        }
        // Tested again later in the same update, so MovePlayer is held back at once and not a
        // frame later.
        isMoving = false;
        prMan->moveEnviro = false;
        controlHolder->setActive(false);
        deathCall = true;
    }
    if (!deathCall)
        return;

    // The speed is twice spdVal, so it rises by 1 unit a second each frame: from 0, the camera
    // covers about 7.75 units in its first 30 frames at 60 frames a second. A different frame rate
    // changes the length of the pull.
    spdVal += kDeathCamAcceleration;
    // Started only when another state is showing; restarting it at time 0 every frame would hold
    // the animation on its first pose.
    if (anim->currentStateName(0) != "Frog_Idle" && !setUnderwater)
        anim->play("Frog_Idle", 0, 0.0f);
    eng::Vec3 d = player->position() - mainCam->position();
    // A camera exactly at the player's position gives a zero vector, which has no direction to
    // look along, so the rotation is left as it is.
    if (d != eng::Vec3(0.0f)) {
        mainCam->setRotation(
            eng::slerpClamped(mainCam->rotation(), eng::lookRotation(d), kDeathCamTurnRate * dt));
    }
    mainCam->setPosition(eng::moveTowards(mainCam->position(), initPos, spdVal * 2.0f * dt));
    // Arrival alone is not enough: while mainVuraz is inactive the camera waits at initPos and
    // deathCall stays set. A mainVuraz without a VurazAttack still ends the sequence, just with no
    // attack.
    if (mainVuraz->activeInHierarchy() &&
        glm::distance(mainCam->position(), initPos) < kDeathCamArrived) {
        if (auto* v = mainVuraz->getComponent<VurazAttack>())
            v->StartCrocAttack();
        deathCall = false;
        // Must go with clearing deathCall: the camera now sits beside the frog, so without
        // restarted the distance test would start a second death on the next frame.
        restarted = true;
    }
}

void MainControl::describe(eng::FieldTable& t) {
    t.addRef("player", player);
    t.addRef("anim", anim);
    t.addRef("bCol", bCol);
    t.addRef("pScr", pScr);
    t.addRef("frogCroak", frogCroak);
    t.addRef("frogFx", frogFx);
    t.addRef("mainTheme", mainTheme);
    t.addRef("fadeTheme", fadeTheme);
    t.addArray(
        "clips",
        [this](std::size_t i) {
            // An empty slot is shown as the text "null", so a missing clip does not break the
            // listing. The count comes from a function too, and so follows the list when it grows
            // or shrinks.
            return eng::FieldValue{clips[i] != nullptr ? clips[i]->name : "null", false, 0};
        },
        {}, [this] { return clips.size(); });
    t.addRef("mainCam", mainCam);
    t.addRefs("mainCmTgt", mainCmTgt);
    t.addRef("volm", volm);
    t.addRef("jumpPoints", jumpPoints);
    t.addRefs("gridSpotsTemp", gridSpotsTemp);
    t.addRef("underwaterTarget", underwaterTarget);
    t.addRef("movePt", movePt);
    t.addRef("currentLily", currentLily);
    t.addRef("currentLilyID", currentLilyID);
    t.addRef("setCroc", setCroc);
    t.addRef("firstLily", firstLily);
    t.addRef("crocHolder", crocHolder);
    t.addRef("mainVuraz", mainVuraz);
    t.addRef("controlHolder", controlHolder);
    t.addRef("abilityRunning", abilityRunning);
    t.addRef("directionalLight", directionalLight);
    t.addRef("prMan", prMan);
    t.addRef("saveLoad", saveLoad);
    t.addRef("fnCalls", fnCalls);
    t.addRef("fgB", fgB);
    t.addRef("gC", gC);
    t.addRef("lilyScore", lilyScore);
    t.addRef("highScore", highScore);
    t.addRef("reviveForGemsButton", reviveForGemsButton);
    t.addRef("reviveforFliesButton", reviveforFliesButton);
    t.addRef("abilityText", abilityText);
    t.addRefs("timerImages", timerImages);
    t.add("buttonImages", buttonImages);
    t.add("normalRerir", normalRerir);
    t.add("camoRerir", camoRerir);
    t.addRefs("psHolder", psHolder);
    t.addRefs("gemsUIParticles", gemsUIParticles);
    t.addRefs("fliesUIParticles", fliesUIParticles);
    t.addRefs("pChoices", pChoices);
    t.addRef("buttonPopup", buttonPopup);
    t.addRef("mainTitle", mainTitle);
    t.addRef("mainMessage", mainMessage);
    t.addRef("continueMessage", continueMessage);
    t.add("messages", messages);
    t.addRef("accessories", accessories);

    t.add("jumpSpeed", jumpSpeed);
    t.add("swimSpeed", swimSpeed);
    t.add("animSpeed", animSpeed);
    t.add("slowmoSpeed", slowmoSpeed);
    t.add("loadAnimDistance", loadAnimDistance);
    // Read by both the lane gate and DeathCheck, so a change moves both limits together and the
    // 0.4 unit band between them stays.
    t.add("frogCamDist", frogCamDist);
    t.add("frogSwimAccuracy", frogSwimAccuracy);
    t.add("underwaterSpeed", underwaterSpeed);
    t.add("blockSize", blockSize);
    t.add("underwaterMin", underwaterMin);
    t.add("underwaterMax", underwaterMax);
    t.add("skyMin", skyMin);
    t.add("skyMax", skyMax);
    t.add("forwardPos", forwardPos);
    t.add("mainCamPos", mainCamPos);
    t.add("mainCamRot", mainCamRot);
    t.add("spawnKoiChance", spawnKoiChance);
    t.add("spawnItemChance", spawnItemChance);
    t.add("spawnCrocChance", spawnCrocChance);
    t.add("spawnCrocUnderwaterChance", spawnCrocUnderwaterChance);
    t.add("gemMultiplier", gemMultiplier);
    t.add("flyMultiplier", flyMultiplier);
    t.add("fliesMultiplier", fliesMultiplier);
    t.add("gemsMultiplier", gemsMultiplier);
    t.add("isTutorial", isTutorial);

    t.add("isMoving", isMoving);
    t.add("died", died);
    // Read together with restarted: both false while the frog lives, deathCall alone while the
    // camera rushes in, restarted alone once the attack has been started.
    t.add("deathCall", deathCall);
    t.add("restarted", restarted);
    t.add("setUnderwater", setUnderwater);
    t.add("isUnderwater", isUnderwater);
    t.add("isSetUnderwater", isSetUnderwater);
    t.add("underwaterSet", underwaterSet);
    t.add("hasSurfaced", hasSurfaced);
    t.add("isFlying", isFlying);
    t.add("hasRevived", hasRevived);
    t.add("setJetpack", setJetpack);
    t.add("jetPackOnce", jetPackOnce);
    t.add("jetPackActive", jetPackActive);
    t.add("camoflaugeActive", camoflaugeActive);
    t.add("slowmoActive", slowmoActive);
    t.add("isCamoflauged", isCamoflauged);
    t.add("isSlowmo", isSlowmo);
    t.add("davoCooldown", davoCooldown);
    t.add("rerirCooldown", rerirCooldown);
    t.add("setAboveWater", setAboveWater);
    t.add("setTouch", setTouch);
    t.add("hasResetParticles", hasResetParticles);
    t.add("frogCloseToTarget", frogCloseToTarget);
    t.add("animSet", animSet);
    t.add("gemsUIStats", gemsUIStats);
    t.add("onceSetCroc", onceSetCroc);
    t.add("skillLockedForDive", skillLockedForDive);
    t.add("crocsUnderwaterSet", crocsUnderwaterSet);

    t.add("riverSeed", riverSeed);
    t.add("dailyRiver", dailyRiver);
    t.add("dailyDate", dailyDate);
    t.add("keepRiver", keepRiver);
    t.add("scoreVal", scoreVal);
    t.add("lilyCurrentScore", lilyCurrentScore);
    t.add("startNorm", startNorm);
    t.add("forwardDist", forwardDist);
    t.add("posVal", posVal);
    t.add("hasRing", hasRing);
    t.add("currentPos", currentPos);
    t.add("posA", posA);
    t.add("posB", posB);
    t.add("setPosB", setPosB);
    t.add("tapCount", tapCount);
    t.add("tapPos", tapPos);
    t.add("curTime", curTime);
    t.add("counter", counter);
    t.add("randRng", randRng);
    t.add("flyAmountDaz", flyAmountDaz);
    t.add("flyAmountRerir", flyAmountRerir);
    t.add("collectedGemsDavo", collectedGemsDavo);
    t.add("collectedGemsORerir", collectedGemsORerir);
    t.add("forwardDistDavo", forwardDistDavo);
    t.add("forwardDistORerir", forwardDistORerir);
    t.add("rerirTime", rerirTime);
    t.add("timeRemaining", timeRemaining);
    t.add("skillTimer", skillTimer);

    t.add("firstPressPos", firstPressPos);
    t.add("secondPressPos", secondPressPos);
    t.add("firstPressPosR", firstPressPosR);
    t.add("secondPressPosR", secondPressPosR);
    t.add("finId1", finId1);
    t.add("finId2", finId2);
    t.add("emVal", emVal);
    t.add("forwardValJP", forwardValJP);
    // A working value, not a setting: DeathCheck overwrites it at each death, and spdVal below
    // grows for as long as that camera move lasts.
    t.add("initPos", initPos);
    t.add("spdVal", spdVal);
}

}  // namespace lily
