#include "world/procedural_manager.h"

#include <algorithm>
#include <optional>

#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "run/main_control.h"
#include "shared/label_number.h"
#include "world/croc_underwater.h"
#include "world/procedural_block.h"

namespace lily {

Procedural_Manager::Procedural_Manager() {
    registerCall("StartOffEnv", [this] { StartOffEnv(); });
    registerCall("Prompt", [this] { Prompt(); });
    registerRoutine("SetEnvActive", [this] { return SetEnvActive(); });
    registerRoutine("SlowDown", [this] { return SlowDown(); });
    registerRoutine("_FadeWhirlpool", [this] { return _FadeWhirlpool(); });
}

void Procedural_Manager::start() {
    blockPos = block->localPosition();
    blockPosFixed = blockPos;
    scratchCrocs_.reserve(crcUndwtr.size() * 2);
    invoke("StartOffEnv", 0.15f);
}

void Procedural_Manager::StartOffEnv() {
    mainControl->NewRiver();  // the first run's river is laid now, from its own seed
    for (Procedural_block* b : generateItems) b->gameObject()->setActive(false);
    startRoutine("SetEnvActive");
    cancelInvoke("StartOffEnv");
}

// Brings the pool back block by block. Block 0 keeps the layout it has in the scene; the others
// are re-laid as they come back, one per step.
eng::Routine Procedural_Manager::SetEnvActive() {
    for (std::size_t i = 0;; ++i) {
        if (i >= generateItems.size()) {
            stopRoutine("SetEnvActive");
            co_return;
        }
        co_await eng::waitSeconds(kRoutineWait);
        generateItems[i]->gameObject()->setActive(true);
        if (i != 0)
            generateItems[i]->SetLilyPositions();
    }
}

void Procedural_Manager::update() {
    if (!moveEnviro)
        return;
    const float dt = engine().time.deltaTime;
    // The speed may end one step above the target, then stays.
    if (speed <= speedUpTo)
        speed += kSpeedCreep * dt;
    eng::Vec3 p = mainCam->position();
    mainCam->setPosition(eng::moveTowards(p, p + direction, speed * dt));
    if (!baseActive && mainCam->position().z > kBaseHideZ) {
        baseEnvComp->setActive(false);
        baseActive = true;
    }
}

void Procedural_Manager::SetSpeedTo(float thisSpeed) {
    speedUpTo = thisSpeed;
    // Raising the target needs nothing more: the rig's creep raises the speed.
    if (thisSpeed < speed)
        startRoutine("SlowDown");
}

eng::Routine Procedural_Manager::SlowDown() {
    for (;;) {
        if (!(speed > speedUpTo)) {
            stopRoutine("SlowDown");
            co_return;
        }
        co_await eng::waitSeconds(kRoutineWait);
        speed -= kSlowDownRate * engine().time.deltaTime;
    }
}

void Procedural_Manager::GenerateBlock(Procedural_block& blck) {
    blockPos += eng::Vec3(0.0f, 0.0f, kBlockLength);
    blck.gameObject()->setLocalPosition(blockPos);
    blck.SetLilyPositions();
}

void Procedural_Manager::GenerateBlockOnReset(Procedural_block& prBlck, float frontPos,
                                              int pBCount) {
    blockPos = eng::Vec3(0.0f, 0.0f, frontPos + static_cast<float>(5 * pBCount));
    prBlck.gameObject()->setLocalPosition(blockPos);
    prBlck.SetLilyPositions();
}

void Procedural_Manager::FadeWhirlpool() {
    stopRoutine("_FadeWhirlpool");
    startRoutine("_FadeWhirlpool");
}

// All whirlpools share one radius, so the sixth one tells when the fade is done.
eng::Routine Procedural_Manager::_FadeWhirlpool() {
    constexpr std::size_t kWitness = 5;
    for (;;) {
        if (whrlScrpt.size() <= kWitness || !(whrlScrpt[kWitness]->radius > 0.0f)) {
            stopRoutine("_FadeWhirlpool");
            co_return;
        }
        co_await eng::waitSeconds(kRoutineWait);
        for (eng::WhirlpoolEffect* w : whrlScrpt) w->radius -= kWhirlpoolFadeStep;
    }
}

void Procedural_Manager::ResetCrocOnTrigger() {
    std::vector<bool>& slots = mainControl->crocsUnderwaterSet;
    for (std::size_t i = 0; i < slots.size() && i < crcUndwtr.size(); ++i) {
        if (!crcUndwtr[i]->gameObject()->activeSelf() && slots[i]) {
            slots[i] = false;
            return;
        }
    }
}

void Procedural_Manager::ResetFlyGroup() {
    for (Procedural_block* b : generateItems) {
        if (b->flyGroup != nullptr)
            b->flyGroup->setActive(false);
    }
}

void Procedural_Manager::PromptUser() {
    auto* group = uiAnim->gameObject()->getComponent<eng::CanvasGroup>();
    if (group != nullptr && group->alpha > 0.0f)
        return;  // already showing: open it once
    RaiseBestToShownScore();
    moveEnviro = false;
    mainControl->controlHolder->setActive(false);
    invoke("Prompt", 0.25f);
}

// Every death reaches the prompt through here, and not every one passes the run controller's
// death (the camera's crocodile and an underwater bite do not): the best score is raised here
// so the prompt never shows a best below the score beside it. Underwater the score label runs
// ahead of scoreVal with the distance swum, and that shown number is the run's score.
void Procedural_Manager::RaiseBestToShownScore() {
    MainControl& mc = *mainControl;
    if (mc.saveLoad == nullptr)
        return;
    std::int64_t score = mc.scoreVal;
    if (mc.lilyScore != nullptr) {
        if (std::optional<std::int32_t> shown = readLabelInt(*mc.lilyScore))
            score = std::max<std::int64_t>(score, *shown);
    }
    mc.saveLoad->SetHighScoreValue(score);
    // The day's river keeps its own best beside the all-time one.
    if (mc.dailyRiver)
        mc.saveLoad->SetDayBestValue(mc.dailyDate, score);
}

void Procedural_Manager::Prompt() {
    mainControl->saveLoad->mainCamData->renderPostProcessing = false;
    mainControl->fgB->vpDeath->enabled = true;
    uiAnim->play("UI_bounceIn", 0, 0.0f);
    if (mainControl->setUnderwater) {
        // Inactive crocodiles included: none may go on hunting behind the prompt.
        scratchCrocs_.clear();
        environment->getComponentsInChildren(scratchCrocs_, true);
        for (CrocUnderwater* c : scratchCrocs_) {
            c->stopAllRoutines();
            c->gameObject()->setActive(false);
        }
    }
    cancelInvoke("Prompt");
}

void Procedural_Manager::describe(eng::FieldTable& t) {
    t.addRef("environment", environment);
    t.addRef("block", block);
    t.addRef("mainCam", mainCam);
    t.addRef("baseEnvComp", baseEnvComp);
    t.addRef("mainControl", mainControl);
    t.addRef("jumpPts", jumpPts);
    t.addRefs("generateItems", generateItems);
    t.addRefs("crocDirectors", crocDirectors);
    t.addRefs("whrlScrpt", whrlScrpt);
    t.addRefs("crcUndwtr", crcUndwtr);
    t.add("direction", direction);
    t.addRef("uiAnim", uiAnim);
    t.addRef("lilyFloatZone", lilyFloatZone);
    t.add("speed", speed);
    t.add("speedUpTo", speedUpTo);
    t.add("blockPos", blockPos);
    t.add("blockPosFixed", blockPosFixed);
    t.add("moveEnviro", moveEnviro);
    t.add("baseActive", baseActive);
    t.add("blockSeq", blockSeq);
}

}  // namespace lily
