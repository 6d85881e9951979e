#include <gtest/gtest.h>

#include <set>

#include "support/main_scene_fixture.h"
#include "world/creature_spawn.h"
#include "world/firefly_group.h"
#include "world/fly_control.h"
#include "world/particle_collision.h"
#include "world/player_death.h"
#include "world/rotate_item.h"

namespace lily::testing {
namespace {

using Collectibles = MainSceneTest;

// The block's fly must be set, as it is dereferenced here; the tests use the returned component
// without a null check of their own.
Fly_control* flyOf(Procedural_block* b) {
    return b->fly->getComponent<Fly_control>();
}

// After n frames x is 0.5 for odd n and 0 for even n, while y stays 0. Frames are taken singly
// because any two steps bring the same picture back and would hide a stuck flipbook.
TEST_F(Collectibles, FlyFlipbookAlternatesFromHalfOnTheFirstStep) {
    // A fresh scene: the flies were activated when it was built and have not stepped yet.
    Fly_control* f = flyOf(pm->generateItems[0]);
    EXPECT_FLOAT_EQ(f->flyMatShared.x, 0.0f);
    const float expected[] = {0.5f, 0.0f, 0.5f, 0.0f, 0.5f};
    for (float want : expected) {
        frames(1);
        EXPECT_FLOAT_EQ(f->flyMatShared.x, want);
        EXPECT_FLOAT_EQ(f->flyMatShared.y, 0.0f);
    }
}

TEST_F(Collectibles, FlySpeedScalesWithSlowMotion) {
    struct Case {
        float slowmo;
        float unitsPerSecond;  // speed 0.5 x slowmo x 2
    };
    for (Case c : {Case{1.0f, 1.0f}, Case{0.2f, 0.2f}}) {
        SCOPED_TRACE(::testing::Message() << "slowmo " << c.slowmo);
        // Each case gets its own scene, so component pointers must be fetched after this call;
        // those from the previous case died with the old engine.
        reset();
        settlePool();  // the pool's start-up shows every fly afresh
        // A block well ahead of the frog, so the frog's tongue does not go for this fly.
        Fly_control* f = flyOf(pm->generateItems[5]);
        f->gameObject()->parent()->setActive(true);
        mc->slowmoSpeed = c.slowmo;
        // Start and goal lie 2.8 units apart on x and the faster case covers only 0.5 of it, so
        // the fly cannot arrive and pick another point during the measurement.
        f->gameObject()->setLocalPosition({-1.4f, 0.0f, 0.0f});
        f->newPos = {1.4f, 0.0f, 0.0f};
        frames(30);
        // Thirty frames are half a second: at full speed the fly gets from -1.4 to -0.9, at slow
        // motion 0.2 only to -1.3.
        EXPECT_NEAR(f->gameObject()->localPosition().x, -1.4f + c.unitsPerSecond * 0.5f, 1e-4f);
    }
}

TEST_F(Collectibles, FliesAndKoiStayInsideTheirZones) {
    settlePool();
    // Every koi swims, whatever the re-lays drew.
    for (Procedural_block* b : pm->generateItems) b->crSpwn->gameObject()->setActive(true);
    // 1800 frames, or 30 s of game time, give the creatures time to pick many points. The checks
    // are ASSERTs so that the first stray position ends the test instead of repeating its failure
    // for the remaining frames.
    for (int step = 0; step < 60 * 30; ++step) {
        frames(1);
        for (Procedural_block* b : pm->generateItems) {
            Fly_control* f = flyOf(b);
            // The fly is held to its zone in world space, with the bounds read again each frame.
            // The koi below is held in local space to rangeX and rangeZ, whose x is the low end
            // and y the high end.
            eng::Aabb zone = f->blockZone->worldBounds();
            eng::Vec3 p = f->gameObject()->position();
            ASSERT_GE(p.x, zone.min.x - 1e-4f);
            ASSERT_LE(p.x, zone.max.x + 1e-4f);
            ASSERT_GE(p.z, zone.min.z - 1e-4f);
            ASSERT_LE(p.z, zone.max.z + 1e-4f);
            CreatureSpawn* k = b->crSpwn;
            eng::Vec3 q = k->gameObject()->localPosition();
            ASSERT_GE(q.x, k->rangeX.x - 1e-4f);
            ASSERT_LE(q.x, k->rangeX.y + 1e-4f);
            ASSERT_GE(q.z, k->rangeZ.x - 1e-4f);
            ASSERT_LE(q.z, k->rangeZ.y + 1e-4f);
        }
    }
    // The fly picks new points as it arrives: it has moved off the zone's centre line.
    EXPECT_NE(flyOf(pm->generateItems[3])->newPos, eng::Vec3(0.0f));
}

// Hiding the koi ends its FollowTarget routine and showing it starts a new one with fresh draws,
// so one object toggled 40 times stands for 40 koi.
TEST_F(Collectibles, KoiTakesANewPaceSkinAndPlaceOnEveryShowing) {
    CreatureSpawn* k = pm->generateItems[0]->crSpwn;
    std::set<float> skins;
    for (int i = 0; i < 40; ++i) {
        k->gameObject()->setActive(false);
        EXPECT_FALSE(k->isRoutineRunning("FollowTarget"));
        k->gameObject()->setActive(true);
        EXPECT_TRUE(k->isRoutineRunning("FollowTarget"));
        EXPECT_GE(k->swimSpeed, 0.15f);
        EXPECT_LE(k->swimSpeed, 0.25f);
        skins.insert(k->smrMainTex.x);
        EXPECT_EQ(k->smrMainTex.y, 0.0f);
        // The target is placed at the koi's own height, which keeps the swim level.
        EXPECT_FLOAT_EQ(k->target->localPosition().y, k->gameObject()->localPosition().y);
    }
    // All four skins must have turned up. With even draws, 40 showings miss one of them about 4
    // times in 100,000. Quarters are exact in a float, so comparing the sets exactly is sound.
    EXPECT_EQ(skins, (std::set<float>{0.0f, 0.25f, 0.5f, 0.75f}));
}

TEST_F(Collectibles, KoiOnItsTargetGetsANewOneInTheSameStep) {
    CreatureSpawn* k = pm->generateItems[0]->crSpwn;
    frames(1);
    // With the target on the koi the distance is zero, so the next step has to choose another
    // place.
    k->target->setLocalPosition(k->gameObject()->localPosition());
    frames(1);
    EXPECT_FALSE(eng::approxEqual(k->target->position(), k->gameObject()->position()));
    // And it swims towards the new one at its own pace.
    eng::Vec3 before = k->gameObject()->position();
    frames(1);
    float moved = glm::length(k->gameObject()->position() - before);
    // One step is a sixtieth of the pace: between 0.0025 and 0.0042 units for paces of 0.15 to
    // 0.25.
    EXPECT_NEAR(moved, k->swimSpeed / 60.0f, 1e-4f);
}

TEST_F(Collectibles, FireflyGroupWakesItsAnimatorsAtTheirOwnPace) {
    settlePool();
    Procedural_block* b = pm->generateItems[4];
    auto* g = b->flyGroup->getComponent<FireflyGroup>();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->anims.size(), 3u);
    std::set<float> speeds;
    for (int i = 0; i < 5; ++i) {
        b->flyGroup->setActive(true);
        EXPECT_TRUE(g->mainAnim->enabled);
        for (eng::Animator* a : g->anims) {
            EXPECT_GE(a->speed, 0.9f);
            EXPECT_LE(a->speed, 1.5f);
            speeds.insert(a->speed);
        }
        b->flyGroup->setActive(false);
        EXPECT_FALSE(g->mainAnim->enabled);
    }
    // Five showings of three animators make 15 draws. A pace fixed per animator would give at most
    // 3 values and one shared by the group at most 5, so more than 10 shows that each draws anew.
    EXPECT_GT(speeds.size(), 10u);
}

// The swarm counts one fly per particle that flies into the frog, not one per frame it stays.
TEST_F(Collectibles, SwarmCountsAFlyPerParticleThatHitsTheFrog) {
    settlePool();
    mc->bCol->enabled = true;  // as after the first hop
    struct Case {
        const char* name;
        eng::Vec3 offsetFromFrog;
        int minHits, maxHits;  // over 2 s at 6 particles a second
    };
    // Two seconds at 6 a second emit about 12 particles. The range 10 to 13 leaves room for late
    // ones still on their way and for one more at the edge of the interval.
    const Case cases[] = {
        {"rising through the frog", {0.0f, -0.1f, 0.0f}, 10, 13},
        {"beside the frog", {2.0f, 0.0f, 0.0f}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Procedural_block* b = pm->generateItems[3];
        b->flyGroup->setActive(true);
        eng::GameObject* swarm = b->flyGroup->find("FlySwarm");
        ASSERT_NE(swarm, nullptr);
        auto* pc = swarm->getComponent<ParticleCollision>();
        auto* ps = swarm->getComponent<eng::ParticleSystem>();
        // Particles left from the activation or an earlier case are removed before the count is
        // zeroed, so only those emitted at the new position can score.
        ps->clear();
        pc->hits = 0;
        swarm->setPosition(mc->player->position() + c.offsetFromFrog);
        seconds(2.0);
        EXPECT_GE(pc->hits, c.minHits);
        EXPECT_LE(pc->hits, c.maxHits);
        b->flyGroup->setActive(false);
    }
}

class GemEffect : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        settlePool();
        // The RotateItem is found upwards from gem 0 but is used with gem 2: it sits above the
        // gems and turns whichever one thisItem names.
        ri = pm->generateItems[2]->gemItems[0]->getComponentInParent<RotateItem>();
        gem = pm->generateItems[2]->gemItems[2];
        gem->setActive(true);
    }
    RotateItem* ri = nullptr;
    eng::GameObject* gem = nullptr;
};

// The collect state spins the gem up from 45 % and hides it past 71 %, both in the same frame
// when it is already past 71 %.
TEST_F(GemEffect, SpinUpAndDisappearance) {
    struct Case {
        float stateTime;
        bool spinsUp;
        bool gone;
    };
    // Both limits are exclusive: at exactly 0.45 the speed stays 15, and at exactly 0.71 the gem
    // is still shown. At 0.8 a single update does both.
    for (Case c : {Case{0.3f, false, false}, Case{0.45f, false, false}, Case{0.5f, true, false},
                   Case{0.71f, true, false}, Case{0.8f, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "state time " << c.stateTime);
        gem->setActive(true);
        ri->thisItem = gem;
        // Put back for each case, since an earlier one may have left the speed at 20.
        ri->rotateSpeed = 15.0f;
        ri->CollectedGem();
        // CollectedGem comes first, then the state is moved to the wanted time, and update() is
        // called directly so that exactly one step is measured, worth 5 of speed.
        ri->anim->play("Gem", 0, c.stateTime);
        ri->update();
        EXPECT_FLOAT_EQ(ri->rotateSpeed, c.spinsUp ? 20.0f : 15.0f);
        EXPECT_EQ(gem->activeSelf(), !c.gone);
        // Both flags are cleared together with the hiding, which leaves the item ready for the
        // next pickup and its sound.
        EXPECT_EQ(ri->gemCollected, !c.gone);
        EXPECT_EQ(ri->soundPlayed, !c.gone);
    }
}

TEST_F(GemEffect, CollectEffectRunsToItsEndWithOneSoundAndResetsTheSpeed) {
    ri->thisItem = gem;
    std::uint64_t plays = ri->gemAudio->playCount();
    ri->CollectedGem();
    int spinUps = 0;
    float last = ri->rotateSpeed;
    int guard = 0;
    while (gem->activeSelf() && guard++ < 120) {
        frames(1);
        if (ri->rotateSpeed > last)
            ++spinUps;
        last = ri->rotateSpeed;
    }
    EXPECT_FALSE(gem->activeSelf());
    EXPECT_FALSE(ri->gemCollected);
    EXPECT_EQ(ri->gemAudio->playCount(), plays + 1);
    EXPECT_EQ(ri->gemAudio->lastOneShot(), ri->aC);
    // The gem's own sound, not one of the lane taps'.
    ASSERT_NE(ri->aC, nullptr);
    EXPECT_EQ(ri->aC->name, "gem_collect");
    // From 0.45 to 0.71 of a 1 s state at 60 frames a second.
    EXPECT_GE(spinUps, 14);
    EXPECT_LE(spinUps, 18);
    EXPECT_GT(ri->rotateSpeed, ri->defRotSpeed);
    seconds(0.4);  // the state's end calls ResetRotate
    EXPECT_FLOAT_EQ(ri->rotateSpeed, ri->defRotSpeed);
}

TEST_F(GemEffect, TurnsTheGemAboutThePivotAndNothingWithoutAGem) {
    eng::Vec3 pivot = ri->rotatePoint->position();
    eng::Vec3 before = gem->position();
    ri->thisItem = nullptr;
    frames(1);
    EXPECT_EQ(gem->position(), before);

    ri->thisItem = gem;
    ri->rotateSpeed = 90.0f;
    frames(60);  // one second: a quarter turn
    eng::Vec3 a = before - pivot;
    eng::Vec3 b = gem->position() - pivot;
    EXPECT_NEAR(glm::length(glm::vec2(a.x, a.z)), glm::length(glm::vec2(b.x, b.z)), 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    // A quarter turn makes the old and new horizontal offsets perpendicular, hence the zero dot
    // product; the equal lengths and heights above rule out drift from the circle.
    EXPECT_NEAR(glm::dot(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)), 0.0f, 1e-3f);
    // An inactive gem does not turn.
    gem->setActive(false);
    eng::Vec3 held = gem->position();
    frames(10);
    EXPECT_EQ(gem->position(), held);
}

}  // namespace
}  // namespace lily::testing

namespace lily::testing {
namespace {

// The frog waiting on the menu leaves the start pad's fly alone: a fly caught there would be
// one the player never earned (the welcome gift would read 101). Once the run is under way the
// tongue takes it.
TEST_F(Collectibles, TheTongueCatchesFliesOnlyInARun) {
    settlePool();
    // A fly comes into the tongue's reach, as the frog's fly trigger reports one.
    eng::GameObject* fly = nullptr;
    for (Procedural_block* b : pm->generateItems) {
        eng::GameObject* body = b->fly->children().empty() ? nullptr : b->fly->children()[0];
        if (fly == nullptr && body != nullptr && body->activeInHierarchy())
            fly = body;
    }
    ASSERT_NE(fly, nullptr) << "no fly shows on the river";
    eng::Text& flies = *mc->saveLoad->mainFliesUI;
    const std::string before = flies.text;
    mc->pScr->thisFly = fly;
    seconds(15.0);
    EXPECT_EQ(flies.text, before) << "the menu frog caught a fly";
    EXPECT_FALSE(mc->pScr->tongueOut);
    EXPECT_TRUE(fly->activeInHierarchy());
    app::startRun(engine());
    bool caught = false;
    for (int i = 0; i < 60 * 5 && !caught; ++i) {
        frames(1);
        caught = mc->pScr->tongueOut;
    }
    EXPECT_TRUE(caught) << "the tongue never reached for the fly in the run";
}

}  // namespace
}  // namespace lily::testing
