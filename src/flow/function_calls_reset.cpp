// Restart and reset: after a death the player restarts at once or goes home. Both put the river,
// the crocodiles and the camera back into their starting layout; the way home also brings back
// the intro set and the menu.
#include <vector>

#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/timeline.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/frogs.h"
#include "shared/river.h"
#include "startup/variable_manager.h"
#include "world/id_0.h"
#include "world/id_1.h"
#include "world/player_death.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"
#include "world/vuraz_attack.h"

namespace lily {

namespace {
constexpr float kResetRiverSpeed = 0.5f;
constexpr int kFirstRelaidBlock = 3;  // blocks 0 to 2 keep their pads at the surface
const eng::Vec3 kJumpPointsStart{0.0f, 0.0f, kBlockLength / 2.0f};
const eng::Vec3 kRowAMarker{0.0f, 0.0f, -0.5f};  // block-local seat of the pad reached first
const eng::Vec3 kMainCamRestPos{0.6749701f, 1.6566f, kCameraHolderStartZ};
}  // namespace

void FunctionCalls::ResetEnviro(eng::GameObject* environment) {
    if (environment == nullptr) {
        LOG_ERROR("restart without an environment root");
        return;
    }
    Procedural_Manager* manager = environment->getComponentInParent<Procedural_Manager>();  // 1
    ResetUIMainContols();                                                                   // 2
    ResetEnvAll(manager, environment);                                                      // 3
    varManager->mainControl->ResetMovePt();  // 4: ends in the frog reset of a fresh run
    if (manager != nullptr)
        manager->moveEnviro = true;  // 5
}

void FunctionCalls::HomeButtonResetAll() {
    MainControl& mc = *varManager->mainControl;
    SaveAndLoad& sl = *mc.saveLoad;
    FrogGameBegin& fgB = *mc.fgB;
    // 1. The menu comes back. This scene switches the menu off when play is pressed, so it is
    // switched on again before it slides in.
    if (sl.animA != nullptr) {
        sl.animA->gameObject()->setActive(true);
        sl.animA->play("mainMenuIn", 0, 0.0f);
    }
    // 2. The run camera goes; the intro set comes back with its menu loop from the start (a
    // timeline woken here would otherwise go on from where the last start left it). The rig
    // itself stays on: its triggers recycle the river when the next run starts, and only the
    // run camera waits for the countdown.
    if (fgB.maincamHolder != nullptr)
        fgB.maincamHolder->setActive(false);
    if (fgB.mainCam != nullptr)
        fgB.mainCam->setActive(false);
    if (sl.intro != nullptr) {
        if (fgB.introPD != nullptr)
            fgB.introPD->stop();
        sl.intro->setActive(true);
        if (fgB.introPD != nullptr && !fgB.introPD->isPlaying())
            fgB.introPD->play();
    }
    ResetCamera();                          // 3
    ResetFrog();                            // 4
    ResetEnviroToMainMenu(sl.environment);  // 5
    mc.controlHolder->setActive(false);     // 6
    varManager->enableCinematics = false;  // 7: the next start counts down from the closing section
    fgB.initialStart = false;
    if (sl.cinematicCam != nullptr)
        sl.cinematicCam->setActive(true);  // 8
    if (sl.distanceUI != nullptr)
        sl.distanceUI->setActive(false);
    mc.ResetVars();  // 9
}

void FunctionCalls::ResetEnviroToMainMenu(eng::GameObject* environment) {
    Procedural_Manager* manager = environment != nullptr
                                      ? environment->getComponentInParent<Procedural_Manager>()
                                      : varManager->mainControl->prMan;
    ResetEnvAll(manager, environment);
    SaveAndLoad& sl = *varManager->mainControl->saveLoad;
    if (sl.controlType != nullptr)
        sl.controlType->gameObject()->setActive(true);
}

void FunctionCalls::ResetEnvAll(Procedural_Manager* manager, eng::GameObject* environment) {
    MainControl& mc = *varManager->mainControl;
    if (manager == nullptr)
        manager = mc.prMan;
    ResetCamera();        // 1
    mc.ResetFrogTimer();  // 2
    // 3. The float zone comes back a moment after the reset, once. The call lives on the
    // command hub, so resets from different controls share it and never double it.
    FunctionCalls& hub = mc.fnCalls != nullptr ? *mc.fnCalls : *this;
    if (!hub.isInvoking("ResetDetector"))
        hub.invoke("ResetDetector", kResetDetectorDelay);
    mc.SetWaterItemsShown(true);  // 4
    if (environment != nullptr)
        environment->setLocalPosition({0.0f, 0.0f, 0.0f});  // 5
    // The next run's river: a fresh seed, or the same again when the player asked for it.
    mc.NewRiver();
    manager->blockPos = manager->blockPosFixed;  // 6
    manager->jumpPts->setLocalPosition(kJumpPointsStart);
    mc.posVal = 0;
    manager->speed = kResetRiverSpeed;
    for (std::size_t i = 0; i < manager->generateItems.size(); ++i) {  // 7
        Procedural_block& b = *manager->generateItems[i];
        b.gameObject()->setActive(false);
        if (b.flyGroup != nullptr)
            b.flyGroup->setActive(false);
        if (ID_0* id0 = b.gameObject()->getComponentInChildren<ID_0>(true)) {
            id0->active = false;
            id0->hasCroc = false;
            id0->gameObject()->setLocalPosition({0.0f, 0.0f, 0.0f});
        }
        if (ID_1* id1 = b.gameObject()->getComponentInChildren<ID_1>(true)) {
            id1->active = false;
            id1->gameObject()->setLocalPosition(kRowAMarker);
        }
        b.generateLilly = static_cast<int>(i) >= kFirstRelaidBlock;
        b.gameObject()->setLocalPosition(
            {0.0f, 0.0f, kFirstBlockZ + kBlockLength * static_cast<float>(i)});
    }
    for (eng::WhirlpoolEffect* w : manager->whrlScrpt) {  // 8
        if (eng::GameObject* p = w->gameObject()->parent())
            p->setActive(false);
    }
    // 9. A reset during the previous reset's re-activation starts it over rather than running
    // two at once.
    stopRoutine("SetEnvActive");
    startRoutine("SetEnvActive", SetEnvActive(manager));
    if (!manager->generateItems.empty()) {  // 10
        if (ID_1* id1 =
                manager->generateItems[0]->gameObject()->getComponentInChildren<ID_1>(true)) {
            id1->gameObject()->setLocalPosition(kRowAMarker);
        }
    }
    ResetCrocPlayables(environment != nullptr ? environment : manager->environment);  // 11
    // 12. The last swim's stretch joins the frog's lifetime total, once: the stretch is spent,
    // so a second reset without a swim in between adds nothing more.
    const int frog = mc.saveLoad->frogNum;
    if (frog == kFrogORerir)
        mc.forwardDistORerir += mc.forwardDist;
    if (frog == kFrogDavo)
        mc.forwardDistDavo += mc.forwardDist;
    mc.forwardDist = 0.0f;
    for (Procedural_block* b : mc.prMan->generateItems) {  // 13
        if (b->whirlpoolSpawn != nullptr)
            b->whirlpoolSpawn->setActive(false);
    }
}

void FunctionCalls::ResetCamera() {
    MainControl& mc = *varManager->mainControl;
    eng::GameObject& holder = *varManager->mainCamHolder;
    eng::Vec3 p = holder.localPosition();
    holder.setLocalPosition({p.x, p.y, kCameraHolderStartZ});
    mc.mainCam->setLocalPosition(mc.mainCamPos);
    mc.mainCam->setLocalEulerAngles(mc.mainCamRot);
}

// Brings the pool back one block per step; block 0 keeps its layout, the others are laid afresh.
eng::Routine FunctionCalls::SetEnvActive(Procedural_Manager* manager) {
    if (manager == nullptr)
        co_return;
    for (std::size_t i = 0; i < manager->generateItems.size(); ++i) {
        co_await eng::waitSeconds(kEnvActiveWait);
        manager->generateItems[i]->gameObject()->setActive(true);
        if (i != 0)
            manager->generateItems[i]->SetLilyPositions();
    }
}

void FunctionCalls::ResetCrocPlayables(eng::GameObject* holder) {
    MainControl& mc = *varManager->mainControl;
    Procedural_Manager& pm = *mc.prMan;
    if (pm.crocDirectors.empty() && holder != nullptr)
        holder->getComponentsInChildren(pm.crocDirectors, true);  // 1
    engine().time.timeScale = 1.0f;                               // 2
    for (eng::Timeline* t : pm.crocDirectors) {                   // 3
        if (eng::GameObject* p = t->gameObject()->parent()) {
            p->setLocalPosition({0.0f, 0.0f, 0.0f});
            p->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        }
        mc.posA = 0;
        mc.posB = 0;
        if (auto* a = t->gameObject()->getComponent<eng::Animator>()) {
            a->applyRootMotion = false;
            a->stopPlayback();
        }
        t->setTime(0.0);
        t->stop();
    }
    for (Procedural_block* b : pm.generateItems) {  // 4
        if (b->crocBody != nullptr)
            b->crocBody->setActive(false);
        if (b->crocHead != nullptr)
            b->crocHead->setActive(false);
    }
    mc.setCroc = nullptr;  // 5
    mc.pScr->rootPD = nullptr;
    // 6. The fall's crocodile: back to its start. Its model would be hidden too once the
    // renderer brings skinned meshes; a holder without one skips that.
    if (auto* t = mc.crocHolder->getComponentInChildren<eng::Timeline>(true)) {
        t->setTime(0.0);
        t->stop();
    }
    if (!mc.setUnderwater) {  // 7
        if (mc.saveLoad->controlType != nullptr)
            mc.saveLoad->controlType->gameObject()->setActive(true);
        mc.mainCam->setLocalPosition(mc.mainCamPos);
        mc.mainCam->setLocalEulerAngles(mc.mainCamRot);
    }
    if (VurazAttack* v = varManager->vurazAttack) {  // 8
        v->StopAllRoutinesCroc();
        v->ResetMainVuraz();
    }
    FunctionCalls& hub = mc.fnCalls != nullptr ? *mc.fnCalls : *this;  // 9
    hub.invoke("Restarted", kRestartedDelay);
}

void FunctionCalls::Restarted() {
    varManager->mainControl->restarted = false;
    cancelInvoke("Restarted");
}

void FunctionCalls::ResetDetector() {
    varManager->mainControl->prMan->lilyFloatZone->enabled = true;
    cancelInvoke("ResetDetector");
}

void FunctionCalls::ResetUIMainContols() {
    MainControl& mc = *varManager->mainControl;
    mc.fgB->ShowButtonUIDone(mc.controlHolder->getComponent<eng::Animator>());
    CheckAchvForSkillButton(true);
}

void FunctionCalls::ResetMainCam(eng::GameObject* object) {
    if (object != nullptr)
        object->setLocalPosition(kMainCamRestPos);
    varManager->mainControl->fgB->ResetButtonInteractive();
}

void FunctionCalls::ReturnToMainGame(const std::string& sceneName) {
    if (!engine().loadScene(sceneName))
        LOG_ERROR("no scene named \"%s\" to return to", sceneName.c_str());
}

}  // namespace lily
