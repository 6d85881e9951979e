// The intro set, the main menu, the countdown, the tutorial popups and the holders of the
// screens that come later; the intro timeline and its landmarks. Built by buildIntroAndMenu.
//
// For the window renderer: in the menu and the cinematic the run camera (CameraRig/MainCamera)
// is inactive and "World/Intro/IntroCamera" is the camera to draw from; the run camera becomes
// active when the countdown ends. The post-processing volume on the run camera carries the profile
// of both. "World/Intro/Vuraz_intro" is the big crocodile of the cinematic (drawn as Vuraz). The
// lane controls' popup ("UI/Controls") and the countdown label ("UI/Countdown/Count") show their
// animation through their object's scale (0 while the controls are hidden). The popup's video
// is "UI/Popup/Card/Video": its VideoPlayer names the clip and gives the time within it.
#pragma once

#include <array>

#include "platform/animator.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/timeline.h"

namespace lily {
class FrogGameBegin;
class FunctionCalls;
}  // namespace lily

namespace lily::content {

// The three looks of the cameras (scene values): the run, the intro and underwater.
const eng::PostProfile& runProfile();
const eng::PostProfile& introProfile();
const eng::PostProfile& underwaterProfile();

// The five tutorial videos, one per popup, drawn by the game itself (clip_paintings.h), at the
// player's time within the clip's length (each loops):
//   "tutorial_tap_lanes"  a finger taps the left, middle and right lane buttons in turn and
//                         the frog hops to that lane's pad;
//   "tutorial_high_jump"  a double tap, and the frog jumps high over a crocodile on the pad;
//   "tutorial_whirlpool"  the frog hops into a whirlpool and spins down under the water;
//   "tutorial_swim"       two fingers: the left drags the frog forward and sideways, the
//                         right up and down;
//   "tutorial_bubbles"    the frog swims into a column of bubbles and pops up on a pad.
const std::array<eng::VideoClip, 5>& tutorialClips();

// What the intro timeline moves and calls.
struct IntroRig {
    eng::GameObject* introCam = nullptr;  // the intro camera
    eng::GameObject* vuraz = nullptr;     // the big crocodile of the cinematic ("Vuraz_intro")
    eng::Animator* vurazAnim = nullptr;
    eng::GameObject* fgBObject = nullptr;  // receives ShowStartGameUI, SkipIntro, PlayVurazIntro
    eng::GameObject* timelineObject = nullptr;  // carries the timeline and its FunctionCalls
    eng::Vec3 runCamPos{0.0f};                  // the run camera's world pose at the start of a run
    eng::Vec3 runCamRot{0.0f};
};

// Intro timeline landmarks and length (seconds).
namespace intro_times {
inline constexpr double kMenuLoop = 24.9;  // the menu section loops back to 0 here
inline constexpr double kCinematic = 25.1;
inline constexpr double kSkipTo = 41.2;
inline constexpr double kShowStart = 55.25;  // the cinematic hands over to the start of the run
inline constexpr double kClosing = 55.31;
inline constexpr double kLaterStart = 57.316;
inline constexpr double kArrive = 59.3;  // the intro camera stands where the run camera is
inline constexpr double kLength = 60.0;
}  // namespace intro_times

std::shared_ptr<eng::AnimatorController> introCrocController();
void buildIntroTimeline(eng::Timeline& tl, const IntroRig& rig);

}  // namespace lily::content
