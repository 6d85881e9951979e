#include "content/death_prompt_content.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "content/interface_captions.h"
#include "content/panel_animation.h"
#include "content/ui_builders.h"
#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/media.h"
#include "platform/scene.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/frogs.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec2;

namespace {

std::shared_ptr<eng::AnimatorController> panelController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Panel";
    c->addState("Hidden", 1.0f, true);
    c->addState("UI_bounceIn", 0.5f, false);
    c->addState("UI_bounceOut", 0.3f, false);
    c->transitions.push_back({"UI_bounceOut", "Hidden", {}, 1.0f});
    c->defaultState = "Hidden";
    return c;
}

// The menu slides in on the way home; how it looks is the menu's own affair.
std::shared_ptr<eng::AnimatorController> menuController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "MainMenu";
    c->addState("mainMenuIdle", 1.0f, true);
    c->addState("mainMenuIn", 0.5f, false);
    c->addState("mainMenuOut", 0.5f, false);
    c->transitions.push_back({"mainMenuIn", "mainMenuIdle", {}, 1.0f});
    c->defaultState = "mainMenuIdle";
    return c;
}

eng::RectTransform& rect(GameObject& o, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& r = o.add<eng::RectTransform>();
    r.anchorMin = anchor;
    r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return r;
}

eng::Text& label(eng::Scene& s, GameObject* parent, const char* name, const char* text, Vec2 anchor,
                 Vec2 pos, float size) {
    GameObject& o = s.create(name, parent);
    rect(o, anchor, pos, {600.0f, size * 1.4f});
    auto& t = o.add<eng::Text>();
    t.setText(text);
    t.fontSize = size;
    return t;
}

// A button of the prompt with its own command object, as the scene binds them.
eng::Button& button(eng::Scene& s, GameObject* parent, const char* name, Vec2 anchor, Vec2 pos,
                    Vec2 size, const char* sprite, Variable_Manager& vm, FunctionCalls*& calls) {
    GameObject& o = s.create(name, parent);
    rect(o, anchor, pos, size);
    o.add<eng::Image>().sprite = sprite;
    calls = &o.add<FunctionCalls>();
    calls->varManager = &vm;
    return o.add<eng::Button>();
}

}  // namespace

void buildDeathPrompt(eng::Scene& s, SceneHubs& h) {
    MainControl& mc = *h.mainControl;
    Variable_Manager& vm = *h.varManager;
    SaveAndLoad& sl = *h.saveLoad;
    FrogGameBegin& fgB = *h.frogGameBegin;
    const Vec2 mid{0.5f, 0.5f};
    const Vec2 top{0.5f, 1.0f};
    const Vec2 bottom{0.5f, 0.0f};

    mc.flyMultiplier = kFirstFlyRevivePrice;
    mc.gemMultiplier = kFirstGemRevivePrice;

    GameObject& prompt = s.create("DeathPrompt", h.ui);
    rect(prompt, mid, {0, 0}, {900, 1300});
    prompt.add<eng::Image>().sprite = "panel";
    auto& group = prompt.add<eng::CanvasGroup>();
    group.alpha = 0.0f;  // hidden until a death opens it
    auto& anim = prompt.add<eng::Animator>();
    anim.setController(panelController());
    auto& look = prompt.add<PanelAnimation>();
    look.animator = &anim;
    look.group = &group;
    h.prMan->uiAnim = &anim;
    auto& view = prompt.add<DeathPromptView>();
    view.mainControl = &mc;
    view.varManager = &vm;
    view.group = &group;
    view.fnCalls = &prompt.add<FunctionCalls>();
    view.fnCalls->varManager = &vm;

    view.scoreCaption = &label(s, &prompt, "ScoreCaption", "SCORE", top, {0, -80}, 44);
    view.score = &label(s, &prompt, "Score", "0", top, {0, -180}, 110);
    view.bestCaption = &label(s, &prompt, "BestCaption", "BEST", top, {0, -290}, 36);
    view.best = &label(s, &prompt, "Best", "0", top, {0, -350}, 50);

    // The two paid revives: each passes the total it pays from, the HUD's gem and fly labels.
    FunctionCalls* flyCalls = nullptr;
    auto& flies =
        button(s, &prompt, "ReviveFlies", mid, {-220, 160}, {380, 200}, "button_fly", vm, flyCalls);
    // Each revive shows what it is paid with: the currency's icon above its price.
    ui::icon(s, flies.gameObject(), "Icon", "icon_fly", mid, {0, 45}, {80, 80});
    mc.reviveforFliesButton = &label(s, flies.gameObject(), "FlyPrice", "", mid, {0, -45}, 44);
    mc.reviveforFliesButton->gameObject()->getComponent<eng::RectTransform>()->sizeDelta = {360,
                                                                                            80};
    view.flyLadder = &label(s, &prompt, "FlyLadder", "", mid, {-220, 30}, 32);
    flies.onClick.push_back([flyCalls, &sl] { flyCalls->CheckPaymentAmount(sl.mainFliesUI); });
    FunctionCalls* gemCalls = nullptr;
    auto& gems =
        button(s, &prompt, "ReviveGems", mid, {220, 160}, {380, 200}, "button_gem", vm, gemCalls);
    ui::icon(s, gems.gameObject(), "Icon", "icon_gem", mid, {0, 45}, {80, 80});
    mc.reviveForGemsButton = &label(s, gems.gameObject(), "GemPrice", "", mid, {0, -45}, 44);
    mc.reviveForGemsButton->gameObject()->getComponent<eng::RectTransform>()->sizeDelta = {360, 80};
    view.gemLadder = &label(s, &prompt, "GemLadder", "", mid, {220, 30}, 32);
    gems.onClick.push_back([gemCalls, &sl] { gemCalls->CheckPaymentAmount(sl.totalGemsText); });

    // Rerir's free revive passes its own caption, whose name says what it pays with.
    FunctionCalls* rerirCalls = nullptr;
    auto& rerir =
        button(s, &prompt, "ReviveRerir", mid, {0, -70}, {380, 130}, "button_free", vm, rerirCalls);
    view.rerirCaption = &label(s, rerir.gameObject(), "RerirFree", "FREE", mid, {0, 0}, 44);
    view.rerirButton = &rerir;
    h.saveLoad->rerirSkillButton = rerir.gameObject();
    rerir.gameObject()->setActive(false);  // until Rerir earns it
    eng::Text* rerirLabel = view.rerirCaption;
    rerir.onClick.push_back(
        [rerirCalls, rerirLabel] { rerirCalls->CheckPaymentAmount(rerirLabel); });

    GameObject& deathVideo = s.create("DeathVideo", &prompt);
    rect(deathVideo, mid, {0, -240}, {360, 200});
    auto& vp = deathVideo.add<eng::VideoPlayer>();
    vp.enabled = false;
    fgB.vpDeath = &vp;
    // The revive after a watched video: there, but not pressable until the rewarded video
    // comes (its flow calls ReviveFromAd with this prompt's animator).
    FunctionCalls* videoCalls = nullptr;
    auto& video = button(s, &prompt, "ReviveVideo", mid, {0, -400}, {380, 100}, "button_video", vm,
                         videoCalls);
    video.interactable = false;
    view.videoCaption = &label(s, video.gameObject(), "Caption", "WATCH", mid, {0, 0}, 36);

    // Restart at once, or home to the menu. Both put the post-processing back, which the
    // prompt switched off; the frog reset of a fresh run follows the restart's move-target reset.
    FunctionCalls* restartCalls = nullptr;
    auto& restart = button(s, &prompt, "Restart", bottom, {-180, 110}, {300, 160}, "icon_restart",
                           vm, restartCalls);
    GameObject* env = h.prMan->gameObject();
    restart.onClick.push_back([restartCalls, &anim, &fgB, env] {
        restartCalls->PlayUI_Out(&anim);
        fgB.RenderPostProcessingTrue(true);
        restartCalls->ResetEnviro(env);
    });
    FunctionCalls* homeCalls = nullptr;
    auto& home =
        button(s, &prompt, "Home", bottom, {180, 110}, {300, 160}, "icon_home", vm, homeCalls);
    home.onClick.push_back([homeCalls, &anim, &fgB] {
        homeCalls->PlayUI_Out(&anim);
        fgB.RenderPostProcessingTrue(false);
        homeCalls->HomeButtonResetAll();
    });

    // Every pad of the river, for the revive that brings them all to the surface.
    for (Procedural_block* b : h.prMan->generateItems) {
        for (GameObject* pad : b->blockItems) sl.sceneLillies.push_back(pad);
    }
    h.deathPrompt = {&prompt, restart.gameObject(), video.gameObject(), rerir.gameObject(),
                     home.gameObject()};
}

void wireDeathPromptWayHome(eng::Scene& /*s*/, const SceneHubs& h) {
    SaveAndLoad& sl = *h.saveLoad;
    FrogGameBegin& fgB = *h.frogGameBegin;
    sl.intro = fgB.intro;
    sl.cinematicCam = reached(h.intro.camera, "intro", "camera");
    sl.distanceUI = fgB.liliesScore;
    if (GameObject* menu = reached(h.intro.menu, "intro", "menu")) {
        auto& a = menu->add<eng::Animator>();
        a.setController(menuController());
        sl.animA = &a;
    }
}

void decorateDeathPromptTotals(eng::Scene& s, const SceneHubs& h) {
    eng::Text* total = h.saveLoad->gemsInDeathUI;
    if (total == nullptr)
        return;
    // The gems there are to pay with, in the prompt's top left corner (the store button has the
    // other): the number on its backing, the gem icon beside it.
    GameObject* o = total->gameObject();
    if (auto* r = o->getComponent<eng::RectTransform>()) {
        r->anchorMin = r->anchorMax = {0.0f, 1.0f};
        r->anchoredPosition = {200, -90};
        r->sizeDelta = {180, 80};
    }
    total->fontSize = 48;
    ui::icon(s, o, "Icon", "icon_gem", {0.0f, 0.5f}, {-50, 0}, {72, 72});
}

void DeathPromptView::refreshCaptions() {
    const bool zh = inChinese(varManager);
    scoreCaption->setText(zh ? "得分" : "SCORE");
    bestCaption->setText(zh ? "最高分" : "BEST");
    rerirCaption->setText(zh ? "免费复活" : "FREE");
    videoCaption->setText(zh ? "看视频复活" : "WATCH");
}

void DeathPromptView::update() {
    const bool nowShowing = group->alpha > 0.0f;
    if (nowShowing && !showing) {
        // The prompt opens: the texts of this death.
        refreshCaptions();
        fnCalls->SetGemAndFlyReviveButtons();
    }
    showing = nowShowing;
    if (!showing)
        return;
    if (score->text != mainControl->lilyScore->text)
        score->setText(mainControl->lilyScore->text);
    if (best->text != mainControl->highScore->text)
        best->setText(mainControl->highScore->text);
    if (shownFly_ != mainControl->flyMultiplier || shownGem_ != mainControl->gemMultiplier) {
        shownFly_ = mainControl->flyMultiplier;
        shownGem_ = mainControl->gemMultiplier;
        fnCalls->SetGemAndFlyReviveButtons();
        const bool zh = inChinese(varManager);
        // The price after the next, capped as the payment caps it.
        const long long nextFly = FunctionCalls::GrownRevivePrice(shownFly_);
        const long long nextGem = FunctionCalls::GrownRevivePrice(shownGem_);
        char buf[48];
        std::snprintf(buf, sizeof buf, zh ? "之后 %lld" : "then %lld", nextFly);
        flyLadder->setText(buf);
        std::snprintf(buf, sizeof buf, zh ? "之后 %lld" : "then %lld", nextGem);
        gemLadder->setText(buf);
    }
    // Only Rerir has the free revive, once he has earned it (the multipliers' recomputation shows
    // the button); the run controller's timers lock and release it.
    if (mainControl->saveLoad->frogNum != kFrogRerir && rerirButton->gameObject()->activeSelf())
        rerirButton->gameObject()->setActive(false);
}

void DeathPromptView::describe(eng::FieldTable& t) {
    t.addRef("mainControl", mainControl);
    t.addRef("varManager", varManager);
    t.addRef("fnCalls", fnCalls);
    t.addRef("group", group);
    t.addRef("score", score);
    t.addRef("best", best);
    t.addRef("scoreCaption", scoreCaption);
    t.addRef("bestCaption", bestCaption);
    t.addRef("flyLadder", flyLadder);
    t.addRef("gemLadder", gemLadder);
    t.addRef("rerirCaption", rerirCaption);
    t.addRef("videoCaption", videoCaption);
    t.addRef("rerirButton", rerirButton);
    t.add("showing", showing);
}

}  // namespace lily::content
