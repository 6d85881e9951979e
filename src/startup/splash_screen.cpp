#include "startup/splash_screen.h"

#include <algorithm>  // Required for: std::clamp

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "startup/variable_manager.h"

namespace lily {

namespace {
constexpr const char* kMainSceneName = "Main_Scene";
// The progress is a percent: a stored value outside it (a preference file edited or damaged by
// hand) is brought back inside, so the overlay's climb always ends.
constexpr float kProgressMin = 0.0f;
constexpr float kProgressMax = 100.0f;
// The effect source that fades in with the start-up music.
constexpr std::size_t kStartupEffectSource = 7;
}  // namespace

SplashScreen::SplashScreen() {
    registerRoutine("LoadNewScene", [this] { return LoadNewScene(); });
}

bool SplashScreen::inMainScene() const {
    return scene().name() == kMainSceneName;
}

void SplashScreen::onEnable() {
    // 1. In the main scene (or once the load has begun), the bar starts from the stored progress.
    if (!loadScene && !inMainScene())
        return;
    eng::Preferences& prefs = engine().services.preferences;
    const float stored = prefs.getFloat(kProgressPreference, 0.0f);
    const float clamped = std::clamp(stored, kProgressMin, kProgressMax);
    if (clamped != stored) {
        LOG_WARN("loading: the stored progress %g is not a percent; %g is used", double(stored),
                 double(clamped));
    }
    value = clamped;
}

void SplashScreen::update() {
    // 2.1 The splash scene starts the load of the main scene once.
    if (!loadScene && !inMainScene()) {
        startRoutine("LoadNewScene");
        loadScene = true;
    }
    if (!inMainScene() || !loadingSceneCanvasExists)
        return;
    // 2.2.1 The start-up music, and the effect that fades in with it.
    if (!setSounds) {
        FunctionCalls* calls = saveLoad != nullptr ? saveLoad->fnCalls : nullptr;
        if (calls != nullptr) {
            calls->SoundThemeSwitch(kThemeMenu);
            Variable_Manager* vm = calls->varManager;
            if (vm != nullptr && kStartupEffectSource < vm->soundEffects.size())
                calls->SFXFadeSound(vm->soundEffects[kStartupEffectSource]);
        }
        setSounds = true;
    }
    // 2.2.2 The overlay's bar runs on, a step a frame.
    value += kOverlayStep;
    if (loadingSlider != nullptr)
        loadingSlider->setValue(value);
    // 2.2.3 At its end: the privacy page for a player who has not accepted the terms, then the
    // overlay goes.
    if (value >= kOverlayEnd) {
        if (saveLoad != nullptr && !saveLoad->hasAcceptedTerms())
            openPrivacyPage();
        stopAllRoutines();
        if (loading_holder != nullptr)
            loading_holder->setActive(false);
        loadingSceneCanvasExists = false;
    }
}

void SplashScreen::openPrivacyPage() {
    // The page is reached the way a player reaches it: the store, its settings, the other tab,
    // the privacy button.
    Variable_Manager* vm = saveLoad->fnCalls != nullptr ? saveLoad->fnCalls->varManager : nullptr;
    if (vm == nullptr) {
        LOG_ERROR("loading: no Variable_Manager; the privacy page cannot be opened");
        return;
    }
    if (vm->mainStoreButton != nullptr)
        vm->mainStoreButton->click();
    if (vm->settingsButton != nullptr)
        vm->settingsButton->click();
    if (vm->otherToggle != nullptr)
        vm->otherToggle->setIsOn(true);
    if (vm->privacyButton != nullptr)
        vm->privacyButton->click();
}

eng::Routine SplashScreen::LoadNewScene() {
    // 3.1 A moment first, so the splash is on the screen before the work begins.
    co_await eng::waitSeconds(kLoadDelay);
    // 3.2 The main scene is prepared while the splash keeps drawing; it replaces the splash
    // once it is ready.
    load_ = engine().loadSceneAsync(kMainSceneName);
    eng::Preferences& prefs = engine().services.preferences;
    // 3.3 Every frame until then, the bar climbs towards the real progress of that work.
    while (!load_->isDone) {
        loadProgress = load_->progress * 100.0f;
        if (value < loadProgress)
            value += kSplashStep;
        prefs.setFloat(kProgressPreference, loadProgress);
        if (loadingSlider != nullptr)
            loadingSlider->setValue(value);
        co_await eng::nextFrame();
    }
}

void SplashScreen::describe(eng::FieldTable& t) {
    t.add("loadProgress", loadProgress);
    t.add("value", value);
    t.add("loadScene", loadScene);
    t.add("setSounds", setSounds);
    t.add("loadingSceneCanvasExists", loadingSceneCanvasExists);
    t.addRef("saveLoad", saveLoad);
    t.addRef("loading_holder", loading_holder);
    t.addRef("loadingSlider", loadingSlider);
}

}  // namespace lily
