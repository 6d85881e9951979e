// Frog skills on the run controller: the jetpack's engine loop, the timers that cool the skill
// button and Rerir's free revive down and count camouflage and slow motion out, and their reset.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/render_components.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "shared/frogs.h"
#include "shared/skills.h"
#include "startup/variable_manager.h"
#include "world/procedural_manager.h"

namespace lily {

namespace {
constexpr float kFreeReviveFillSpan = 90.0f;   // s over which the free revive's fill empties
constexpr float kFreeReviveCooldown = 100.0f;  // s until the free revive can be used again
// Below this alpha the death prompt counts as hidden, and the skill timers run.
constexpr float kPromptShownAlpha = 0.05f;
constexpr float kSlowmoRiverSpeed = 0.5f;      // the river's speed while slow motion runs
constexpr float kSlowmoTwoDigitsFrom = 10.0f;  // s from which slow motion's label has two digits
constexpr std::size_t kFreeReviveFill = 0;     // timerImages: the free revive's fill
constexpr std::size_t kSkillFill = 1;          // timerImages: the skill button's fill

// The countdown label: the seconds rounded to a whole number with at least `digits` digits.
void writeCountdown(eng::Text* label, float seconds, int digits) {
    if (label == nullptr)
        return;
    // The last frame may go a little below zero; the label never shows a minus.
    const long whole = std::lround(std::max(seconds, 0.0f));
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%0*ld", digits, whole);
    if (n > 0)
        label->setText(std::string_view(buf, static_cast<std::size_t>(n)));
}

void setFill(std::vector<eng::Image*>& images, std::size_t i, float amount) {
    if (i < images.size() && images[i] != nullptr)
        images[i]->fillAmount = amount;
}

// Every text label on `o` or under it is shown again (walked in place: nothing is allocated).
void showLabels(eng::GameObject& o) {
    if (o.getComponent<eng::Text>() != nullptr)
        o.setActive(true);
    for (std::size_t i = 0; i < o.childCount(); ++i) showLabels(*o.child(i));
}

eng::Button* buttonOf(eng::GameObject* o) {
    return o != nullptr ? o->getComponent<eng::Button>() : nullptr;
}
}  // namespace

void MainControl::JetpackLoop() {
    frogFx->loop = true;
    if (static_cast<std::size_t>(kClipJetpackLoop) < clips.size()) {
        frogFx->clip = clips[kClipJetpackLoop];
        frogFx->play();
    }
    cancelInvoke("JetpackLoop");
}

void MainControl::AchievementCooldownTimers() {
    const float dt = engine().time.deltaTime;
    const eng::CanvasGroup* prompt = fnCalls->varManager->deathPrmptCnGrp;
    const bool promptHidden = prompt == nullptr || prompt->alpha < kPromptShownAlpha;

    // A frog that died in the air is done flying: a revive seats it on its pad, and a flight
    // left running would carry on from there.
    if (died && (setJetpack || isFlying))
        StopFlight();

    // 1. The skill button cools down while the prompt is hidden, and is released only once the
    // tutorial popup is away and the frog is above water.
    if (davoCooldown && promptHidden) {
        if (timeRemaining > 0.0f)
            timeRemaining -= dt;
        setFill(timerImages, kSkillFill, timeRemaining / kSkillCooldown);
        const bool popupShowing = buttonPopup != nullptr && buttonPopup->activeInHierarchy();
        if (timeRemaining <= 0.0f && !popupShowing && !isUnderwater) {
            davoCooldown = false;
            if (eng::Button* b = buttonOf(saveLoad->davoSkillButton))
                b->interactable = true;
        }
    }

    // A dive locked the jetpack without a cooldown: it is usable again once the frog is up.
    if (skillLockedForDive && !setUnderwater && !davoCooldown && !died) {
        skillLockedForDive = false;
        if (eng::Button* b = buttonOf(saveLoad->davoSkillButton))
            b->interactable = true;
    }

    // 2. Rerir's free revive counts scaled time, prompt or not.
    if (rerirCooldown) {
        const float e = static_cast<float>(engine().time.time) - rerirTime;
        setFill(timerImages, kFreeReviveFill, 1.0f - e / kFreeReviveFillSpan);
        if (e > kFreeReviveCooldown) {
            // The skill-running indicator is left as it is: the free revive coming back is no
            // skill starting, and showing it would count down a skill that is not running.
            if (eng::GameObject* rb = saveLoad->rerirSkillButton) {
                if (eng::Button* b = rb->getComponent<eng::Button>())
                    b->interactable = true;
                showLabels(*rb);  // the labels the payment hid
            }
            rerirCooldown = false;
        }
    }

    // 3. Camouflage.
    if (isCamoflauged && promptHidden) {
        skillTimer -= dt;
        writeCountdown(abilityText, skillTimer, 2);
        if (skillTimer <= 0.0f) {
            if (abilityRunning != nullptr)
                abilityRunning->setActive(false);
            SetRerirBodyMaterial(normalRerir);
            isCamoflauged = false;
        }
    }

    // 4. Slow motion holds the river at its slow speed every frame, whatever raised it.
    if (isSlowmo) {
        prMan->speed = kSlowmoRiverSpeed;
        if (promptHidden) {
            skillTimer -= dt;
            writeCountdown(abilityText, skillTimer, skillTimer >= kSlowmoTwoDigitsFrom ? 2 : 1);
            if (skillTimer <= 0.0f) {
                if (abilityRunning != nullptr)
                    abilityRunning->setActive(false);
                slowmoSpeed = 1.0f;
                isSlowmo = false;
            }
        }
    }
}

void MainControl::ResetFrogTimer() {
    if (abilityRunning != nullptr)
        abilityRunning->setActive(false);
    setFill(timerImages, kFreeReviveFill, 0.0f);
    setFill(timerImages, kSkillFill, 0.0f);
    davoCooldown = false;
    rerirCooldown = false;
    isSlowmo = false;
    skillLockedForDive = false;
    if (eng::Button* b = buttonOf(saveLoad->davoSkillButton))
        b->interactable = true;
    slowmoSpeed = 1.0f;
    rerirTime = 0.0f;

    // A reset in the middle of a jetpack start or flight: the frog starts the new run on its
    // pad, not still in the air with its engine running.
    if (isFlying || setJetpack)
        StopFlight();
}

void MainControl::StopFlight() {
    // The lift-off ends once `isFlying` is down; the landing never comes for a flight cut short,
    // so what it would have undone is undone here.
    setJetpack = false;
    jetPackOnce = false;
    isFlying = false;
    cancelInvoke("IsFlying");
    cancelInvoke("JetpackLoop");
    stopRoutine("LandingSequence");
    frogFx->stop();
    frogFx->loop = false;
    setFlameRate(0.0f);
    if (saveLoad->controlType != nullptr)
        saveLoad->controlType->gameObject()->setActive(true);
}

void MainControl::SetRerirBodyMaterial(int material) {
    saveLoad->rerirBodyMaterial = material;
    // A material is a skin of Rerir's model; his normal material carries the skin he wears.
    eng::GameObject* root = saveLoad->frogRoot(kFrogRerir);
    if (root == nullptr)
        return;
    if (auto* r = root->getComponent<eng::MeshRenderer>()) {
        const std::size_t f = static_cast<std::size_t>(kFrogRerir);
        const int worn = f < saveLoad->frogSkinShown.size() ? saveLoad->frogSkinShown[f] : 0;
        r->skin = material == normalRerir ? worn : material;
    }
}

}  // namespace lily
