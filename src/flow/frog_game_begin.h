// The start of every run: the gate of the first tutorial popup, the three-two-one-go countdown,
// the hand-over from the intro camera to the run camera, and the lane buttons as a group.
#pragma once

#include <vector>

#include "platform/animator.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/timeline.h"
#include "platform/ui.h"

namespace lily {

class Procedural_Manager;
class SaveAndLoad;
class Variable_Manager;

class FrogGameBegin : public eng::Behaviour {
  public:
    FrogGameBegin();
    const char* typeName() const override { return "FrogGameBegin"; }
    void describe(eng::FieldTable& t) override;
    void start() override;

    // Seconds between two steps of the countdown (scaled time).
    static constexpr float kCountdownStep = 1.0f;
    // Intro timeline landmarks (seconds).
    static constexpr double kIntroClosing = 55.31;  // before the countdown, tutorial already seen

    // --- scene references
    eng::GameObject* intro = nullptr;          // the intro/menu set; off when the run starts
    eng::GameObject* maincamHolder = nullptr;  // the run camera; off until the countdown ends
    eng::GameObject* mainCam = nullptr;
    eng::GameObject* liliesScore = nullptr;    // the in-run score display
    eng::GameObject* skipIntro = nullptr;      // the skip-intro button
    eng::GameObject* controlHolder = nullptr;  // the lane controls
    std::vector<eng::Button*> controlBtns;     // the three lane buttons
    Procedural_Manager* prMan = nullptr;
    SaveAndLoad* saveLoad = nullptr;
    eng::VideoPlayer* vP = nullptr;       // the tutorial popup's video player
    eng::VideoPlayer* vpDeath = nullptr;  // the death prompt's video player
    eng::Timeline* introPD = nullptr;     // the intro cinematic
    eng::Text* cntDwnTxtMain = nullptr;   // the countdown label; its parent is the countdown panel
    eng::AudioSource* vurazAudio = nullptr;  // the big crocodile's call in the intro
    // This behaviour sits on the hubs object here, so the lane controls' popup animator, its
    // "own animator", is a reference.
    eng::Animator* anim = nullptr;
    Variable_Manager* varManager = nullptr;

    // --- state
    bool bubbles = false;       // the "Bubbles" tutorial froze the underwater crocodiles
    bool initialStart = false;  // a countdown has finished since start-up or the last return home

    // --- operations
    void ShowStartGameUI();
    void CountDownIntr(eng::Text* label);
    void ShowButtonUI(eng::Animator* a);
    void ShowButtonUIDone(eng::Animator* a);
    void ResetButtonInteractive();
    void ResetButtonInteractiveTrue();
    void RenderPostProcessingTrue(bool mainProfile);
    void SkipIntro();
    // Timeline signal: the big crocodile's call, on the intro's own audio source.
    void PlayVurazIntro();

  private:
    eng::Routine CountDownTime();
    void playClip(int index);
    void haptic();

    eng::Text* countdownLabel_ = nullptr;  // the label CountDownTime counts on
};

}  // namespace lily
