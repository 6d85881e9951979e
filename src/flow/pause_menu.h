// The pause screen of the desktop: Escape (or a gamepad's Start), the on-screen pause button, or
// the window losing focus during a run stops the game where it is and shows a panel with
// resume, settings, home and quit. Progress is saved as on an application pause; resume goes on
// from the same moment.
#pragma once

#include <vector>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lily {

class MainControl;
class Procedural_Manager;
class FunctionCalls;

class PauseMenu : public eng::Behaviour {
  public:
    const char* typeName() const override { return "PauseMenu"; }
    void describe(eng::FieldTable& t) override;
    void update() override;
    void onApplicationPause(bool paused) override;

    eng::GameObject* panel = nullptr;        // shown while paused
    eng::GameObject* pauseButton = nullptr;  // the on-screen button, shown while a run plays
    MainControl* mainControl = nullptr;
    Procedural_Manager* prMan = nullptr;
    FunctionCalls* fnCalls = nullptr;         // the panel's own command object
    eng::CanvasGroup* deathPrompt = nullptr;  // no pause over the death prompt
    eng::Animator* settingsPage = nullptr;    // opened over the pause panel
    eng::CanvasGroup* settingsGroup = nullptr;
    eng::Animator* controlsPage = nullptr;  // opened over the settings page
    eng::CanvasGroup* controlsGroup = nullptr;
    std::vector<eng::Button*> laneButtons;  // held while paused, so no key hops the frog
    // The close of each page Escape closes, the page on top first (a prompt before the screen
    // it sits on): Escape presses the first one a finger could press now.
    std::vector<eng::Button*> pageCloses;

    bool isPaused = false;
    float timeScaleBefore = 1.0f;

    // A run is under way: the river moves and the death prompt is not showing.
    bool canPause() const;
    void Open();
    void Resume();
    void OpenSettings();
    void Home();
    void Quit();
    // Escape, a controller's back, or the pause key: closes the controls page if it shows,
    // else the settings page, else the page on top (a prompt, the accessory page, the store,
    // the frog screen) as its own close does, else resumes a paused run, else pauses a run.
    void Back();

  private:
    std::vector<bool> laneWasUsable_;
    bool sendingPause_ = false;
};

}  // namespace lily
