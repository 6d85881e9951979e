/*
 * Drives the engine from the splash to a running game by stepping frames and queueing clicks on
 * the interface's own buttons. The scenes must be registered first; then openMainScene,
 * waitForMenu and startRun go in that order, each polling the scene's state between frames and
 * giving up after its frame limit. Nothing is kept here between calls: progress is read from the
 * scene's objects each time. The caller's step function, when given, replaces the plain engine
 * frame, so the same waits serve windowed and headless runs.
 */
#include "app/game.h"

#include <cstdio>

#include "content/gallery_scene.h"
#include "content/main_scene.h"
#include "content/splash_scene.h"
#include "flow/frog_game_begin.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "run/main_control.h"
#include "startup/splash_screen.h"
#include "startup/variable_manager.h"
#include "world/procedural_manager.h"

namespace lily::app {

// The order counts: openMainScene loads build index 0, which has to be the splash.
void registerScenes(eng::Engine& engine) {
    engine.registerScene("Splash", content::buildSplashScene);
    engine.registerScene("Main_Scene", content::buildMainScene, content::mainScenePreparation());
    engine.registerScene("Gallery", content::buildGalleryScene);
}

namespace {

// Compares with the name given in registerScenes; if the two differed, openMainScene would use up
// its frames and fail.
bool inMainScene(const eng::Engine& engine) {
    return engine.scene() != nullptr && engine.scene()->name() == "Main_Scene";
}

void stepOnce(eng::Engine& engine, const std::function<void()>& step) {
    if (step) {
        step();
    } else {
        engine.frame();
    }
}

// Null outside the main scene, or when the object or its button is not found; acceptPrivacyPage
// takes that as no page to accept.
eng::Button* privacyAccept(const eng::Engine& engine) {
    if (!inMainScene(engine))
        return nullptr;
    eng::GameObject* o = engine.scene()->find("UI/PrivacyPage/Card/Accept");
    return o != nullptr ? o->getComponent<eng::Button>() : nullptr;
}

}  // namespace

bool openMainScene(eng::Engine& engine, int maxFrames, const std::function<void()>& step) {
    if (engine.scene() == nullptr)
        engine.loadScene(0);
    // The frame limit also ends the wait when a step no longer advances the engine, as the
    // windowed step does after its window has closed.
    for (int i = 0; i < maxFrames && !inMainScene(engine) && engine.scene() != nullptr; ++i)
        stepOnce(engine, step);
    if (!inMainScene(engine)) {
        LOG_ERROR("the main scene did not load within %d frames", maxFrames);
        return false;
    }
    return true;
}

// A main scene without a SplashScreen counts as ready, as there is no overlay to wait for.
bool mainSceneReady(const eng::Engine& engine) {
    if (!inMainScene(engine))
        return false;
    const auto* splash = engine.scene()->findObjectOfType<SplashScreen>(true);
    return splash == nullptr || !splash->loadingSceneCanvasExists;
}

// Needs the main scene loaded already: in any other scene the loop runs no frame and the result is
// false.
bool waitForMenu(eng::Engine& engine, int maxFrames, const std::function<void()>& step) {
    for (int i = 0; i < maxFrames && inMainScene(engine) && !mainSceneReady(engine); ++i)
        stepOnce(engine, step);
    if (!mainSceneReady(engine)) {
        LOG_ERROR("the loading overlay did not go within %d frames", maxFrames);
        return false;
    }
    return true;
}

// Each half gets the full limit, so with maxFrames 1200 this may run up to 2400 frames.
bool loadMainScene(eng::Engine& engine, int maxFrames, const std::function<void()>& step) {
    return openMainScene(engine, maxFrames, step) && waitForMenu(engine, maxFrames, step);
}

bool acceptPrivacyPage(eng::Engine& engine, int maxFrames, const std::function<void()>& step) {
    eng::Button* accept = privacyAccept(engine);
    if (accept == nullptr || !accept->acceptsPointer())
        return true;
    // The page has come in over the store and the settings; a player reads it before pressing.
    constexpr double kReadingSeconds = 1.0;
    // Measured in game time, not frames: at 1/60 s a step the wait takes about 60 frames, and
    // maxFrames still bounds it.
    const double readFrom = engine.time.time;
    for (int i = 0; i < maxFrames && engine.time.time < readFrom + kReadingSeconds; ++i)
        stepOnce(engine, step);
    engine.queueClick(*accept);
    // Back the way the page came: the settings and the store close, and the menu comes back.
    auto* vm = engine.scene()->findObjectOfType<Variable_Manager>(true);
    // The queued click needs a frame to be delivered, so each pass steps before it looks at the
    // play button. This wait has its own maxFrames, apart from the reading time.
    for (int i = 0; i < maxFrames; ++i) {
        stepOnce(engine, step);
        if (vm == nullptr || vm->playBtn == nullptr || vm->playBtn->acceptsPointer())
            return true;
    }
    LOG_ERROR("the menu did not come back within %d frames of the privacy page", maxFrames);
    return false;
}

bool startRun(eng::Engine& engine, int maxFrames, const std::function<void()>& step) {
    eng::Scene* s = engine.scene();
    if (s == nullptr)
        return false;
    // These objects are looked up once and used through all the frames below, so the scene must
    // stay loaded until the run has started.
    auto* pm = s->findObjectOfType<Procedural_Manager>(true);
    auto* fgB = s->findObjectOfType<FrogGameBegin>(true);
    auto* vm = s->findObjectOfType<Variable_Manager>(true);
    auto* mc = s->findObjectOfType<MainControl>(true);
    if (pm == nullptr || fgB == nullptr || vm == nullptr || mc == nullptr || vm->playBtn == nullptr)
        return false;
    auto running = [&] { return pm->moveEnviro && fgB->initialStart; };
    // Checked before any click, so calling this during a run changes nothing.
    if (running())
        return true;
    // A first start: the privacy page comes first.
    if (!acceptPrivacyPage(engine, maxFrames, step))
        return false;

    eng::Button* skip =
        fgB->skipIntro != nullptr ? fgB->skipIntro->getComponent<eng::Button>() : nullptr;
    // The button is searched for from the message object up through its parents.
    eng::Button* cont = mc->continueMessage != nullptr
                            ? mc->continueMessage->gameObject()->getComponentInParent<eng::Button>()
                            : nullptr;
    // Each press goes through the interface as a player's would, delivered in the next frame.
    engine.queueClick(*vm->playBtn);
    // Skip is pressed once at most; the button may still accept presses in the frames after the
    // click.
    bool skipped = false;
    for (int i = 0; i < maxFrames; ++i) {
        if (step) {
            step();
        } else {
            engine.frame();
        }
        // Tested straight after the frame, so no further click is queued once the run is under
        // way.
        if (running())
            return true;
        if (!skipped && skip != nullptr && skip->acceptsPointer()) {
            engine.queueClick(*skip);
            skipped = true;
        }
        // Unlike skip, this has no flag: it is pressed again in each frame where the popup shows
        // and its button accepts presses.
        if (cont != nullptr && mc->buttonPopup->activeInHierarchy() && cont->acceptsPointer())
            engine.queueClick(*cont);
    }
    LOG_ERROR("the run did not start within %d frames", maxFrames);
    return false;
}

// Values whose object is missing stay at zero or false, so a line comes out even with no scene
// loaded.
std::string summaryLine(const eng::Engine& engine) {
    int score = 0;
    float rigZ = 0.0f;
    float speed = 0.0f;
    bool died = false;
    if (eng::Scene* s = engine.scene()) {
        if (auto* mc = s->findObjectOfType<MainControl>(true)) {
            score = mc->scoreVal;
            died = mc->died;
        }
        if (auto* pm = s->findObjectOfType<Procedural_Manager>(true)) {
            rigZ = pm->mainCam != nullptr ? pm->mainCam->position().z : 0.0f;
            speed = pm->speed;
        }
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "frames=%llu time=%.3f score=%d rigZ=%.2f speed=%.2f died=%s",
                  static_cast<unsigned long long>(engine.time.frameCount), engine.time.time, score,
                  static_cast<double>(rigZ), static_cast<double>(speed), died ? "true" : "false");
    return buf;
}

}  // namespace lily::app
