// The game flow's operations of the command class: intro, countdown, restart, menus, settings.
#include "flow/frog_game_begin.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "startup/variable_manager.h"

namespace lily {

void FunctionCalls::registerFlowCalls() {
    registerAudioCalls();
    // Timeline signals and scene controls call these by name.
    registerCall("LoopIntro", [this] { LoopIntro(introTimeline()); });
    registerCall("ResumeIntro", [this] { ResumeIntro(introTimeline()); });
    registerCall("SkipIntro", [this] { SkipIntro(introTimeline()); });
    registerCall("SwitchIntroCamToMainProfile", [this] { SwitchIntroCamToMainProfile(); });
    registerCall("SwitchMainToIntroProfile", [this] { SwitchMainToIntroProfile(); });
    registerCall("ApplyHaptics", [this] { ApplyHaptics(); });
    // The short windows after a reset, and the pool's return one block per step.
    registerCall("ResetDetector", [this] { ResetDetector(); });
    registerCall("Restarted", [this] { Restarted(); });
    registerRoutine("SetEnvActive", [this] { return SetEnvActive(); });
}

eng::Timeline* FunctionCalls::introTimeline() const {
    if (auto* t = gameObject()->getComponent<eng::Timeline>())
        return t;
    if (varManager != nullptr && varManager->mainControl != nullptr &&
        varManager->mainControl->fgB != nullptr) {
        return varManager->mainControl->fgB->introPD;
    }
    return nullptr;
}

void FunctionCalls::LoopIntro(eng::Timeline* timeline) {
    if (timeline != nullptr)
        timeline->setTime(0.0);
}

void FunctionCalls::ResumeIntro(eng::Timeline* timeline) {
    if (timeline == nullptr) {
        LOG_ERROR("ResumeIntro without a timeline");
        return;
    }
    FrogGameBegin* fgB = varManager->mainControl->fgB;
    if (!varManager->enableCinematics) {
        timeline->stop();
        timeline->setTime(kIntroLaterStart);
        timeline->play();
        fgB->gameObject()->setActive(true);
        SoundThemeSwitch(kThemeRun);
        // The sun's default pose is set here once the frog's presentation lands.
        fgB->CountDownIntr(fgB->cntDwnTxtMain);
    } else {
        if (varManager->skipIntroButton != nullptr)
            varManager->skipIntroButton->setActive(true);
        timeline->stop();
        timeline->setTime(kIntroCinematic);
        SoundThemeSwitch(kThemeIntro);
        timeline->play();
        // The long cinematic shows once per start of the program.
        varManager->enableCinematics = false;
    }
}

void FunctionCalls::SkipIntro(eng::Timeline* timeline) {
    varManager->mainControl->fgB->vurazAudio->stop();
    if (timeline != nullptr)
        timeline->setTime(kIntroSkipTo);
}

void FunctionCalls::SwitchIntroCamToMainProfile() {
    varManager->mainControl->volm->profile = varManager->ppProfileMain;
}

void FunctionCalls::SwitchMainToIntroProfile() {
    varManager->mainControl->volm->profile = varManager->ppProfileIntro;
}

void FunctionCalls::StartFrogSelected(eng::Animator* a) {
    if (a != nullptr)
        a->play("IntroCamFrogSelect", 0, 0.0f);
}

void FunctionCalls::StartFrogDeselected(eng::Animator* a) {
    if (a != nullptr)
        a->play("IntroCamFrogDeselect", 0, 0.0f);
}

}  // namespace lily
