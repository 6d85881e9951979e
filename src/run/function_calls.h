// The command class bound to interface controls, timeline signals and trigger volumes. Each
// subsystem defines the operations that belong to it in its own function_calls_*.cpp; their
// declarations are grouped here by subsystem.
#pragma once

#include <cstdint>
#include <string>

#include "platform/animator.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/timeline.h"

namespace lily {

class Variable_Manager;

class FunctionCalls : public eng::Behaviour {
public:
    FunctionCalls();
    const char* typeName() const override { return "FunctionCalls"; }
    void describe(eng::FieldTable& t) override;

    Variable_Manager* varManager = nullptr;

    // ---- run: lane buttons and the pad-activation trigger (function_calls_run.cpp)
    void onTriggerEnter(eng::Collider& other) override;  // the pad-activation trigger
    void AddTapCount(std::int32_t pos);
    void TouchControls(std::int32_t dir, bool doubleTap);
    void ActivateLily(float pos);
    // Frog skills and the revive: silent until they land.
    void CheckAchvForSkillButton(bool /*unlocked*/) {}
    void ResetFrog() {}

    // ---- flow: intro, countdown, restart and reset, menus, settings (function_calls_flow.cpp)

    // Intro timeline landmarks (seconds).
    static constexpr double kIntroCinematic = 25.1;   // start of the long cinematic
    static constexpr double kIntroSkipTo = 41.2;      // where the skip button lands
    static constexpr double kIntroLaterStart = 57.316;  // closing section on later starts

    // Timeline operations take the intro timeline. Called by name (timeline signals), they use
    // the timeline on this object, else the intro's.
    void LoopIntro(eng::Timeline* timeline);
    void ResumeIntro(eng::Timeline* timeline);
    void SkipIntro(eng::Timeline* timeline);
    void SwitchIntroCamToMainProfile();
    void SwitchMainToIntroProfile();
    void StartFrogSelected(eng::Animator* a);
    void StartFrogDeselected(eng::Animator* a);

    // Music and sound volumes (function_calls_audio.cpp): theme 0..4, fades of 0.02 a step.
    void SoundThemeSwitch(std::int32_t num);
    void FadeInSound(eng::AudioSource* audS, float vol);
    void FadeOutSound(eng::AudioSource* audS, float vol);
    void FadeInSFX(eng::AudioSource* audS, float vol);
    void SFXFadeSound(eng::AudioSource* auS);
    void ToggleSoundVol(std::int32_t val);
    // One haptic pulse unless the haptics toggle (an off switch) is on.
    void ApplyHaptics();

    // ---- store: currencies, frogs, accessories, skins (function_calls_store.cpp)

private:
    // Each subsystem registers its operations that are called by name.
    void registerRunCalls();
    void registerFlowCalls();
    eng::Timeline* introTimeline() const;
    void registerAudioCalls();
    eng::Routine FadeInRoutine(eng::AudioSource* audS, float vol, bool loop);
    eng::Routine FadeOutRoutine(eng::AudioSource* audS, float vol);
    // The source and target handed to the fade started next (routines start by name).
    eng::AudioSource* fadeSource_ = nullptr;
    float fadeTarget_ = 0.0f;
    bool fadeLoops_ = false;
};

}  // namespace lily
