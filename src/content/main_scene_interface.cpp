// The interface's own sections of "Main_Scene": the canvas every panel lives on, the lane
// buttons, and the in-run display (score, best, gems, flies, the pickup notice and the control
// hint). The death prompt, the intro and the menus are built in their own files after these.
#include <string>

#include "content/interface_captions.h"
#include "content/lane_control_hints.h"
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
// The hop each lane button makes: forward and to the left, straight on, forward and to the right.
constexpr const char* kLaneArrows[] = {"\u2196", "\u2191", "\u2197"};
constexpr float kLaneArrowSize = 120.0f;
constexpr float kLaneKeysSize = 44.0f;

// The HUD's values, in canvas units: the backing of each and its font size. The boxes hold
// five digits at their size; a longer number is drawn smaller to stay inside.
constexpr eng::Vec2 kScoreBox{300.0f, 130.0f};
constexpr float kScoreSize = 96.0f;
constexpr eng::Vec2 kBestBox{220.0f, 70.0f};
constexpr float kBestSize = 48.0f;
constexpr eng::Vec2 kTotalBox{220.0f, 80.0f};
constexpr float kTotalSize = 52.0f;
// Captions and icons sit to the left of their value's backing, this far from it.
constexpr float kCaptionWidth = 260.0f;
constexpr float kCaptionSize = 44.0f;
constexpr float kCaptionGap = 16.0f;
constexpr float kIconSize = 72.0f;

eng::Text& hudCaption(eng::Text& value) {
    return *value.gameObject()->find("Caption")->getComponent<eng::Text>();
}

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
    // Not on the menu: the countdown brings them up.
    controls.setActive(false);
    auto& hints = controls.add<LaneControlHints>();
    for (int lane = 0; lane < static_cast<int>(kLaneCount); ++lane) {
        float x = (static_cast<float>(lane) - 1.0f) * 340.0f;
        const std::string name(boundButtonName(static_cast<std::size_t>(lane)));
        auto& b = ui::button(s, &controls, name.c_str(), {0.5f, 0.5f}, {x, 0}, {320, 260}, "lane");
        // See-through, so the river shows under the thumbs.
        b.gameObject()->getComponent<eng::Image>()->color = {1.0f, 1.0f, 1.0f, kLaneButtonAlpha};
        // What the button does: a hop forward into its lane.
        ui::shadowedLabel(s, b.gameObject(), "Arrow", kLaneArrows[lane], {0.5f, 0.5f}, {0, 30},
                          {300, 150}, kLaneArrowSize);
        hints.hints[static_cast<std::size_t>(lane)] = &ui::shadowedLabel(
            s, b.gameObject(), "Keys", "", {0.5f, 0.0f}, {0, 50}, {300, 80}, kLaneKeysSize);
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
    auto& captions = hud.add<InterfaceCaptions>();
    captions.varManager = h.varManager;
    // Each value on its own dark backing, named by a caption or an icon beside it, so a player
    // who has never seen the game can tell the score from the best and the gems from the flies
    // over the pale sky, the river or the murk underwater.
    const eng::Vec2 top{0.5f, 1.0f}, topRight{1.0f, 1.0f}, left{0.0f, 0.5f};
    mc.lilyScore = &ui::backedLabel(s, &hud, "Score", "0", top, {0, -110}, kScoreBox, kScoreSize);
    captions.add(ui::shadowedLabel(s, mc.lilyScore->gameObject(), "Caption", "", left,
                                   {-kCaptionWidth * 0.5f - kCaptionGap, 0},
                                   {kCaptionWidth, kScoreBox.y}, kCaptionSize),
                 "SCORE", "得分");
    mc.highScore = &ui::backedLabel(s, &hud, "HighScore", "0", top, {0, -225}, kBestBox, kBestSize);
    captions.add(ui::shadowedLabel(s, mc.highScore->gameObject(), "Caption", "", left,
                                   {-kCaptionWidth * 0.5f - kCaptionGap, 0},
                                   {kCaptionWidth, kBestBox.y}, kCaptionSize),
                 "BEST", "最高分");
    for (eng::Text* caption : {&hudCaption(*mc.lilyScore), &hudCaption(*mc.highScore)})
        caption->align = eng::TextAlign::Right;
    saveLoad.totalGemsText =
        &ui::backedLabel(s, &hud, "Gems", "0", topRight, {-150, -90}, kTotalBox, kTotalSize);
    ui::icon(s, saveLoad.totalGemsText->gameObject(), "Icon", "icon_gem", left,
             {-kIconSize * 0.5f - kCaptionGap, 0}, {kIconSize, kIconSize});
    saveLoad.mainFliesUI =
        &ui::backedLabel(s, &hud, "Flies", "0", topRight, {-150, -190}, kTotalBox, kTotalSize);
    ui::icon(s, saveLoad.mainFliesUI->gameObject(), "Icon", "icon_fly", left,
             {-kIconSize * 0.5f - kCaptionGap, 0}, {kIconSize, kIconSize});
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
    fade.texts->shadow = ui::kTextShadow;
    for (PlayerDeath* pd : h.frogDeaths) {
        if (pd != nullptr)
            pd->fadeOutImage = &fade;
    }
    h.hud = &hud;
}

}  // namespace lily::content
