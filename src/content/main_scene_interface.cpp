// The interface's own sections of "Main_Scene": the canvas every panel lives on, the lane
// buttons, and the in-run display (score, best, gems, flies, the pickup notice and the control
// hint). The death prompt, the intro and the menus are built in their own files after these.
#include <string>

#include "content/main_scene_sections.h"
#include "content/ui_builders.h"
#include "flow/fade_out_image.h"
#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/control_bindings.h"
#include "world/player_death.h"

namespace lily::content {

using eng::GameObject;
using ui::rect;

namespace {

// The lane buttons' opacity.
constexpr float kLaneButtonAlpha = 0.22f;

// A label sized for its font, as the HUD's are.
eng::Text& label(eng::Scene& s, GameObject* parent, const char* name, const char* text,
                 eng::Vec2 anchor, eng::Vec2 pos, float size) {
    return ui::label(s, parent, name, text, anchor, pos, {600.0f, size * 1.4f}, size);
}

}  // namespace

void buildCanvas(eng::Scene& s, SceneHubs& h) {
    eng::Engine& engine = s.engine();
    GameObject& ui = s.create("UI");
    ui.add<eng::Canvas>();
    // The interface is laid out for a phone held upright; on a screen wider than tall it is
    // scaled to the height, so every panel fits.
    auto& scaler = ui.add<eng::CanvasScaler>();
    scaler.matchWidthOrHeight =
        engine.services.screenWidth > engine.services.screenHeight ? 1.0f : 0.5f;
    rect(ui, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    h.ui = &ui;
}

void buildLaneControls(eng::Scene& s, SceneHubs& h) {
    GameObject& controls = s.create("Controls", h.ui);
    // The lane buttons are the control scheme of a run on the surface: the dive (and the jetpack's
    // lift-off) hides them with the panel, and the surfacing, the landing after a flight, the
    // revives and the resets show them again. A press in the swim or while the bubble wall
    // carries the frog up would start a hop (or a dive) from under the water.
    h.saveLoad->controlType = &rect(controls, {0, 0}, {1, 0}, {0, 160}, {0, 320});
    h.mainControl->controlHolder = &controls;
    for (int lane = 0; lane < static_cast<int>(kLaneCount); ++lane) {
        float x = (static_cast<float>(lane) - 1.0f) * 340.0f;
        const std::string name(boundButtonName(static_cast<std::size_t>(lane)));
        auto& b = ui::button(s, &controls, name.c_str(), {0.5f, 0.5f}, {x, 0}, {320, 260}, "lane");
        // See-through, so the river shows under the thumbs.
        b.gameObject()->getComponent<eng::Image>()->color = {1.0f, 1.0f, 1.0f, kLaneButtonAlpha};
        auto& calls = b.gameObject()->add<FunctionCalls>();
        calls.varManager = h.varManager;
        // Each button passes its own lane digit, as bound in the scene.
        b.onClick.push_back([&calls, lane] { calls.AddTapCount(lane); });
        h.frogGameBegin->controlBtns.push_back(&b);
    }
}

void buildHud(eng::Scene& s, SceneHubs& h) {
    MainControl& mc = *h.mainControl;
    SaveAndLoad& saveLoad = *h.saveLoad;
    GameObject& hud = s.create("HUD", h.ui);
    rect(hud, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    mc.lilyScore = &label(s, &hud, "Score", "0", {0.5f, 1.0f}, {0, -110}, 96);
    mc.highScore = &label(s, &hud, "HighScore", "0", {0.5f, 1.0f}, {0, -200}, 44);
    saveLoad.totalGemsText = &label(s, &hud, "Gems", "0", {1.0f, 1.0f}, {-160, -90}, 48);
    saveLoad.mainFliesUI = &label(s, &hud, "Flies", "0", {1.0f, 1.0f}, {-160, -160}, 48);
    for (PlayerDeath* pd : h.frogDeaths) {
        if (pd != nullptr)
            pd->mainFliesAmount = saveLoad.mainFliesUI;
    }
    GameObject& notice = s.create("PickupNotice", &hud);
    rect(notice, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {300, 120});
    auto& fade = notice.add<FadeOutImage>();
    fade.cnGrp = &notice.add<eng::CanvasGroup>();
    fade.cnGrp->alpha = 0.0f;
    GameObject& icon = s.create("Icon", &notice);
    rect(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {-80, 0}, {100, 100});
    auto& iconImage = icon.add<eng::Image>();
    iconImage.sprite = "icon_fly";
    fade.images.push_back(&iconImage);
    fade.imgSet = {"icon_fly", "icon_gem"};
    fade.texts = &label(s, &notice, "Amount", "", {0.5f, 0.5f}, {60, 0}, 56);
    for (PlayerDeath* pd : h.frogDeaths) {
        if (pd != nullptr)
            pd->fadeOutImage = &fade;
    }
    h.hud = &hud;
}

}  // namespace lily::content
