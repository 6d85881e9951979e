#include <gtest/gtest.h>

#include "run/function_calls.h"
#include "shared/label_number.h"
#include "startup/screen_resolutions.h"
#include "startup/variable_manager.h"
#include "support/main_scene_fixture.h"
#include "world/id_0.h"
#include "world/player_death.h"

namespace lily::testing {
namespace {

// A run under way whose frog has just fallen into the water, with the prompt fully shown.
class Revive : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        settlePool();
        app::startRun(engine());
        frames(1);
        flies = saveLoad()->mainFliesUI;
        gems = saveLoad()->totalGemsText;
        promptCalls = scene->find("UI/DeathPrompt/ReviveFlies")->getComponent<FunctionCalls>();
    }
    SaveAndLoad* saveLoad() const { return mc->saveLoad; }
    // A hop into a lane with neither the pad nor a whirlpool ahead.
    void dieAndWaitForPrompt() {
        // A fly the tongue is reaching for is caught first, so it cannot land in the totals a
        // case sets on the prompt.
        for (int i = 0; i < 600 && mc->pScr->thisFly != nullptr; ++i) frames(1);
        int lane = 0;
        while (lane == mc->posVal || lane == mc->hasRing) ++lane;
        mc->SetJump(lane, false);
        seconds(1.5);
        ASSERT_EQ(promptAlpha(), 1.0f);
    }
    float promptAlpha() const {
        return pm->uiAnim->gameObject()->getComponent<eng::CanvasGroup>()->alpha;
    }
    eng::Button& button(const char* name) {
        return *scene->find(std::string("UI/DeathPrompt/") + name)->getComponent<eng::Button>();
    }

    eng::Text* flies = nullptr;
    eng::Text* gems = nullptr;
    FunctionCalls* promptCalls = nullptr;
};

TEST_F(Revive, PricesGrowFivefoldInTheCurrencyUsedAndShortFundsPayNothing) {
    struct Step {
        const char* pay;  // "Flies" or "Gems"
        const char* fliesBefore;
        const char* gemsBefore;
        bool revives;
        const char* fliesAfter;
        const char* gemsAfter;
        std::int32_t flyPrice, gemPrice;
    };
    // Starting at a fly price of 100 and a gem price of 5.
    const Step steps[] = {
        {"Flies", "450", "0", true, "350", "0", 500, 5},   // pays 100, the next costs 500
        {"Flies", "350", "0", false, "350", "0", 500, 5},  // 350 < 500: nothing happens
        {"Gems", "350", "5", true, "350", "0", 500, 25},   // exactly the price: 0 left
        {"Gems", "350", "24", false, "350", "24", 500, 25},
        {"Flies", "500", "24", true, "0", "24", 2500, 25},
    };
    mc->flyMultiplier = 100;
    mc->gemMultiplier = 5;
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string(st.pay) + " with " + st.fliesBefore + " flies, " + st.gemsBefore +
                     " gems");
        if (!mc->died)
            dieAndWaitForPrompt();
        flies->setText(st.fliesBefore);
        gems->setText(st.gemsBefore);
        engine().queueClick(button(std::string(st.pay) == "Flies" ? "ReviveFlies" : "ReviveGems"));
        frames(1);
        EXPECT_EQ(mc->died, !st.revives);
        EXPECT_EQ(flies->text, st.fliesAfter);
        EXPECT_EQ(gems->text, st.gemsAfter);
        EXPECT_EQ(mc->flyMultiplier, st.flyPrice);
        EXPECT_EQ(mc->gemMultiplier, st.gemPrice);
        if (st.revives) {
            EXPECT_TRUE(pm->moveEnviro);
            EXPECT_NEAR(pm->speed, 0.5f, 0.01f);  // one frame of creep since
            EXPECT_TRUE(mc->controlHolder->activeSelf());
            EXPECT_EQ(pm->uiAnim->currentStateName(), "UI_bounceOut");
        } else {
            // The store is asked for the page of that currency; the prompt stays.
            eng::Toggle* page = std::string(st.pay) == "Flies"
                                    ? mc->fnCalls->varManager->flyButtonTab
                                    : mc->fnCalls->varManager->storeButtonTab;
            EXPECT_TRUE(page->isOn());
            page->setIsOnWithoutNotify(false);
            EXPECT_EQ(promptAlpha(), 1.0f);
        }
        seconds(0.5);
    }
}

// A revive is paid once per prompt: a second press while the prompt goes, or in the same frame,
// pays nothing more.
TEST_F(Revive, ASecondPressWhileThePromptGoesPaysNothing) {
    for (int framesBetween : {0, 3}) {
        SCOPED_TRACE(framesBetween);
        reset();
        SetUp();
        mc->flyMultiplier = 100;
        dieAndWaitForPrompt();
        flies->setText("1000");
        engine().queueClick(button("ReviveFlies"));
        if (framesBetween > 0)
            frames(framesBetween);
        engine().queueClick(button("ReviveFlies"));
        frames(2);
        EXPECT_EQ(flies->text, "900");
        EXPECT_EQ(mc->flyMultiplier, 500);
    }
}

TEST_F(Revive, PriceLabelsSpeakThePlayersLanguageAndTheLadderShowsTheNextPrice) {
    for (std::int32_t lang : {ScreenResolutions::kEnglish, ScreenResolutions::kChinese}) {
        reset();
        settlePool();
        mc->fnCalls->varManager->screenRes->languageDefault = lang;
        app::startRun(engine());
        mc->flyMultiplier = 100;
        mc->gemMultiplier = 5;
        mc->SetJump(0, false);
        seconds(1.5);
        // English words in the English interface, the Chinese units in the Chinese one.
        const bool zh = lang == ScreenResolutions::kChinese;
        EXPECT_EQ(mc->reviveforFliesButton->text, zh ? "100 个苍蝇" : "100 flies");
        EXPECT_EQ(mc->reviveForGemsButton->text, zh ? "5 宝石" : "5 gems");
        const char* then = lang == ScreenResolutions::kChinese ? "之后 " : "then ";
        EXPECT_EQ(scene->find("UI/DeathPrompt/FlyLadder")->getComponent<eng::Text>()->text,
                  std::string(then) + "500");
        EXPECT_EQ(scene->find("UI/DeathPrompt/GemLadder")->getComponent<eng::Text>()->text,
                  std::string(then) + "25");
        EXPECT_EQ(scene->find("UI/DeathPrompt/Score")->getComponent<eng::Text>()->text,
                  mc->lilyScore->text);
        EXPECT_EQ(scene->find("UI/DeathPrompt/Best")->getComponent<eng::Text>()->text,
                  mc->highScore->text);
    }
}

TEST_F(Revive, ALabelOfNoKnownCurrencyDoesNothing) {
    dieAndWaitForPrompt();
    eng::Text& other = *scene->find("UI/DeathPrompt/Score")->getComponent<eng::Text>();
    std::string before = other.text;
    promptCalls->CheckPaymentAmount(&other);
    EXPECT_TRUE(mc->died);
    EXPECT_EQ(other.text, before);
    EXPECT_EQ(promptAlpha(), 1.0f);
}

TEST_F(Revive, RerirsFreeReviveCostsNothingAndLocksUntilTheReset) {
    saveLoad()->frogNum = 2;
    eng::Button& free = button("ReviveRerir");
    // Not before Rerir has earned it.
    dieAndWaitForPrompt();
    EXPECT_FALSE(free.gameObject()->activeSelf());
    engine().queueClick(button("Restart"));
    seconds(0.5);
    saveLoad()->achievementsSaved[7] = true;
    mc->fnCalls->SetAchievementMultiplier();
    dieAndWaitForPrompt();
    ASSERT_TRUE(free.gameObject()->activeSelf());
    ASSERT_TRUE(free.acceptsPointer());
    flies->setText("7");
    engine().queueClick(free);
    frames(1);
    EXPECT_FALSE(mc->died);
    EXPECT_TRUE(mc->rerirCooldown);
    // Nothing is paid (the frog back on its pad may catch a fly at once, which only adds).
    EXPECT_GE(readLabelInt(*flies).value_or(-1), 7);
    seconds(0.5);
    mc->SetJump(mc->posVal == 0 ? 2 : 0, false);
    seconds(1.5);
    ASSERT_TRUE(mc->died);
    EXPECT_FALSE(free.interactable);
    // A restart ends the cooldown.
    engine().queueClick(button("Restart"));
    frames(1);
    EXPECT_FALSE(mc->rerirCooldown);
    // Other frogs have no free revive at all.
    saveLoad()->frogNum = 0;
    frames(1);
    EXPECT_FALSE(free.gameObject()->activeSelf());
}

TEST_F(Revive, ABiteRunsTheGameAtHalfSpeedForFiveSecondsOfRealTime) {
    // The slow motion begins with "ExtraResume", 0.1 s after a pad crocodile's bite.
    dieAndWaitForPrompt();
    engine().time.timeScale = 1.0f;
    mc->ExtraResume();
    const double startReal = engine().time.unscaledTime;
    EXPECT_FLOAT_EQ(engine().time.timeScale, 0.5f);
    while (engine().time.unscaledTime - startReal < 5.0 - 0.05) {
        frames(1);
        ASSERT_FLOAT_EQ(engine().time.timeScale, 0.5f)
            << engine().time.unscaledTime - startReal << " s";
    }
    frames(6);
    EXPECT_FLOAT_EQ(engine().time.timeScale, 1.0f);
}

TEST_F(Revive, OnAPadBlocksFarBehindAreLaidAheadInPoolOrder) {
    dieAndWaitForPrompt();
    // Three blocks well behind the frog (4, 7 and 9 of the pool), the rest where they are.
    const float frogWorldZ = mc->player->position().z;
    const float worldOrigin = pm->environment->position().z;
    for (std::size_t i : {4u, 7u, 9u}) {
        eng::Vec3 p = pm->generateItems[i]->gameObject()->localPosition();
        pm->generateItems[i]->gameObject()->setLocalPosition(
            {p.x, p.y, frogWorldZ - worldOrigin - 30.0f - static_cast<float>(i)});
    }
    float front = -999.0f;
    for (Procedural_block* b : pm->generateItems)
        front = std::max(front, b->gameObject()->localPosition().z);
    eng::GameObject* pad = mc->currentLily;
    flies->setText("1000");
    engine().queueClick(button("ReviveFlies"));
    frames(1);
    ASSERT_FALSE(mc->died);
    EXPECT_FLOAT_EQ(pm->generateItems[4]->gameObject()->localPosition().z, front + 5.0f);
    EXPECT_FLOAT_EQ(pm->generateItems[7]->gameObject()->localPosition().z, front + 10.0f);
    EXPECT_FLOAT_EQ(pm->generateItems[9]->gameObject()->localPosition().z, front + 15.0f);
    EXPECT_FLOAT_EQ(pm->blockPos.z, front + 15.0f);
    for (std::size_t i : {4u, 7u, 9u}) EXPECT_TRUE(pm->generateItems[i]->generateLilly);
    for (Procedural_block* b : pm->generateItems) {
        EXPECT_EQ(b->blockItems[0]->localPosition().y, 0.0f);
        EXPECT_EQ(b->blockItems[1]->localPosition().y, 0.0f);
    }
    // The frog sits on its pad with the camera holder 1.5 restart distances behind it.
    const float frogZ = saveLoad()->frogMain->position().z;
    EXPECT_EQ(mc->player->parent(), pad);
    EXPECT_NEAR(mc->fnCalls->varManager->mainCamHolder->position().z,
                frogZ - 1.5f * mc->fnCalls->varManager->restartDistance, 0.05f);
    EXPECT_NEAR(mc->jumpPoints->position().z, frogZ + 2.5f, 1e-4f);
}

TEST_F(Revive, NoPadCrocodileUntilTheSecondLanding) {
    dieAndWaitForPrompt();
    // Every rising pad would hold a crocodile from here on.
    mc->scoreVal = 40;
    mc->spawnCrocChance = 100;
    flies->setText("1000");
    engine().queueClick(button("ReviveFlies"));
    frames(1);
    ASSERT_TRUE(mc->hasRevived);
    auto anyCroc = [&] {
        for (Procedural_block* b : pm->generateItems) {
            if (auto* id0 = b->gameObject()->getComponentInChildren<ID_0>(true);
                id0 != nullptr && id0->hasCroc)
                return true;
        }
        return mc->setCroc != nullptr;
    };
    int landings = 0;
    for (int hop = 0; hop < 3 && mc->hasRevived; ++hop) {
        seconds(0.5);
        while (mc->currentLily->localPosition().y < 0.0f) frames(1);
        mc->SetJump(mc->posVal, true);
        seconds(0.6);
        ASSERT_FALSE(mc->died);
        ++landings;
        if (mc->hasRevived) {
            EXPECT_FALSE(anyCroc()) << "after landing " << landings;
        }
    }
    EXPECT_FALSE(mc->hasRevived);
    EXPECT_LE(landings, 2);
}

TEST_F(Revive, UnderwaterTheSwimGoesOn) {
    dieAndWaitForPrompt();
    mc->setUnderwater = true;
    mc->isSetUnderwater = true;  // the dive's own set-up was done before the death
    mc->underwaterSet = true;    // the camera was below the surface
    mc->crocsUnderwaterSet.assign(mc->crocsUnderwaterSet.size(), true);
    // Caught by the camera while it swam: the chasing crocodile has it.
    mc->restarted = true;
    vuraz->StartCrocAttack();
    frames(3);
    const float frogZ = saveLoad()->frogMain->position().z;
    flies->setText("1000");
    engine().queueClick(button("ReviveFlies"));
    frames(1);
    EXPECT_TRUE(mc->isMoving);
    // The frog lives again: it scores, its tongue catches and the camera can end the run; the
    // chasing crocodile goes back.
    EXPECT_FALSE(mc->died);
    EXPECT_FALSE(mc->restarted);
    EXPECT_FALSE(vuraz->isRoutineRunning("CrocAttack"));
    EXPECT_FLOAT_EQ(vuraz->speed, -3.0f);
    // The riverbed keeps the underwater look, not the sky-blue of the surface's.
    EXPECT_EQ(mc->volm->profile, mc->fnCalls->varManager->ppUnderwater);
    EXPECT_TRUE(saveLoad()->mainCamData->renderPostProcessing);
    EXPECT_TRUE(pm->moveEnviro);
    EXPECT_FALSE(mc->controlHolder->activeInHierarchy()) << "lane buttons to press in the swim";
    for (bool set : mc->crocsUnderwaterSet) EXPECT_FALSE(set);
    // The dive-in is played from its end, so the swim follows at once.
    EXPECT_EQ(mc->anim->currentStateName(), "Frog_Swim");
    EXPECT_NEAR(mc->fnCalls->varManager->mainCamHolder->position().z,
                frogZ - 1.1f * mc->fnCalls->varManager->restartDistance, 0.05f);
    EXPECT_TRUE(eng::approxEqual(mc->mainCam->localPosition(), mc->mainCmTgt[3]->localPosition()));
}

TEST_F(Revive, EveryCauseOfDeathOpensThePromptOnce) {
    enum class Cause { Fall, Camera };
    for (Cause cause : {Cause::Fall, Cause::Camera}) {
        SCOPED_TRACE(cause == Cause::Fall ? "fall" : "camera");
        reset();
        settlePool();
        app::startRun(engine());
        int bounceIns = 0;
        std::string last;
        if (cause == Cause::Fall)
            mc->SetJump(0, false);
        for (int i = 0; i < 60 * 40 && promptAlpha() < 1.0f; ++i) {
            frames(1);
            const std::string& st = pm->uiAnim->currentStateName();
            if (st == "UI_bounceIn" && last != "UI_bounceIn")
                ++bounceIns;
            last = st;
            // Asked again and again while it opens: still one prompt.
            if (mc->died)
                mc->PromptUsr();
        }
        seconds(1.0);
        EXPECT_EQ(bounceIns, 1);
        EXPECT_EQ(promptAlpha(), 1.0f);
        for (const char* b : {"ReviveFlies", "ReviveGems", "ReviveVideo", "Restart", "Home"})
            EXPECT_TRUE(button(b).acceptsPointer()) << b;
    }
}

}  // namespace
}  // namespace lily::testing
