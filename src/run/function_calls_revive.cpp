// The death prompt's payments and the revives: a revive for flies or gems (each paid revive makes
// the next one in that currency five times dearer), Rerir's free revive, the revive after a
// watched video, and the frog's return to its pad or to its swim. Also the frog reset of a
// fresh run.
#include <cstdio>
#include <limits>
#include <string_view>

#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/timeline.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "shared/label_number.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"
#include "world/croc_surface.h"
#include "world/croc_underwater.h"
#include "world/id_0.h"
#include "world/player_death.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"
#include "world/vuraz_attack.h"

namespace lily {

namespace {
// After a revive on a pad the camera holder starts this many restart distances behind the
// frog; underwater a little closer, so the swim goes on with the same pressure.
constexpr float kPadReviveCamBack = 1.5f;
constexpr float kUnderwaterReviveCamBack = 1.1f;
constexpr float kReviveSpotsAhead = 2.5f;    // units from the frog to the landing spots
constexpr float kReviveRelayBehind = 10.0f;  // blocks further behind than this are laid ahead
constexpr float kFrontSearchStart = -999.0f;
constexpr float kReviveRiverSpeed = 0.5f;   // the river starts slowly again
constexpr std::size_t kUnderwaterPose = 3;  // the run camera's underwater pose in mainCmTgt

bool nameHas(const eng::Text& label, std::string_view part) {
    return label.gameObject()->name().find(part) != std::string::npos;
}

void showPrice(eng::Text* label, std::int32_t price, const char* suffix) {
    if (label == nullptr)
        return;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d%s", price, suffix);
    label->setText(buf);
}

// The animator of the panel that holds this control (the death prompt), if any.
eng::Animator* panelAnimator(const eng::GameObject& o) {
    return o.getComponentInParent<eng::Animator>();
}
}  // namespace

std::int32_t FunctionCalls::GrownRevivePrice(std::int32_t price) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t next = static_cast<std::int64_t>(price) * kRevivePriceGrowth;
    return static_cast<std::int32_t>(next > kMax ? kMax : next);
}

void FunctionCalls::SetGemAndFlyReviveButtons() {
    MainControl& mc = *varManager->mainControl;
    const bool zh = varManager->screenRes != nullptr &&
                    varManager->screenRes->languageDefault == ScreenResolutions::kChinese;
    showPrice(mc.reviveforFliesButton, mc.flyMultiplier,
              zh ? kFlyPriceSuffixZh : kFlyPriceSuffixEn);
    showPrice(mc.reviveForGemsButton, mc.gemMultiplier, zh ? kGemPriceSuffixZh : kGemPriceSuffixEn);
}

void FunctionCalls::CheckPaymentAmount(eng::Text* paymentType) {
    if (paymentType == nullptr)
        return;
    MainControl& mc = *varManager->mainControl;
    // Pays `price` from the total shown on the label; short of it (or with a label that is not
    // a number), the store opens at `page` and nothing is paid.
    auto pay = [&](std::int32_t& price, eng::Toggle* page) {
        std::int32_t a =
            readLabelInt(*paymentType).value_or(std::numeric_limits<std::int32_t>::min());
        if (a < price) {
            if (varManager->storeButton != nullptr)
                varManager->storeButton->click();
            if (page != nullptr) {
                page->fireChanged(true);
                page->setIsOn(true);
            }
            return false;
        }
        writeLabelInt(*paymentType, static_cast<std::int64_t>(a) - price);
        price = GrownRevivePrice(price);
        return true;
    };
    if (nameHas(*paymentType, "Flies")) {
        if (pay(mc.flyMultiplier, varManager->flyButtonTab))
            revive();
    } else if (nameHas(*paymentType, "Gems")) {
        if (pay(mc.gemMultiplier, varManager->storeButtonTab))
            revive();
    } else if (nameHas(*paymentType, "Rerir")) {
        revive();
        SaveAndLoad& sl = *mc.saveLoad;
        if (sl.rerirSkillButton != nullptr) {
            if (auto* b = sl.rerirSkillButton->getComponent<eng::Button>())
                b->interactable = false;
            std::vector<eng::Text*> labels;
            sl.rerirSkillButton->getComponentsInChildren(labels, true);
            for (eng::Text* t : labels) t->gameObject()->setActive(false);
        }
        if (!mc.timerImages.empty() && mc.timerImages[0] != nullptr)
            mc.timerImages[0]->fillAmount = 1.0f;
        mc.rerirCooldown = true;
        mc.rerirTime = static_cast<float>(engine().time.time);
    }
    // Any other label pays nothing and revives nothing.
    SetGemAndFlyReviveButtons();
}

void FunctionCalls::revive() {
    MainControl& mc = *varManager->mainControl;
    PlayUI_Out(panelAnimator(*gameObject()));
    // The run's main look only for a revive on a pad: underwater the swim keeps its own look
    // (the underwater revive puts it back).
    mc.fgB->RenderPostProcessingTrue(!mc.setUnderwater);
    if (mc.setUnderwater) {
        ResetFrogUnderwater();
    } else {
        ResetFrogOnCurrentLilly();
    }
}

void FunctionCalls::ReviveFromAd(eng::Animator* deathPrmptAnim) {
    MainControl& mc = *varManager->mainControl;
    PlayUI_Out(deathPrmptAnim);
    // The caller switches the post-processing back on once the video has closed.
    if (mc.setUnderwater) {
        ResetFrogUnderwater();
    } else {
        ResetFrogOnCurrentLilly();
    }
}

void FunctionCalls::ResetFrogOnCurrentLilly() {
    MainControl& mc = *varManager->mainControl;
    Procedural_Manager& pm = *mc.prMan;
    SaveAndLoad& sl = *mc.saveLoad;
    PlayerDeath& pd = *mc.pScr;

    mc.hasRevived = true;              // 1: no pad crocodile until the frog has landed twice
    pm.lilyFloatZone->enabled = true;  // 2
    pd.thisFly = nullptr;              // 3: the tongue comes home
    if (pd.frogTongue != nullptr)
        pd.frogTongue->setLocalPosition(pd.tongueStartPos);
    mc.SetFrogDefaultPos(mc.currentLily);  // 4
    sl.frogMain->setActive(true);          // 5
    mc.EnablePlayer();
    // The jaws of a pad's crocodile switched the frog's body off when they took it: back on, so
    // the pad meets the frog and gives the lane buttons back (else they stay dead until the
    // camera catches the frog, and the revive is lost).
    mc.bCol->enabled = true;
    if (auto* a = sl.frogMain->getComponent<eng::Animator>())
        a->play("Frog_Idle", 0, 0.0f);
    PlayUI_Out(panelAnimator(*gameObject()));  // 6
    mc.controlHolder->setActive(true);         // 7
    if (sl.controlType != nullptr)
        sl.controlType->gameObject()->setActive(true);
    pm.moveEnviro = true;  // 8
    pm.speed = kReviveRiverSpeed;

    const float frogZ = sl.frogMain->position().z;
    eng::GameObject& holder = *varManager->mainCamHolder;  // 9
    eng::Vec3 hp = holder.localPosition();
    holder.setLocalPosition({hp.x, hp.y, frogZ - kPadReviveCamBack * varManager->restartDistance});
    eng::Vec3 jp = mc.jumpPoints->position();  // 10
    mc.jumpPoints->setPosition({jp.x, jp.y, frogZ + kReviveSpotsAhead});
    mc.died = false;  // 11

    float front = kFrontSearchStart;  // 12
    for (Procedural_block* b : pm.generateItems) {
        front = std::max(front, b->gameObject()->localPosition().z);
        if (b->crocBody != nullptr)
            b->crocBody->setActive(false);
        if (b->crocHead != nullptr)
            b->crocHead->setActive(false);
        if (b->crocSpawn != nullptr && b->crocSpawn->pD != nullptr) {
            b->crocSpawn->pD->setTime(0.0);
            b->crocSpawn->pD->stop();
        }
        if (ID_0* id0 = b->gameObject()->getComponentInChildren<ID_0>(true))
            id0->hasCroc = false;
    }
    mc.currentLilyID = nullptr;  // 13

    // 14: the blocks left far behind join the front, in pool order, 5 units apart.
    int count = 0;
    for (Procedural_block* b : pm.generateItems) {
        if (b->gameObject()->position().z < frogZ - kReviveRelayBehind) {
            b->generateLilly = true;
            ++count;
            pm.GenerateBlockOnReset(*b, front, count);
            if (b->flyGroup != nullptr)
                b->flyGroup->setActive(false);
        }
        for (std::size_t k = 0; k < 2 && k < b->blockItems.size(); ++k) {
            eng::Vec3 p = b->blockItems[k]->localPosition();
            b->blockItems[k]->setLocalPosition({p.x, 0.0f, p.z});
        }
    }

    // 15: the crocodile of the fall goes back under. Its model would be hidden here too once
    // the renderer brings skinned meshes; until then there is none to find, and the step is
    // skipped as for a holder without one.
    std::vector<eng::Timeline*> timelines;
    mc.crocHolder->getComponentsInChildren(timelines, true);
    if (!timelines.empty()) {
        timelines.front()->setTime(0.0);
        timelines.front()->stop();
    }
    for (eng::GameObject* pad : sl.sceneLillies) {  // 16
        eng::Vec3 p = pad->localPosition();
        pad->setLocalPosition({p.x, 0.0f, p.z});
    }
    ResetCrocPlayables(pm.environment);  // 17
    SoundThemeSwitch(kThemeRun);         // 18
    ResetUIMainContols();                // 19
}

void FunctionCalls::ResetFrogUnderwater() {
    MainControl& mc = *varManager->mainControl;
    Procedural_Manager& pm = *mc.prMan;
    SaveAndLoad& sl = *mc.saveLoad;

    eng::GameObject& holder = *varManager->mainCamHolder;  // 1
    eng::Vec3 hp = holder.localPosition();
    holder.setLocalPosition(
        {hp.x, hp.y,
         sl.frogMain->position().z - kUnderwaterReviveCamBack * varManager->restartDistance});
    if (mc.mainCmTgt.size() > kUnderwaterPose && varManager->mainCam != nullptr) {  // 2
        varManager->mainCam->setLocalPosition(mc.mainCmTgt[kUnderwaterPose]->localPosition());
        varManager->mainCam->setLocalEulerAngles(mc.mainCmTgt[kUnderwaterPose]->localEulerAngles());
    }
    mc.EnablePlayer();  // 3
    // The lane controls are the control-scheme panel here, which the dive hid and only the
    // surfacing shows again: the swim goes on without lane buttons to press.
    if (sl.controlType == nullptr || mc.controlHolder != sl.controlType->gameObject())
        mc.controlHolder->setActive(true);
    mc.bCol->enabled = true;
    mc.isMoving = true;
    pm.moveEnviro = true;  // 4
    pm.speed = kReviveRiverSpeed;
    sl.frogMain->setActive(true);
    mc.anim->play(MainControl::frogDiveIn, 0, 1.0f);         // 5
    for (std::size_t i = 0; i < pm.crcUndwtr.size(); ++i) {  // 6
        pm.crcUndwtr[i]->Reset();
        if (i < mc.crocsUnderwaterSet.size())
            mc.crocsUnderwaterSet[i] = false;
    }
    SoundThemeSwitch(kThemeUnderwater);  // 7

    // The frog lives again. A frog caught by the camera while it swam is dead (`died`) and has
    // been handed to the chasing crocodile (`restarted`): left so, its landings would score
    // nothing, its tongue would catch nothing, the camera could never end the run again and the
    // chasing crocodile would stay in view. So the revive clears both and sends the chasing
    // crocodile back, as the revive on a pad does.
    mc.died = false;
    mc.restarted = false;
    if (VurazAttack* v = varManager->vurazAttack) {
        v->StopAllRoutinesCroc();
        v->ResetMainVuraz();
    }
    // The swim goes on under the water's own look, whoever switched the post-processing back on.
    if (mc.volm != nullptr && varManager->ppUnderwater != nullptr && mc.underwaterSet)
        mc.volm->profile = varManager->ppUnderwater;
}

void FunctionCalls::ResetFrog() {
    MainControl& mc = *varManager->mainControl;
    PlayerDeath& pd = *mc.pScr;
    mc.died = false;  // 1
    pd.thisFly = nullptr;
    if (pd.frogTongue != nullptr)
        pd.frogTongue->setLocalPosition(pd.tongueStartPos);
    mc.lilyScore->setText("0");  // 2
    mc.scoreVal = 0;
    // A lane press the lane gate held when the run ended (the camera close) is of that run: left
    // pending, it hopped the frog of the new run off its first pad, the pad it already touched,
    // so the lanes never came back.
    mc.tapCount = 0;
    mc.EnablePlayer();  // 3 (the tongue's renderer with the frog's)
    mc.bCol->enabled = true;
    mc.anim->play("Frog_Idle", 0, 0.0f);  // 4
    mc.controlHolder->setActive(true);
    mc.anim->speed = 1.0f;
    if (mc.saveLoad->controlType != nullptr)
        mc.saveLoad->controlType->gameObject()->setActive(true);
    mc.SetFrogDefaultPos(mc.firstLily);  // 5
    mc.saveLoad->SetRerirSkillEnded();   // 6
}

}  // namespace lily
