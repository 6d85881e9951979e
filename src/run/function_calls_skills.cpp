// The frog skills' operations of the command class: the skill button, the skill it fires, and
// the jetpack's lift-off. The timers that count the skills down are the run controller's.
#include <vector>

#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/skills.h"
#include "startup/variable_manager.h"
#include "world/croc_surface.h"
#include "world/id_0.h"
#include "world/player_death.h"
#include "world/procedural_manager.h"

namespace lily {

namespace {
constexpr float kSkillDuration = 20.0f;  // s of camouflage or slow motion
constexpr const char* kSkillStartText = "20";
constexpr float kSlowmoSpeed = 0.2f;        // the world's speed factor during slow motion
constexpr float kFlightSpotsAhead = 25.0f;  // the landing spots move this far ahead at a lift-off
const eng::Vec3 kLiftOffset{0.0f, 0.75f, 0.75f};  // where the lift-off takes the frog
constexpr float kLiftSpeed = 5.0f;                // units per second of the lift-off
constexpr float kLiftArrived = 0.05f;       // units from the lift-off point that count as there
constexpr float kFlightTargetAhead = 0.5f;  // the flight target starts this far ahead of the frog
constexpr float kJumpFlyStart = 0.1f;       // normalized start of "Jump_Fly"
constexpr float kLiftStepWait = 0.01f;      // s between lift-off steps: one step a frame

// The skill icons of MainControl.buttonImages.
constexpr std::size_t kIconJetpack = 0;
constexpr std::size_t kIconCamouflage = 1;
constexpr std::size_t kIconSlowmo = 2;

eng::Button* skillButton(const SaveAndLoad& sl) {
    return sl.davoSkillButton != nullptr ? sl.davoSkillButton->getComponent<eng::Button>()
                                         : nullptr;
}

void setIcon(eng::Image* image, const MainControl& mc, std::size_t icon) {
    if (image != nullptr && icon < mc.buttonImages.size())
        image->sprite = mc.buttonImages[icon];
}

eng::Image* indicatorImage(const MainControl& mc) {
    return mc.abilityRunning != nullptr ? mc.abilityRunning->getComponent<eng::Image>() : nullptr;
}
}  // namespace

void FunctionCalls::registerSkillCalls() {
    registerRoutine("MovePlayerUp", [this] { return MovePlayerUp(); });
}

void FunctionCalls::CheckAchvForSkillButton(bool active) {
    MainControl& mc = *varManager->mainControl;
    SaveAndLoad& sl = *mc.saveLoad;
    eng::Button* button = skillButton(sl);
    if (button == nullptr)
        return;
    if (!active) {
        // 1. The button shows the frog's skill, and only a frog with a skill sees it.
        eng::Image* image = button->gameObject()->getComponent<eng::Image>();
        if (mc.jetPackActive) {
            setIcon(image, mc, kIconJetpack);
        } else if (mc.camoflaugeActive) {
            setIcon(image, mc, kIconCamouflage);
        } else if (mc.slowmoActive) {
            setIcon(image, mc, kIconSlowmo);
        }
        sl.davoSkillButton->setActive(mc.jetPackActive || mc.camoflaugeActive || mc.slowmoActive);
        button->interactable = false;
        // Locked for a dive, the jetpack comes back once the frog is up again (the run
        // controller's timers see to it); otherwise nothing would release it before a revive.
        if (mc.setUnderwater)
            mc.skillLockedForDive = true;
        return;
    }
    // 2. Usable again unless it cools down or a skill still runs.
    if (!mc.davoCooldown && !mc.isCamoflauged && !mc.isSlowmo)
        button->interactable = true;
}

void FunctionCalls::ApplySkillAbility(eng::Button* thisButton) {
    MainControl& mc = *varManager->mainControl;
    SaveAndLoad& sl = *mc.saveLoad;
    // A press the button should not have taken (locked, or a second press in the same frame,
    // or one while the frog dives or is already in the air) fires nothing.
    if (thisButton != nullptr && !thisButton->interactable)
        return;
    if (mc.davoCooldown || mc.died || mc.restarted || !mc.prMan->moveEnviro)
        return;
    if (mc.jetPackActive && (mc.setUnderwater || mc.isFlying || mc.setJetpack))
        return;  // a jetpack under water or in the air already: nothing, and no cooldown
    // 1. Locked, and cooling down whatever the skill.
    if (thisButton != nullptr)
        thisButton->interactable = false;
    mc.davoCooldown = true;
    mc.timeRemaining = kSkillCooldown;

    if (mc.jetPackActive) {
        // 2. The jetpack.
        setIcon(indicatorImage(mc), mc, kIconJetpack);  // 2.1 (not shown)
        mc.isMoving = false;                            // 2.2
        mc.SetFrogNormal();
        mc.jetPackOnce = false;
        mc.anim->play(MainControl::jumpFly, 0, kJumpFlyStart);  // 2.3
        if (sl.physcialAccessories.size() > kJetpackAccessorySlot &&
            sl.physcialAccessories[kJetpackAccessorySlot] != nullptr) {
            if (auto* a =
                    sl.physcialAccessories[kJetpackAccessorySlot]->getComponent<eng::Animator>())
                a->play("jetpack_open", 0, 0.0f);
        }
        if (sl.controlType != nullptr)  // 2.4
            sl.controlType->gameObject()->setActive(false);
        mc.isFlying = true;
        // No lane press while the frog is in the air: a hop or a fall from up there would
        // tear it out of its flight. The landing on a pad gives the lane buttons back.
        mc.tapCount = 0;
        mc.fgB->ResetButtonInteractive();
        if (mc.setCroc != nullptr) {  // 2.5: the pad crocodile ahead goes back down
            mc.pScr->SetCrocStatus(mc.setCroc, false, mc.setCroc->pD);
        }
        if (mc.currentLilyID != nullptr) {  // 2.6
            mc.currentLilyID->hasCroc = false;
            mc.currentLilyID = nullptr;
        }
        mc.jumpPoints->translate({0.0f, 0.0f, kFlightSpotsAhead});  // 2.7
        stopRoutine("MovePlayerUp");                                // 2.8
        startRoutine("MovePlayerUp");
        if (mc.abilityText != nullptr)  // 2.9
            mc.abilityText->setText("");
    } else if (mc.camoflaugeActive) {
        // 3. Camouflage: Rerir takes his camouflage skin.
        mc.isCamoflauged = true;
        mc.skillTimer = kSkillDuration;
        if (mc.abilityText != nullptr)
            mc.abilityText->setText(kSkillStartText);
        mc.SetRerirBodyMaterial(mc.camoRerir);
        setIcon(indicatorImage(mc), mc, kIconCamouflage);
        if (mc.abilityRunning != nullptr)
            mc.abilityRunning->setActive(true);
    } else if (mc.slowmoActive) {
        // 4. Slow motion.
        mc.isSlowmo = true;
        mc.slowmoSpeed = kSlowmoSpeed;
        mc.skillTimer = kSkillDuration;
        if (mc.abilityText != nullptr)
            mc.abilityText->setText(kSkillStartText);
        setIcon(indicatorImage(mc), mc, kIconSlowmo);
        if (mc.abilityRunning != nullptr)
            mc.abilityRunning->setActive(true);
    }
    // 5. A frog without a skill only cools the button down.
}

eng::Routine FunctionCalls::MovePlayerUp() {
    MainControl& mc = *varManager->mainControl;
    eng::GameObject& frog = *mc.player;
    // 1. The lift-off point, up and a little ahead.
    const eng::Vec3 target = frog.position() + kLiftOffset;
    for (;;) {
        co_await eng::waitSeconds(kLiftStepWait);
        // A reset meanwhile has ended the flight; a frog that died or that the camera caught
        // meanwhile does not fly off on its own, and is left ready for a revive.
        if (!mc.isFlying)
            co_return;
        if (mc.died || mc.restarted || !mc.prMan->moveEnviro) {
            mc.StopFlight();
            co_return;
        }
        // 2. Up towards the point; once there the flight steering takes over.
        frog.setPosition(
            eng::moveTowards(frog.position(), target, kLiftSpeed * engine().time.deltaTime));
        if (glm::distance(frog.position(), target) < kLiftArrived) {
            mc.movePt->setPosition(frog.position() + eng::Vec3(0.0f, 0.0f, kFlightTargetAhead));
            mc.setJetpack = true;
            mc.isMoving = true;
            co_return;
        }
    }
}

}  // namespace lily
