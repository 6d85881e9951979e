// The ghost of the river's best run and the death replay: a see-through frog that follows the
// stored path, the frog and crocodiles the replay moves, its caption, and the prompt's button.
#include "content/main_scene_sections.h"
#include "content/menu_looks.h"
#include "content/menus_content.h"
#include "content/models.h"
#include "content/panel_animation.h"
#include "content/scene_renderers.h"
#include "content/ui_builders.h"
#include "flow/pause_menu.h"
#include "persist/save_and_load.h"
#include "platform/render_components.h"
#include "run/ghost_run.h"
#include "startup/variable_manager.h"
#include "world/procedural_manager.h"

namespace lily::content {

namespace {
using eng::GameObject;
using eng::Vec2;

// The ghost is the frog's own model, pale and see-through, so it reads as a frog and never as
// the frog in play: a cool tint, a little under half its opacity.
const glm::vec4 kGhostTint{0.75f, 0.9f, 1.0f, 0.42f};

eng::MeshRenderer& modelObject(GameObject& o, int model) {
    auto& r = o.add<eng::MeshRenderer>();
    r.model = model;
    return r;
}

// The frogs' states without their sounds: a ghost or a replay does not croak.
std::shared_ptr<eng::AnimatorController> silentFrogController() {
    auto c = std::make_shared<eng::AnimatorController>(*frogController());
    for (eng::AnimatorState& st : c->states) st.events.clear();
    return c;
}

}  // namespace

std::vector<eng::Button*> waysOutOfARun(eng::Scene& s, const SceneHubs& h) {
    std::vector<eng::Button*> ways;
    for (GameObject* o : {reached(h.deathPrompt.restart, "death prompt", "restart"),
                          reached(h.deathPrompt.home, "death prompt", "home")}) {
        if (eng::Button* b = o != nullptr ? o->getComponent<eng::Button>() : nullptr)
            ways.push_back(b);
    }
    if (auto* pause = s.findObjectOfType<PauseMenu>(true)) {
        std::vector<eng::Button*> buttons;
        pause->gameObject()->getComponentsInChildren(buttons, true);
        for (eng::Button* b : buttons) {
            if (b->gameObject()->name() == "Home")
                ways.push_back(b);
        }
    }
    return ways;
}

void buildGhostAndReplay(eng::Scene& s, SceneHubs& h) {
    MainControl& mc = *h.mainControl;
    GameObject& holder = s.create("GhostRun", h.world);
    auto& g = holder.add<GhostRun>();
    g.mainControl = &mc;
    g.prMan = h.prMan;
    g.saveLoad = h.saveLoad;
    for (int f = 0; f < kFrogCount; ++f) g.frogModels.push_back(registeredModel(frogModel(f)));
    for (ModelId m :
         {ModelId::CrocSurface, ModelId::CrocUnderwater, ModelId::CrocBaby, ModelId::Vuraz}) {
        g.crocModels.push_back(registeredModel(m));
    }

    // The ghost: the frog of the best run, see-through, moving as that frog moved.
    GameObject& ghost = s.create("GhostFrog", &holder);
    g.ghost = &ghost;
    g.ghostAnim = &ghost.add<eng::Animator>();
    auto frogStates = silentFrogController();
    g.ghostAnim->setController(frogStates);
    g.ghostRenderer = &modelObject(ghost, g.frogModels[0]);
    g.ghostRenderer->tint = kGhostTint;
    ghost.setActive(false);

    // The replay's own frog and crocodiles: the world's stay where the death left them.
    GameObject& frog = s.create("ReplayFrog", &holder);
    g.replayFrog = &frog;
    g.replayFrogAnim = &frog.add<eng::Animator>();
    g.replayFrogAnim->setController(frogStates);
    g.replayFrogRenderer = &modelObject(frog, g.frogModels[0]);
    frog.setActive(false);
    GameObject& camera = s.create("ReplayCamera", &holder);
    g.replayCamera = &camera.add<eng::Camera>();
    camera.add<eng::CameraData>();
    camera.setActive(false);
    for (std::size_t i = 0; i < GhostRun::kReplayCrocs; ++i) {
        GameObject& c = s.create("ReplayCroc_" + std::to_string(i), &holder);
        g.replayCrocs.push_back(&modelObject(c, g.crocModels[0]));
        c.setActive(false);
    }

    // The prompt's replay button, and the caption over the picture while it plays.
    GameObject* prompt = reached(h.deathPrompt.prompt, "death prompt", "panel");
    if (prompt != nullptr) {
        g.deathPrompt = prompt->getComponent<eng::CanvasGroup>();
        eng::Button& replay =
            // Beside the prompt's way to the store in the corner, not over it.
            ui::button(s, prompt, "Replay", {1.0f, 1.0f}, {-270, -110}, {200, 120}, "button");
        localisedLabel(s, h, replay.gameObject(), "Caption", "REPLAY", "回放", {0.5f, 0.5f}, {0, 0},
                       {200, 120}, 38);
        g.replayButton = &replay;
        replay.onClick.push_back([&g] { g.PlayReplay(); });
        g.promptLook = prompt->getComponent<PanelAnimation>();
    }
    // Every way a run ends ends its path first, while the run's score still shows.
    for (eng::Button* b : waysOutOfARun(s, h))
        b->onClick.insert(b->onClick.begin(), [&g] { g.EndRun(); });
    GameObject& caption = s.create("ReplayCaption", h.ui);
    // Below the score and the best, which stay in view.
    ui::rect(caption, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -330}, {700, 110});
    caption.add<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.45f};
    localisedLabel(s, h, &caption, "Text", "REPLAY \u00b7 HALF SPEED", "回放 \u00b7 半速",
                   {0.5f, 0.5f}, {0, 0}, {700, 110}, 50);
    g.replayCaption = &caption;
    caption.setActive(false);
}

}  // namespace lily::content
