// The loading bar of both scenes. In the splash scene it starts the asynchronous load of the
// main scene and climbs towards its progress; in the main scene it runs the bar of the loading
// overlay on to its end, starts the start-up music, opens the privacy page for a player who has
// not accepted the terms, and takes the overlay away. The last progress goes from one scene to
// the other through the preference float "val", so the bar never jumps back.
#pragma once

#include <memory>

#include "platform/object.h"
#include "platform/routine.h"

namespace eng {
class Slider;
struct SceneLoad;
}  // namespace eng

namespace lily {

class SaveAndLoad;

class SplashScreen : public eng::Behaviour {
  public:
    // The main scene's bar climbs by this much a frame, to its end; the splash scene's by
    // kSplashStep a frame towards the load's progress. Both count frames on purpose: how long
    // they take follows the target frame rate.
    static constexpr float kOverlayStep = 0.15f;
    static constexpr float kOverlayEnd = 105.0f;
    static constexpr float kSplashStep = 1.5f;
    // The splash waits this long (scaled seconds) before it starts the load, so its first
    // frames are drawn at once.
    static constexpr float kLoadDelay = 0.1f;
    static constexpr const char* kProgressPreference = "val";

    SplashScreen();
    const char* typeName() const override { return "SplashScreen"; }
    void describe(eng::FieldTable& t) override;
    void onEnable() override;  // the creation step: at creation and each time it is enabled
    void update() override;    // the frame step

    float loadProgress = 0.0f;  // the main scene's loading progress, in percent
    float value = 0.0f;         // what the bar shows
    bool loadScene = false;
    bool setSounds = false;
    bool loadingSceneCanvasExists = true;
    SaveAndLoad* saveLoad = nullptr;
    eng::GameObject* loading_holder = nullptr;
    eng::Slider* loadingSlider = nullptr;

  private:
    eng::Routine LoadNewScene();
    bool inMainScene() const;
    void openPrivacyPage();
    std::shared_ptr<eng::SceneLoad> load_;
};

}  // namespace lily
