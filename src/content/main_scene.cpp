// "Main_Scene" is built section by section, in the order below: each section's builder makes
// its objects and wires them to the hubs and to the sections before it. A new section (a store
// screen, a settings panel) is a new builder, called here once what it reaches exists.
#include "content/main_scene.h"

#include <algorithm>  // Required for: std::find

#include "content/death_prompt_content.h"
#include "content/gem_packs_content.h"
#include "content/main_scene_sections.h"
#include "content/menus_content.h"
#include "content/scene_renderers.h"
#include "content/sound_bank.h"
#include "content/splash_scene.h"
#include "content/store_content.h"
#include "content/ui_builders.h"
#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "shared/control_bindings.h"
#include "startup/variable_manager.h"
#include "store/game_center.h"

namespace lily::content {

using eng::GameObject;

namespace {

// The target frame rate of the scene; the headless clock steps 1/60 s.
constexpr int kTargetFrameRate = 60;

}  // namespace

void reportUnreached(const char* section, const char* name) {
    LOG_ERROR("main scene: the %s has no %s yet; what reaches it is left unwired", section, name);
}

eng::ScenePreparation mainScenePreparation() {
    // The sounds and the music are the scene's costly assets: synthesized once per process,
    // each on its first call, which the loader may make on its worker thread.
    return {[] { effectClips(); }, [] { interfaceClips(); }, [] { themeClips(); }};
}

SceneHubs buildHubs(eng::Scene& s) {
    GameObject& hubs = s.create("Hubs");
    auto& mc = s.create("MainControl", &hubs).add<MainControl>();
    auto& saveLoad = s.create("SaveAndLoad", &hubs).add<SaveAndLoad>();
    auto& varMan = s.create("Variable_Manager", &hubs).add<Variable_Manager>();
    auto& fgB = s.create("FrogGameBegin", &hubs).add<FrogGameBegin>();
    auto& gc = s.create("GameCenter", &hubs).add<GameCenter>();
    auto& fnMain = s.create("FunctionCalls", &hubs).add<FunctionCalls>();
    fnMain.varManager = &varMan;
    varMan.mainControl = &mc;
    saveLoad.fnCalls = &fnMain;
    mc.saveLoad = &saveLoad;
    mc.fnCalls = &fnMain;
    mc.fgB = &fgB;
    mc.gC = &gc;
    gc.mC = &mc;
    mc.frogFx = &s.create("FrogFx", &hubs).add<eng::AudioSource>();
    mc.mainTheme = &s.create("MainTheme", &hubs).add<eng::AudioSource>();
    mc.fadeTheme = &s.create("FadeTheme", &hubs).add<eng::AudioSource>();
    for (const eng::AudioClip& c : effectClips()) mc.clips.push_back(&c);
    for (const eng::AudioClip& c : themeClips()) saveLoad.gameMusicThemes.push_back(&c);
    // The start-up theme plays from the first frame.
    mc.mainTheme->clip = saveLoad.gameMusicThemes[kThemeMenu];
    mc.mainTheme->loop = true;
    mc.mainTheme->volume = 0.5f;
    // The loading overlay starts it, fading in (SplashScreen).
    mc.mainTheme->playOnAwake = false;

    SceneHubs h;
    h.mainControl = &mc;
    h.saveLoad = &saveLoad;
    h.varManager = &varMan;
    h.frogGameBegin = &fgB;
    h.fnCalls = &fnMain;
    h.gameCenter = &gc;
    return h;
}

void buildLight(eng::Scene& s, SceneHubs& h) {
    GameObject& sun = s.create("Sun");
    sun.setLocalEulerAngles({50.0f, -30.0f, 0.0f});
    sun.add<eng::Light>();
    h.mainControl->directionalLight = &sun;
}

void wireSoundEffects(eng::Scene& s, const SceneHubs& h) {
    Variable_Manager& vm = *h.varManager;
    auto listed = [](const std::vector<eng::AudioSource*>& v, const eng::AudioSource* a) {
        return std::find(v.begin(), v.end(), a) != v.end();
    };
    // The sources made for effects keep their places (the fly catch's is one of them); the
    // frog's, the crocodiles', the gems', the countdown's and the rest follow. An interface
    // sound plays on the source beside a command object, and the music on its own two.
    for (const auto& owned : s.allComponents()) {
        auto* a = dynamic_cast<eng::AudioSource*>(owned.get());
        if (a == nullptr || listed(vm.music, a) || listed(vm.soundEffects, a) ||
            a->gameObject()->getComponent<FunctionCalls>() != nullptr)
            continue;
        vm.soundEffects.push_back(a);
    }
}

void buildMainScene(eng::Scene& s) {
    s.engine().time.targetFrameRate = kTargetFrameRate;
    s.physics().reserve(256);

    SceneHubs h = buildHubs(s);
    buildRiver(s, h);
    buildCameraRig(s, h);
    buildUnderwaterCrocs(s, h);
    buildFrog(s, h);
    buildLight(s, h);
    buildFrogFinder(s, h);
    buildCanvas(s, h);
    buildLaneControls(s, h);
    buildHud(s, h);
    buildDeathPrompt(s, h);
    buildIntroAndMenu(s, h);
    buildStore(s, h);
    buildFrogScreen(s, h);
    buildAccessoryPage(s, h);
    buildPurchasePrompt(s, h);
    wireStoreScreens(s, h);
    wireDeathPromptWayHome(s, h);
    wireSaveAndLoad(s, h);
    decorateDeathPromptTotals(s, h);
    buildMenus(s, h);
    buildSkills(s, h);
    decorateWelcomePage(s, h);
    buildGemPacks(s, h);
    buildRiverSeedControls(s, h);
    buildGhostAndReplay(s, h);
    buildPlayerPages(s, h);
    buildHopMarks(s, h);
    buildPrivacyPage(s, h);
    buildLoadingOverlay(s, h);
    buildDesktopNotice(s, h);
    wireSoundEffects(s, h);
    // The keys and pad buttons press the lane and skill buttons; a binding to a button no
    // section made is an error when the build finishes.
    s.setInputBindings(kControlBindings);
    attachRenderers(s);
    ui::styleInterface(s);
}

}  // namespace lily::content
