// The intro timeline: a menu section that circles the frog on its pad and loops, the long
// cinematic of the first start (a flight down the river to the big crocodile, its call, and
// back to the frog), and the closing sections that bring the intro camera to the run camera.
#include "content/intro_content.h"

namespace lily::content {

using eng::Vec3;
using namespace intro_times;

namespace {

// The Euler angles (degrees) of a camera at `from` looking at `at`.
Vec3 lookAt(Vec3 from, Vec3 at) {
    return eng::toEulerDegrees(eng::lookRotation(at - from));
}

eng::TransformKey key(double t, Vec3 from, Vec3 at) {
    return {t, from, lookAt(from, at)};
}

// Where the frog sits at the start (its pad's centre) and a point just above it to look at.
constexpr Vec3 kFrog{0.0f, 0.2f, 0.0f};
// The big crocodile waits in the middle lane seven blocks down the river.
constexpr Vec3 kCrocUnder{0.0f, -1.4f, 34.0f};
constexpr Vec3 kCrocUp{0.0f, -0.1f, 34.0f};

}  // namespace

std::shared_ptr<eng::AnimatorController> introCrocController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "VurazIntro";
    c->addState("Swim", 1.0f, true);
    c->addState("Intro_Rise", 1.5f, false);
    // The jaws open wide with its call, then it sinks back.
    c->addState("Intro_Roar", 2.4f, false);
    c->transitions.push_back({"Intro_Rise", "Swim", {}, 1.0f});
    c->transitions.push_back({"Intro_Roar", "Swim", {}, 1.0f});
    c->defaultState = "Swim";
    return c;
}

void buildIntroTimeline(eng::Timeline& tl, const IntroRig& rig) {
    tl.duration = kLength;
    // After the closing section the intro camera holds the run camera's pose until the run
    // camera takes over.
    tl.wrap = eng::Timeline::Wrap::Hold;
    tl.playOnAwake = true;

    eng::TransformTrack cam{rig.introCam, {}};
    auto& k = cam.keys;
    // Menu: a slow circle around the frog, ending where it began so the loop does not jump.
    k.push_back(key(0.0, {2.2f, 1.1f, 2.4f}, kFrog));
    k.push_back(key(8.0, {-2.0f, 1.3f, 2.6f}, kFrog));
    k.push_back(key(16.0, {-1.4f, 2.4f, -2.4f}, kFrog));
    k.push_back(key(kMenuLoop, {2.2f, 1.1f, 2.4f}, kFrog));
    // Cinematic: high over the river, a low sweep across the water to the crocodile, close on
    // its jaws, then back along the river to the frog.
    k.push_back(key(kCinematic, {0.0f, 9.0f, -10.0f}, {0.0f, 0.0f, 20.0f}));
    k.push_back(key(29.0, {2.4f, 0.7f, 16.0f}, {0.0f, 0.0f, 30.0f}));
    k.push_back(key(32.0, {-2.2f, 0.6f, 27.0f}, kCrocUp));
    k.push_back(key(36.0, {1.8f, 0.9f, 30.5f}, kCrocUp));
    k.push_back(key(kSkipTo, {-3.0f, 3.2f, 22.0f}, {0.0f, 0.0f, 10.0f}));
    k.push_back(key(48.0, {-1.6f, 1.4f, 3.5f}, kFrog));
    k.push_back(key(kShowStart, {0.0f, 0.9f, 2.2f}, kFrog));
    // Closing: from in front of the frog up and round behind it, to the run camera.
    k.push_back(key(kClosing, {0.0f, 0.9f, 2.2f}, kFrog));
    k.push_back(key(kLaterStart, {1.6f, 2.6f, -2.0f}, {0.0f, 0.0f, 4.0f}));
    k.push_back({kArrive, rig.runCamPos, rig.runCamRot});
    tl.transforms.push_back(std::move(cam));

    // The crocodile rises for its call and sinks before the skip point.
    tl.activations.push_back({rig.vuraz, {{30.0, kSkipTo}}});
    eng::TransformTrack croc{rig.vuraz, {}};
    croc.keys.push_back({30.0, kCrocUnder, {0.0f, 180.0f, 0.0f}});
    croc.keys.push_back({31.5, kCrocUp, {0.0f, 180.0f, 0.0f}});
    croc.keys.push_back({39.5, kCrocUp, {0.0f, 180.0f, 0.0f}});
    croc.keys.push_back({kSkipTo, kCrocUnder, {0.0f, 180.0f, 0.0f}});
    tl.transforms.push_back(std::move(croc));
    tl.animatorTracks.push_back({rig.vurazAnim, {{30.0, "Intro_Rise"}, {31.5, "Intro_Roar"}}});

    // Signals. A jump (LoopIntro, the skip, the closing sections) lands exactly on its time and
    // fires nothing there, so the signals sit just after the landmarks they follow.
    eng::GameObject* fc = rig.timelineObject;
    eng::GameObject* fg = rig.fgBObject;
    tl.signals.push_back({0.0, fc, "SwitchMainToIntroProfile"});
    tl.signals.push_back({kMenuLoop, fc, "LoopIntro"});
    tl.signals.push_back({kCinematic + 0.05, fc, "SwitchMainToIntroProfile"});
    tl.signals.push_back({31.5, fg, "PlayVurazIntro"});
    // Past the skip point the skip button has nothing left to skip.
    tl.signals.push_back({kSkipTo + 0.05, fg, "SkipIntro"});
    tl.signals.push_back({kShowStart, fg, "ShowStartGameUI"});
    tl.signals.push_back({kClosing + 0.04, fc, "SwitchIntroCamToMainProfile"});
    tl.signals.push_back({kLaterStart + 0.034, fc, "SwitchIntroCamToMainProfile"});
}

}  // namespace lily::content
