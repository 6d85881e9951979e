#include "flow/frog_game_begin.h"

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "shared/label_number.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"
#include "world/croc_underwater.h"
#include "world/player_death.h"
#include "world/procedural_manager.h"

namespace lily {

FrogGameBegin::FrogGameBegin() {
    registerCall("ShowStartGameUI", [this] { ShowStartGameUI(); });
    registerCall("SkipIntro", [this] { SkipIntro(); });
    registerCall("PlayVurazIntro", [this] { PlayVurazIntro(); });
    registerCall("CountDownIntr", [this] { CountDownIntr(cntDwnTxtMain); });
    registerCall("ResetButtonInteractive", [this] { ResetButtonInteractive(); });
    registerCall("ResetButtonInteractiveTrue", [this] { ResetButtonInteractiveTrue(); });
    registerRoutine("CountDownTime", [this] { return CountDownTime(); });
}

void FrogGameBegin::start() {
    // The run camera waits for the end of the countdown; the intro camera shows the menu.
    if (maincamHolder != nullptr)
        maincamHolder->setActive(false);
}

void FrogGameBegin::ShowStartGameUI() {
    if (!saveLoad->popupMessagesPlayed.empty() && saveLoad->popupMessagesPlayed[0]) {
        introPD->setTime(kIntroClosing);
        introPD->play();
        saveLoad->fnCalls->SoundThemeSwitch(kThemeRun);
        prMan->mainControl->SetDefaultLightSettings(false);
        CountDownIntr(cntDwnTxtMain);
    }
    // Always asked: it shows only while popup 0 is unseen, and then the popup's continue
    // control starts the countdown instead.
    prMan->mainControl->pScr->PlayVideoPopup(0, 0, 0, 2, 0, 0, 1, saveLoad->introCamData);
}

void FrogGameBegin::CountDownIntr(eng::Text* label) {
    if (label == nullptr) {
        LOG_ERROR("the countdown has no label");
        return;
    }
    saveLoad->mainCamData->renderPostProcessing = true;
    if (saveLoad->introCamData != nullptr)
        saveLoad->introCamData->renderPostProcessing = true;
    vP->stop();
    vP->enabled = false;
    skipIntro->setActive(false);
    vurazAudio->stop();
    if (!initialStart && isRoutineRunning("CountDownTime")) {
        // A countdown is already under way: it goes on as it was. Restarting it here would
        // zero the count it reads back, and a second routine would count twice as fast.
        LOG_WARN("continue pressed during the countdown: the countdown goes on");
    } else if (!initialStart) {
        label->setText("0");
        if (label->gameObject()->parent() != nullptr)
            label->gameObject()->parent()->setActive(true);
        saveLoad->fnCalls->SoundThemeSwitch(kThemeRun);
        countdownLabel_ = label;
        startRoutine("CountDownTime");
    } else {
        label->setText("0");
        // A popup interrupted a run already under way: it resumes at once.
        ResetButtonInteractiveTrue();
        prMan->moveEnviro = true;
    }
    if (bubbles) {
        for (CrocUnderwater* c : prMan->crcUndwtr) c->setEnabled(true);
        bubbles = false;
    }
}

void FrogGameBegin::playClip(int index) {
    const std::vector<const eng::AudioClip*>& clips = prMan->mainControl->clips;
    auto* src = saveLoad->gameObject()->getComponent<eng::AudioSource>();
    if (src != nullptr && index >= 0 && static_cast<std::size_t>(index) < clips.size()) {
        src->playOneShot(clips[static_cast<std::size_t>(index)]);
    }
}

void FrogGameBegin::haptic() {
    saveLoad->fnCalls->ApplyHaptics();
}

// The count lives in the label's own text: every tick reads it back as a number.
eng::Routine FrogGameBegin::CountDownTime() {
    eng::Text* label = countdownLabel_;
    eng::Animator* labelAnim = label->gameObject()->getComponent<eng::Animator>();

    haptic();
    playClip(kClipCountdownTick);
    label->setText("3");
    if (labelAnim != nullptr)
        labelAnim->play("countdownSlideIn", 0, 0.0f);
    controlHolder->setActive(true);
    ShowButtonUI(anim);
    saveLoad->fnCalls->CheckAchvForSkillButton(false);
    co_await eng::waitSeconds(kCountdownStep);

    for (;;) {
        if (labelAnim != nullptr)
            labelAnim->play("countdownSlideIn", 0, 0.0f);
        const std::optional<std::int32_t> n = readLabelInt(*label);
        if (!n) {
            // Someone else wrote the label: end the count rather than stop it half way.
            LOG_WARN("countdown label reads \"%s\", not a number: going on to the start",
                     label->text.c_str());
        }
        // Anything at or below 1 ends the count, so a label set to 0 cannot count on forever.
        if (n && *n > 1) {
            playClip(kClipCountdownTick);
            haptic();
            writeLabelInt(*label, *n - 1);
            co_await eng::waitSeconds(kCountdownStep);
            continue;
        }
        haptic();
        playClip(kClipGo);
        const std::int32_t lang = varManager != nullptr && varManager->screenRes != nullptr
                                      ? varManager->screenRes->languageDefault
                                      : ScreenResolutions::kEnglish;
        label->setText(lang == ScreenResolutions::kChinese ? "开始" : "GO");
        if (labelAnim != nullptr)
            labelAnim->play("countdownGo", 0, 0.0f);
        co_await eng::waitSeconds(kCountdownStep);
        break;
    }

    // One second after "GO": the run begins.
    if (label->gameObject()->parent() != nullptr)
        label->gameObject()->parent()->setActive(false);
    maincamHolder->setActive(true);
    mainCam->setActive(true);
    intro->setActive(false);
    ResetButtonInteractiveTrue();
    saveLoad->fnCalls->CheckAchvForSkillButton(true);
    prMan->moveEnviro = true;
    liliesScore->setActive(true);
    initialStart = true;
}

void FrogGameBegin::ShowButtonUI(eng::Animator* a) {
    if (a != nullptr)
        a->play("controllerPopup", 0, 0.0f);
}

void FrogGameBegin::ShowButtonUIDone(eng::Animator* a) {
    if (a != nullptr)
        a->play("controllerPopup", 0, 1.0f);
}

void FrogGameBegin::ResetButtonInteractive() {
    for (eng::Button* b : controlBtns) b->interactable = false;
}

void FrogGameBegin::ResetButtonInteractiveTrue() {
    for (eng::Button* b : controlBtns) b->interactable = true;
}

void FrogGameBegin::RenderPostProcessingTrue(bool mainProfile) {
    if (saveLoad->introCamData != nullptr)
        saveLoad->introCamData->renderPostProcessing = true;
    saveLoad->mainCamData->renderPostProcessing = true;
    if (mainProfile && varManager != nullptr)
        prMan->mainControl->volm->profile = varManager->ppProfileMain;
    vpDeath->enabled = false;
    vP->enabled = false;
}

void FrogGameBegin::SkipIntro() {
    vurazAudio->stop();
    skipIntro->setActive(false);
}

void FrogGameBegin::PlayVurazIntro() {
    prMan->mainControl->PlayCrocSound(vurazAudio);
}

void FrogGameBegin::describe(eng::FieldTable& t) {
    t.addRef("intro", intro);
    t.addRef("maincamHolder", maincamHolder);
    t.addRef("mainCam", mainCam);
    t.addRef("liliesScore", liliesScore);
    t.addRef("skipIntro", skipIntro);
    t.addRef("controlHolder", controlHolder);
    t.addRefs("controlBtns", controlBtns);
    t.addRef("prMan", prMan);
    t.addRef("saveLoad", saveLoad);
    t.addRef("vP", vP);
    t.addRef("vpDeath", vpDeath);
    t.addRef("introPD", introPD);
    t.addRef("cntDwnTxtMain", cntDwnTxtMain);
    t.addRef("vurazAudio", vurazAudio);
    t.addRef("anim", anim);
    t.addRef("varManager", varManager);
    t.add("bubbles", bubbles);
    t.add("initialStart", initialStart);
    // The intro timeline's time: read, or set to jump (nothing in between fires).
    t.add(
        "introPD.time",
        [this](std::size_t) {
            return eng::FieldTable::number(introPD != nullptr ? introPD->time() : 0.0);
        },
        [this](std::size_t, std::string_view v) {
            double d = 0;
            std::string err = eng::FieldTable::parseDouble(v, d);
            if (err.empty() && introPD != nullptr)
                introPD->setTime(d);
            return err;
        });
    t.add(
        "countingDown",
        [this](std::size_t) { return eng::FieldTable::boolean(isRoutineRunning("CountDownTime")); },
        {});
}

}  // namespace lily
