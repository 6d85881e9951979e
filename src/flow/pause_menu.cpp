#include "flow/pause_menu.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "world/procedural_manager.h"

namespace lily {

void PauseMenu::describe(eng::FieldTable& t) {
    t.addRef("panel", panel);
    t.addRef("pauseButton", pauseButton);
    t.addRef("mainControl", mainControl);
    t.addRef("prMan", prMan);
    t.addRef("fnCalls", fnCalls);
    t.addRef("deathPrompt", deathPrompt);
    t.addRef("settingsPage", settingsPage);
    t.addRef("settingsGroup", settingsGroup);
    t.addRef("controlsPage", controlsPage);
    t.addRef("controlsGroup", controlsGroup);
    t.addRefs("laneButtons", laneButtons);
    t.addRefs("pageCloses", pageCloses);
    t.add("isPaused", isPaused);
    t.add("timeScaleBefore", timeScaleBefore);
}

bool PauseMenu::canPause() const {
    if (prMan == nullptr || !prMan->moveEnviro)
        return false;
    return deathPrompt == nullptr || deathPrompt->alpha <= 0.0f;
}

void PauseMenu::update() {
    if (pauseButton == nullptr)
        return;
    const bool show = canPause() && !isPaused;
    if (pauseButton->activeSelf() != show)
        pauseButton->setActive(show);
}

void PauseMenu::onApplicationPause(bool paused) {
    // Losing focus pauses a run as the pause key does; regaining it leaves the panel up, so the
    // player resumes when ready.
    if (paused && !sendingPause_)
        Open();
}

void PauseMenu::Open() {
    if (isPaused || !canPause())
        return;
    isPaused = true;
    timeScaleBefore = engine().time.timeScale;
    engine().time.timeScale = 0.0f;
    if (panel != nullptr)
        panel->setActive(true);
    laneWasUsable_.assign(laneButtons.size(), false);
    for (std::size_t i = 0; i < laneButtons.size(); ++i) {
        laneWasUsable_[i] = laneButtons[i]->interactable;
        laneButtons[i]->interactable = false;
    }
    // As on an application pause: every behaviour hears of it, and the progress is saved.
    sendingPause_ = true;
    engine().applicationPause(true);
    sendingPause_ = false;
}

void PauseMenu::Resume() {
    if (!isPaused)
        return;
    isPaused = false;
    if (settingsGroup != nullptr && settingsGroup->alpha > 0.0f && fnCalls != nullptr)
        fnCalls->PlayUI_Out(settingsPage);
    if (panel != nullptr)
        panel->setActive(false);
    for (std::size_t i = 0; i < laneButtons.size() && i < laneWasUsable_.size(); ++i)
        laneButtons[i]->interactable = laneWasUsable_[i];
    engine().time.timeScale = timeScaleBefore;
    sendingPause_ = true;
    engine().applicationPause(false);
    sendingPause_ = false;
}

void PauseMenu::OpenSettings() {
    if (fnCalls != nullptr)
        fnCalls->PlayUI_In(settingsPage);
}

void PauseMenu::Home() {
    if (!isPaused)
        return;
    Resume();
    if (mainControl == nullptr || mainControl->fnCalls == nullptr) {
        LOG_ERROR("the pause screen has no way home");
        return;
    }
    // The way home expects a run that has ended: the river stops and the score counts for
    // the best score, as when the run ends by a death, then the death prompt's way home runs.
    if (prMan != nullptr)
        prMan->moveEnviro = false;
    mainControl->SetHighScore();
    mainControl->fnCalls->HomeButtonResetAll();
}

void PauseMenu::Quit() {
    engine().services.requestQuit();
}

void PauseMenu::Back() {
    if (controlsGroup != nullptr && controlsGroup->alpha >= 1.0f && fnCalls != nullptr) {
        fnCalls->PlayUI_Out(controlsPage);
        return;
    }
    if (settingsGroup != nullptr && settingsGroup->alpha >= 1.0f && fnCalls != nullptr) {
        fnCalls->PlayUI_Out(settingsPage);
        return;
    }
    // One step back: the page on top goes, as its close would make it go.
    for (eng::Button* close : pageCloses) {
        if (close != nullptr && close->acceptsPointer() && engine().pointerReaches(*close)) {
            engine().queueClick(*close);
            return;
        }
    }
    if (isPaused)
        Resume();
    else
        Open();
}

}  // namespace lily
