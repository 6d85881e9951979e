// Scoring: pads landed on, plus whole units swum or flown; flies caught with the chosen frog's
// multiplier; the best score; and the store tab particles.
#include "run/main_control.h"

#include <cmath>
#include <cstdio>

#include "flow/fade_out_image.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "run/function_calls.h"
#include "shared/audio_slots.h"
#include "shared/frogs.h"
#include "shared/label_number.h"
#include "shared/lanes.h"
#include "startup/variable_manager.h"
#include "store/game_center.h"
#include "world/player_death.h"

namespace lily {

namespace {
constexpr float kLandingStep = 2.5f;  // units the landing spots move on after a landing
constexpr float kTargetAdvanceDistance = 0.25f;
constexpr std::int32_t kDazPads = 500;     // Daz's achievement 0
constexpr std::int32_t kRerirPads = 1000;  // Rerir's achievement 6
constexpr float kFireflyFactor = 10.0f;
constexpr float kDazFlies = 1000.0f;     // Daz's achievement 1
constexpr float kRerirFlies = 10000.0f;  // Rerir's achievement 7
constexpr std::size_t kFlyCatchSource = 7;
constexpr float kStoreShown = 0.05f;   // store popup alpha above which it counts as shown
constexpr float kStoreHidden = 0.02f;  // and below which as hidden
}  // namespace

void MainControl::AboveWaterFunctionScoring() {
    if (!eng::approxEqual(player->position(), movePt->position()) || setUnderwater || setJetpack)
        return;
    hasRing = kNoWhirlpool;
    jumpPoints->translate({0.0f, 0.0f, kLandingStep});
    posVal = kNoPad;
    if (!setAboveWater) {
        // The first landing after a dive (or after the scene loads) takes the shown number back.
        lilyCurrentScore = readLabelInt(*lilyScore).value_or(0);
        scoreVal = lilyCurrentScore;
        setAboveWater = true;
    }
    if (died) {
        saveLoad->SetHighScoreValue(scoreVal);
    } else {
        scoreVal += 1;
        const int frog = saveLoad->frogNum;
        const auto& done = saveLoad->achievementsSaved;
        if (scoreVal == kRerirPads && frog == kFrogRerir && !done[6])
            gC->AchvForAll(6);
        if (scoreVal == kDazPads && frog == kFrogDaz && !done[0])
            gC->AchvForAll(0);
        if (static_cast<std::size_t>(kClipLanding) < clips.size())
            frogFx->playOneShot(clips[kClipLanding]);
    }
    writeLabelInt(*lilyScore, scoreVal);
    isMoving = false;
}

void MainControl::UnderwaterFunctionScoring() {
    if (glm::distance(player->position(), movePt->position()) < kTargetAdvanceDistance &&
        (setUnderwater || setJetpack)) {
        frogCloseToTarget = true;
    }
    // Underwater the landing spots follow the swimming frog, one step a frame at most.
    if (player->position().z > jumpPoints->position().z && underwaterSet)
        jumpPoints->translate({0.0f, 0.0f, kLandingStep});
}

void MainControl::SetHighScore() {
    std::optional<std::int32_t> best = readLabelInt(*highScore);
    if (!best) {
        highScore->setText("0");
        return;
    }
    if (*best < scoreVal)
        writeLabelInt(*highScore, scoreVal);
}

void MainControl::FlyCatchSetAchievement(const std::string& flyType) {
    eng::Text& flies = *pScr->mainFliesAmount;
    std::int32_t have = readLabelInt(flies).value_or(0);
    eng::Text* popup = pScr->fadeOutImage != nullptr ? pScr->fadeOutImage->texts : nullptr;
    if (flyType.find("Fire") != std::string::npos) {
        // Floored in single precision: 10, 11, 12, 13, 14 for the multipliers 1 to 1.4.
        auto n = static_cast<std::int32_t>(std::floor(kFireflyFactor * fliesMultiplier));
        writeLabelInt(flies, static_cast<std::int64_t>(have) + n);
        if (popup != nullptr) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "+%d", n);
            popup->setText(buf);
            popup->gameObject()->setActive(true);
        }
    } else {
        float sum = std::floor(fliesMultiplier) + static_cast<float>(have);
        writeLabelInt(flies, static_cast<std::int64_t>(sum));
        if (popup != nullptr)
            popup->gameObject()->setActive(false);
    }
    const auto& sources = fnCalls->varManager->soundEffects;
    if (sources.size() > kFlyCatchSource &&
        static_cast<std::size_t>(kClipPopupChime) < clips.size()) {
        sources[kFlyCatchSource]->playOneShot(clips[kClipPopupChime]);
    }
    // The achievement totals grow by the multiplier per catch, fireflies included.
    const int frog = saveLoad->frogNum;
    if (frog == kFrogDaz && flyAmountDaz < kDazFlies) {
        flyAmountDaz += fliesMultiplier;
        if (flyAmountDaz >= kDazFlies)
            gC->AchvForAll(1);
    }
    if (frog == kFrogRerir && flyAmountRerir < kRerirFlies) {
        flyAmountRerir += fliesMultiplier;
        if (flyAmountRerir >= kRerirFlies)
            gC->AchvForAll(7);
    }
    if (!isTutorial && pScr->fadeOutImage != nullptr)
        pScr->fadeOutImage->SetAlphasToDefVal(0);
}

void MainControl::UIParticleCheck() {
    const Variable_Manager& vm = *fnCalls->varManager;
    if (vm.storePopup == nullptr || vm.GemsUI == nullptr)
        return;
    float a = vm.storePopup->alpha;
    bool g = vm.GemsUI->activeSelf();
    auto setAll = [](std::vector<eng::GameObject*>& list, bool on) {
        for (eng::GameObject* o : list) o->setActive(on);
    };
    if (a > kStoreShown && g != gemsUIStats) {
        setAll(gemsUIParticles, g);
        setAll(fliesUIParticles, !g);
        gemsUIStats = g;
    } else if (a < kStoreHidden && g == gemsUIStats) {
        setAll(gemsUIParticles, false);
        setAll(fliesUIParticles, false);
        gemsUIStats = !g;
    }
}

}  // namespace lily
