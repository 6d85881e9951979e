#include <gtest/gtest.h>

#include <vector>

#include "platform/media.h"
#include "platform/physics.h"
#include "platform/render_components.h"
#include "support/main_scene_fixture.h"
#include "world/id_2.h"
#include "world/player_death.h"

namespace lily::testing {
namespace {

using RunController = MainSceneTest;

// The lane gate and the death check at both sides of their distances: taps pass only while the
// camera is more than frogCamDist + 0.4 behind, the death check fires only once it is less
// than frogCamDist behind; at exactly either distance neither happens.
TEST_F(RunController, LaneGateAndDeathCheckThresholds) {
    struct Case {
        const char* name;
        float behind;  // in units beyond frogCamDist
        bool buttonsStayInteractable;
        bool deathCamera;
    };
    const Case cases[] = {
        {"well behind", 1.0f, true, false},
        {"just beyond the gate", 0.41f, true, false},
        {"exactly at the gate", 0.4f, false, false},
        {"between gate and death", 0.2f, false, false},
        {"exactly at frogCamDist", 0.0f, false, false},
        {"just inside frogCamDist", -0.01f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        settlePool();
        // The lane buttons as the countdown leaves them: shown and pressable.
        mc->controlHolder->setActive(true);
        fgB->ResetButtonInteractiveTrue();
        // Computed as the controller computes its thresholds, so "exactly" is exact.
        float gate = frogZ() - (mc->frogCamDist + 0.4f);
        float death = frogZ() - mc->frogCamDist;
        float z = c.behind >= 0.4f   ? gate - (c.behind - 0.4f)
                  : c.behind >= 0.0f ? death - c.behind
                                     : death + 0.01f;
        if (c.behind == 0.4f)
            z = gate;
        if (c.behind == 0.0f)
            z = death;
        placeCameraAt(z);
        frames(1);
        EXPECT_EQ(fgB->controlBtns[0]->interactable, c.buttonsStayInteractable);
        EXPECT_EQ(mc->deathCallForTests(), c.deathCamera);
        EXPECT_EQ(mc->controlHolder->activeSelf(), !c.deathCamera);
    }
}

TEST_F(RunController, CaughtFrogIsEatenByVurazAndThePromptOpensOnce) {
    settlePool();
    app::startRun(engine());
    // The frog never hops: the camera catches it within a few seconds at speed 2.
    int guard = 0;
    while (!mc->deathCallForTests() && guard++ < 600) frames(1);
    ASSERT_TRUE(mc->deathCallForTests());
    EXPECT_FALSE(pm->moveEnviro);
    EXPECT_FALSE(mc->controlHolder->activeSelf());
    EXPECT_FALSE(mc->isMoving);
    float speedAtCatch = pm->speed;

    guard = 0;
    while (!mc->restarted && guard++ < 600) frames(1);
    ASSERT_TRUE(mc->restarted);
    EXPECT_FALSE(mc->deathCallForTests());
    EXPECT_TRUE(vuraz->mainVuraz->activeSelf());

    // Backs off for five steps, holds still on the sixth, closes in from the seventh.
    eng::Vec3 target = mc->player->position() - vuraz->offset;
    float last = glm::distance(vuraz->gameObject()->position(), target);
    for (int step = 1; step <= 7; ++step) {
        frames(1);
        float d = glm::distance(vuraz->gameObject()->position(), target);
        EXPECT_FLOAT_EQ(vuraz->speed, -3.0f + 0.5f * static_cast<float>(step));
        if (step <= 5) {
            EXPECT_GT(d, last) << "step " << step;
        } else if (step == 6) {
            EXPECT_FLOAT_EQ(d, last);
        } else {
            EXPECT_LT(d, last) << "step " << step;
        }
        last = d;
    }

    guard = 0;
    while (!mc->died && guard++ < 600) frames(1);
    ASSERT_TRUE(mc->died);
    EXPECT_FALSE(mc->player->activeSelf());
    EXPECT_TRUE(vuraz->particleDeath->activeSelf());
    EXPECT_TRUE(pm->isInvoking("Prompt"));
    EXPECT_FALSE(vuraz->isRoutineRunning("CrocAttack"));
    seconds(0.3);
    EXPECT_EQ(pm->uiAnim->currentStateName(), "UI_bounceIn");
    EXPECT_FALSE(mc->saveLoad->mainCamData->renderPostProcessing);
    EXPECT_TRUE(mc->fgB->vpDeath->enabled);
    frames(10);
    // Showing: a second request changes nothing.
    pm->PromptUser();
    EXPECT_FALSE(pm->isInvoking("Prompt"));
    EXPECT_FLOAT_EQ(pm->speed, speedAtCatch);
}

TEST_F(RunController, InactiveVurazNeverTakesOver) {
    settlePool();
    mc->mainVuraz->setActive(false);
    app::startRun(engine());
    seconds(8.0);
    EXPECT_FALSE(mc->restarted);
    EXPECT_FALSE(mc->died);
    // The death camera keeps approaching and has arrived.
    EXPECT_TRUE(mc->deathCallForTests());
    EXPECT_LT(
        glm::distance(mc->mainCam->position(),
                      mc->player->getComponentInChildren<ID_2>(true)->gameObject()->position()),
        0.1f);
}

TEST_F(RunController, NoDeathCheckDuringJetpackFlight) {
    settlePool();
    mc->frogCamDist = -1e6f;             // no death check: this test watches the river only
    mc->controlHolder->setActive(true);  // as a run shows them
    mc->jetPackActive = true;
    // The lift-off has moved the landing point 25 units on; the camera has passed the frog.
    mc->jumpPoints->translate({0.0f, 0.0f, 25.0f});
    placeCameraAt(frogZ() + 3.0f);
    frames(5);
    EXPECT_FALSE(mc->deathCallForTests());
    EXPECT_TRUE(mc->controlHolder->activeSelf());
}

TEST_F(RunController, DeathCameraUnderwaterLeavesTheFrogAnimationAlone) {
    struct Case {
        bool underwater;
        const char* expectState;
    };
    for (const Case& c : {Case{true, "Frog_Dive"}, Case{false, "Frog_Idle"}}) {
        reset();
        settlePool();
        mc->setUnderwater = c.underwater;
        mc->isSetUnderwater =
            c.underwater;  // the dive's set-up is done: only the death camera acts
        mc->anim->play("Frog_Dive", 0, 0.0f);
        placeCameraAt(frogZ() - mc->frogCamDist + 0.5f);
        frames(1);
        ASSERT_TRUE(mc->deathCallForTests());
        EXPECT_EQ(mc->anim->currentStateName(), c.expectState) << "underwater " << c.underwater;
    }
}

TEST_F(RunController, UnderwaterCrocodilesWakeOnceAfterHalfASecond) {
    auto anyActive = [&] {
        for (CrocUnderwater* c : pm->crcUndwtr) {
            if (c->gameObject()->activeSelf())
                return true;
        }
        return false;
    };
    double t0 = engine().time.time;  // MainControl started on the scene's first frame
    while (engine().time.time < t0 + 0.45) frames(1);
    EXPECT_FALSE(anyActive());
    seconds(0.1);
    EXPECT_TRUE(anyActive());
    seconds(0.25);
    EXPECT_FALSE(anyActive());
    for (CrocUnderwater* c : pm->crcUndwtr) EXPECT_TRUE(c->enabled());
    seconds(1.0);
    EXPECT_FALSE(anyActive());
}

TEST_F(RunController, AsksForAMemoryCollectionEveryThirtiethFrame) {
    std::uint64_t before = engine().services.memoryCollections;
    std::uint64_t first = engine().time.frameCount + 1;
    frames(90);
    std::uint64_t expected = 0;
    for (std::uint64_t f = first; f < first + 90; ++f) expected += (f % 30 == 0) ? 1 : 0;
    EXPECT_EQ(engine().services.memoryCollections - before, expected);
    EXPECT_EQ(expected, 3u);
}

// A pad crocodile's jaws reach the frog: its particles show, the frog is hidden and can no
// longer collide or move.
TEST_F(RunController, ACrocodilesJawsEatTheFrog) {
    settlePool();
    eng::Collider* jaws = nullptr;
    for (const auto& c : scene->allComponents()) {
        auto* col = dynamic_cast<eng::Collider*>(c.get());
        if (col != nullptr && col->gameObject()->compareTag("Croc") &&
            col->gameObject()->getComponentInChildren<eng::ParticleSystem>(true) != nullptr) {
            jaws = col;
            break;
        }
    }
    ASSERT_NE(jaws, nullptr) << "no crocodile's jaws in the scene";
    eng::GameObject* particles =
        jaws->gameObject()->getComponentInChildren<eng::ParticleSystem>(true)->gameObject();
    particles->setActive(false);
    mc->isMoving = true;
    mc->pScr->onTriggerEnter(*jaws);
    EXPECT_TRUE(particles->activeSelf());
    EXPECT_FALSE(mc->bCol->enabled);
    EXPECT_FALSE(mc->isMoving);
    std::vector<eng::MeshRenderer*> frog;
    mc->anim->gameObject()->getComponentsInChildren(frog, true);
    ASSERT_FALSE(frog.empty());
    for (const eng::MeshRenderer* r : frog) EXPECT_FALSE(r->visible);
}

}  // namespace
}  // namespace lily::testing
