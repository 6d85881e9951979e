// The frog skills and the frogs' presence in "Main_Scene": the skill button and its cooldown fill,
// the indicator of a running skill with its countdown, the free revive's fill, the jetpack's
// animator, Rerir's camouflage material and the sun's animator.
#include <memory>
#include <string>

#include "content/croc_voice.h"
#include "content/main_scene.h"
#include "content/main_scene_sections.h"
#include "content/models.h"
#include "content/sun_pose.h"
#include "content/ui_builders.h"
#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/animator.h"
#include "platform/media.h"
#include "platform/timeline.h"
#include "platform/ui.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/control_bindings.h"
#include "shared/skills.h"
#include "startup/variable_manager.h"
#include "world/croc_underwater.h"
#include "world/procedural_manager.h"

namespace lily::content {

using eng::GameObject;

namespace {
// The skill button sits low on the right, above the right lane button, in reach of the thumb;
// the indicator of a running skill sits high on the left, under the pause button and clear of
// the score.
constexpr eng::Vec2 kSkillButtonPos{-150.0f, 480.0f};
constexpr eng::Vec2 kSkillButtonSize{190.0f, 190.0f};
constexpr eng::Vec2 kIndicatorPos{130.0f, -330.0f};
constexpr eng::Vec2 kIndicatorSize{130.0f, 130.0f};
constexpr float kCountdownFontSize = 64.0f;
// A cooldown fill darkens what is still to wait, sweeping clockwise from twelve o'clock.
const eng::Color kCooldownShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr std::size_t kFlameSystems = 2;  // psHolder 0 and 1
const glm::vec4 kFlameColor{1.0f, 0.55f, 0.12f, 1.0f};
// The intro's signals sit just after the landmark they follow: a jump onto it fires nothing.
constexpr double kSunSignalAfter = 0.05;

std::shared_ptr<eng::AnimatorController> jetpackController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Jetpack";
    c->addState(std::string(states::kJetpackClose), 0.4f, false);
    c->addState(std::string(states::kJetpackOpen), 0.4f, false);
    c->defaultState = std::string(states::kJetpackClose);
    return c;
}

eng::Image& cooldownFill(eng::Scene& s, GameObject& over, const char* sprite) {
    GameObject& o = s.create("Fill", &over);
    ui::rect(o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& img = o.add<eng::Image>();
    img.sprite = sprite;
    img.color = kCooldownShade;
    img.fillMethod = eng::FillMethod::Radial360;
    img.fillAmount = 0.0f;
    return img;
}
}  // namespace

void buildSkills(eng::Scene& s, const SceneHubs& h) {
    MainControl& mc = *h.mainControl;
    SaveAndLoad& sl = *h.saveLoad;

    mc.buttonImages = {"ability_jetpack", "ability_camouflage", "ability_slowmo"};
    mc.normalRerir = 0;
    mc.camoRerir = kRerirCamouflageSkin;

    // The skill button: hidden until a countdown shows it for a frog with a skill.
    const std::string skillName(boundButtonName(kSkillButtonRow));  // Space and the shoulders
    eng::Button& skill = ui::button(s, h.hud, skillName.c_str(), {1.0f, 0.0f}, kSkillButtonPos,
                                    kSkillButtonSize, "ability_jetpack");
    auto& calls = skill.gameObject()->add<FunctionCalls>();
    calls.varManager = h.varManager;
    eng::Button* skillPtr = &skill;
    skill.onClick.push_back([&calls, skillPtr] { calls.ApplySkillAbility(skillPtr); });
    eng::Image& skillFill = cooldownFill(s, *skill.gameObject(), "ability_fill");
    skill.gameObject()->setActive(false);
    sl.davoSkillButton = skill.gameObject();

    // The indicator that camouflage or slow motion runs, with its seconds left.
    GameObject& running = s.create("SkillRunning", h.hud);
    ui::rect(running, {0.0f, 1.0f}, {0.0f, 1.0f}, kIndicatorPos, kIndicatorSize);
    running.add<eng::Image>().sprite = "ability_camouflage";
    mc.abilityText = &ui::label(s, &running, "Countdown", "20", {0.5f, 0.5f}, {150.0f, 0.0f},
                                {160.0f, kCountdownFontSize * 1.4f}, kCountdownFontSize);
    running.setActive(false);
    mc.abilityRunning = &running;

    // Rerir's free revive on the death prompt, and its own fill.
    GameObject* freeRevive = reached(h.deathPrompt.reviveRerir, "death prompt", "free revive");
    eng::Image* freeFill =
        freeRevive != nullptr ? &cooldownFill(s, *freeRevive, "cooldown") : nullptr;
    sl.rerirSkillButton = freeRevive;
    mc.timerImages = {freeFill, &skillFill};

    // The jetpack opens at the lift-off and closes at the landing.
    if (kJetpackAccessorySlot < sl.physcialAccessories.size() &&
        sl.physcialAccessories[kJetpackAccessorySlot] != nullptr) {
        GameObject& jetpack = *sl.physcialAccessories[kJetpackAccessorySlot];
        if (jetpack.getComponent<eng::Animator>() == nullptr)
            jetpack.add<eng::Animator>().setController(jetpackController());
    }

    // The jetpack's flames burn orange.
    for (std::size_t i = 0; i < kFlameSystems && i < mc.psHolder.size(); ++i)
        mc.psHolder[i]->color = kFlameColor;

    // The crocodiles' voices: the underwater ones are babies (their source's name says so, and
    // PlayCrocSound picks the baby's call by it); the fall's crocodile has the common call.
    for (CrocUnderwater* c : h.prMan->crcUndwtr) {
        GameObject& v = s.create("BabyCrocVoice", c->gameObject());
        auto& voice = c->gameObject()->add<CrocVoice>();
        voice.mainControl = &mc;
        voice.voice = &v.add<eng::AudioSource>();
    }
    if (GameObject* fall = mc.crocHolder != nullptr ? mc.crocHolder->find("Croc") : nullptr) {
        auto& voice = fall->add<CrocVoice>();
        voice.mainControl = &mc;
        voice.voice = &fall->add<eng::AudioSource>();
    }

    // The sun's animator and the pose it gives the light. The long intro's cinematic carries
    // the sun up through the morning; the way home puts it back in the home screen's light.
    if (GameObject* sun = mc.directionalLight) {
        auto& anim = sun->add<eng::Animator>();
        anim.setController(sunController());
        auto& pose = sun->add<SunPose>();
        pose.anim = &anim;
        pose.light = sun->getComponent<eng::Light>();
    }
    if (eng::Timeline* intro = h.frogGameBegin->introPD) {
        intro->signals.push_back(
            {FunctionCalls::kIntroCinematic + kSunSignalAfter, mc.gameObject(), "SunMotion"});
    }
    // On the way home the skill button goes too: the menu has no skill to fire, and the next
    // countdown shows it again.
    for (eng::Button* b : waysOutOfARun(s, h)) {
        if (b->gameObject() == h.deathPrompt.restart)
            continue;  // the restart stays in the run
        MainControl* m = &mc;
        GameObject* skillButton = sl.davoSkillButton;
        b->onClick.push_back([m, skillButton] {
            m->SetHomeLightValues();
            skillButton->setActive(false);
        });
    }
}

}  // namespace lily::content
