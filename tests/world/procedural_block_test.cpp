/*
 * Re-lays one pooled river block by hand, many times over, and checks what each pass of
 * SetLilyPositions leaves behind: pads, gems, koi, flies, whirlpool, banks, bubble wall,
 * crocodiles and scenery. The tests steer the random draws through fields on mc and the block,
 * pushing chances past the ends of their range for certain outcomes and counting over many passes
 * where a draw stays random. State carries over from pass to pass, so a test first hides or spoils
 * whatever it wants to see the re-lay set. Time moves only where a test calls seconds, so a run of
 * re-lays happens at a single moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "support/main_scene_fixture.h"
#include "world/array_holder.h"
#include "world/creature_spawn.h"
#include "world/croc_surface.h"
#include "world/rotate_item.h"

namespace lily::testing {
namespace {

// One block of the pool, re-laid by hand once the pool has started.
class BlockTest : public MainSceneTest {
  protected:
    // The block is fetched last, once the pool has settled and the start-up crocodile activity has
    // passed, so a test's own changes are not mixed with the pool's start.
    void SetUp() override {
        MainSceneTest::SetUp();
        settlePool();
        // Past the crocodile wake-up at start (0.5 s, put back to sleep 0.2 s later).
        seconds(1.0);
        blk = pm->generateItems[5];
    }
    // Counts each object's own switch, not whether its parents are shown, so a gem under a hidden
    // holder still counts.
    int activeCount(const std::vector<eng::GameObject*>& v) const {
        int n = 0;
        for (eng::GameObject* o : v) n += o->activeSelf() ? 1 : 0;
        return n;
    }
    // Reports the number of active holders and, through which, the index of the last one found.
    // With none active, which is left untouched, so callers assert a count of 1 before they use
    // the index.
    int activeHolders(const std::vector<ArrayHolder*>& v, int* which = nullptr) const {
        int n = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i]->gameObject()->activeSelf()) {
                ++n;
                if (which != nullptr)
                    *which = static_cast<int>(i);
            }
        }
        return n;
    }
    // The collider is used without a null check, so pass only objects that carry one.
    static bool colliderOn(eng::GameObject* o) { return o->getComponent<eng::Collider>()->enabled; }

    Procedural_block* blk = nullptr;
};

// The koi shows with probability (spawnKoiChance + 1) % and a new gem with
// (99 - spawnItemChance) %: both ends of the ranges, above water and underwater.
TEST_F(BlockTest, KoiAndGemChancesAtTheEndsOfTheirRanges) {
    // The two flags hold for every one of the 40 passes, so the chances in a case must give
    // certainty, not mere likelihood.
    struct Case {
        const char* name;
        int koiChance;
        int itemChance;
        bool underwater;
        bool koi;     // shows on every pass (else never)
        bool newGem;  // a new gem on every pass (else never)
    };
    // By the formulas above, koi 99 gives 100 % and koi -1 gives 0 %. Gems at -1 give 100 % and at
    // 99 give 0 %; 150 would be -51 %, which must also mean never.
    const Case cases[] = {
        {"koi 99, gems -1, above", 99, -1, false, true, true},
        {"koi -1, gems 99, above", -1, 99, false, false, false},
        {"koi 99, gems -1, underwater", 99, -1, true, true, true},
        {"koi -1, gems 150, underwater", -1, 150, true, false, false},
    };
    RotateItem* surface = blk->gemItems[0]->getComponentInParent<RotateItem>();
    RotateItem* deep = blk->gemItemsUnderwater[0]->getComponentInParent<RotateItem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mc->spawnKoiChance = c.koiChance;
        mc->spawnItemChance = c.itemChance;
        mc->setUnderwater = c.underwater;
        // A chance far past 99 means no underwater crocodile is drawn, so the passes do not use up
        // crocodile slots.
        mc->spawnCrocUnderwaterChance = 1000;  // keep the crocodiles out of it
        for (int pass = 0; pass < 40; ++pass) {
            // Only the surface gems are cleared here. The last case therefore also demands that an
            // underwater re-lay hides the deep gem left showing by the case before it.
            for (eng::GameObject* g : blk->gemItems) g->setActive(false);
            // 99 is a marker speed: a new gem puts the holder back to defRotSpeed, while a pass
            // without one must leave the 99 alone. The check can tell the two apart only while
            // defRotSpeed is not 99 itself.
            surface->rotateSpeed = deep->rotateSpeed = 99.0f;
            blk->SetLilyPositions();
            EXPECT_EQ(blk->crSpwn->gameObject()->activeSelf(), c.koi);
            const auto& gems = c.underwater ? blk->gemItemsUnderwater : blk->gemItems;
            RotateItem* ri = c.underwater ? deep : surface;
            EXPECT_EQ(activeCount(gems), c.newGem ? 1 : 0);
            EXPECT_FLOAT_EQ(ri->rotateSpeed, c.newGem ? ri->defRotSpeed : 99.0f);
            for (eng::GameObject* g : gems) {
                // Hidden gems are skipped, as only a gem on show has to be collectable.
                if (g->activeSelf()) {
                    EXPECT_TRUE(colliderOn(g));
                }
            }
            if (c.underwater) {
                // Underwater the surface gems go, colliders and all.
                EXPECT_EQ(activeCount(blk->gemItems), 0);
                for (eng::GameObject* g : blk->gemItems) EXPECT_FALSE(colliderOn(g));
            }
        }
    }
}

// With the chance at 99 no gem is drawn and gem 2 must survive the re-lay. At -1 every pass draws
// one, and the count must stay at 1, so the old gem has to go as the new one comes.
TEST_F(BlockTest, AGemNotCollectedStaysWhenNoNewGemIsDrawn) {
    mc->spawnItemChance = 99;
    blk->gemItems[2]->setActive(true);
    blk->SetLilyPositions();
    EXPECT_TRUE(blk->gemItems[2]->activeSelf());
    mc->spawnItemChance = -1;
    for (int pass = 0; pass < 30; ++pass) {
        blk->SetLilyPositions();
        EXPECT_EQ(activeCount(blk->gemItems), 1) << "a new gem replaces the old one";
    }
}

TEST_F(BlockTest, UnderwaterGemHolderMovesToAnAnchor) {
    mc->setUnderwater = true;
    mc->spawnItemChance = -1;
    mc->spawnCrocUnderwaterChance = 1000;
    RotateItem* deep = blk->gemItemsUnderwater[0]->getComponentInParent<RotateItem>();
    // Collects the index of each anchor the holder was seen on; at the end every anchor must have
    // had its turn within the 40 passes.
    std::set<int> seen;
    for (int pass = 0; pass < 40; ++pass) {
        blk->SetLilyPositions();
        eng::Vec3 p = deep->gameObject()->position();
        int hit = -1;
        // The loop keeps the last match, so the anchors must stand apart. If two shared a spot,
        // the earlier index would never be recorded and the size check at the end would fail.
        for (std::size_t i = 0; i < deep->pointPos.size(); ++i) {
            if (eng::approxEqual(p, deep->pointPos[i]->position()))
                hit = static_cast<int>(i);
        }
        ASSERT_GE(hit, 0) << "the holder stands on one of its anchors";
        seen.insert(hit);
    }
    EXPECT_EQ(seen.size(), deep->pointPos.size());
}

TEST_F(BlockTest, FlyGroupsOnlyFromScoreTwoAndOnlyAboveWater) {
    struct Case {
        int score;
        bool underwater;
        // The spread around 78 is about 7 groups, so 55 to 105 leaves more than three times that
        // on either side and a fair draw hardly ever falls outside.
        int minShown, maxShown;  // of 200 passes; 39 % is 78
    };
    const Case cases[] = {{0, false, 0, 0},
                          {1, false, 0, 0},
                          {2, false, 55, 105},
                          {40, false, 55, 105},
                          {40, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "score " << c.score << (c.underwater ? " underwater" : ""));
        mc->scoreVal = c.score;
        mc->setUnderwater = c.underwater;
        mc->spawnCrocUnderwaterChance = 1000;
        int shown = 0;
        for (int pass = 0; pass < 200; ++pass) {
            // A re-lay leaves a showing group alone, so without this reset the first group shown
            // would be counted again in all later passes.
            blk->flyGroup->setActive(false);
            blk->SetLilyPositions();
            shown += blk->flyGroup->activeSelf() ? 1 : 0;
        }
        EXPECT_GE(shown, c.minShown);
        EXPECT_LE(shown, c.maxShown);
    }
    // A re-lay never hides a fly group that is showing.
    mc->scoreVal = 0;
    mc->setUnderwater = false;
    blk->flyGroup->setActive(true);
    blk->SetLilyPositions();
    EXPECT_TRUE(blk->flyGroup->activeSelf());
}

TEST_F(BlockTest, WhirlpoolsFromScoreSixNeverInTheFirstPadsLane) {
    eng::GameObject* w = blk->whirlpoolSpawn;
    // Below 6 the whirlpool is left as it was.
    mc->scoreVal = 5;
    w->setActive(false);
    // 0.123 is none of the lane positions, so any placement below score 6 would show up as a
    // changed x.
    w->setLocalPosition({0.123f, 0.0f, -0.5f});
    for (int pass = 0; pass < 50; ++pass) blk->SetLilyPositions();
    EXPECT_FALSE(w->activeSelf());
    EXPECT_FLOAT_EQ(w->localPosition().x, 0.123f);

    // From 6 every re-lay places one, on the first pad's row, in another lane; from the middle
    // it goes left or right, from a side to either of the two others.
    mc->scoreVal = 6;
    // Gathers the whirlpool positions seen for each lane of the first pad, with index 0 for the
    // left lane, 1 for the middle and 2 for the right.
    std::set<float> fromLane[3];
    for (int pass = 0; pass < 300; ++pass) {
        w->setActive(false);
        // Switched off along with the object, so that finding it on proves the re-lay enables the
        // collider too and does not just show the whirlpool.
        w->getComponent<eng::Collider>()->enabled = false;
        blk->SetLilyPositions();
        ASSERT_TRUE(w->activeSelf());
        EXPECT_TRUE(colliderOn(w));
        float padX = blk->blockItems[0]->localPosition().x;
        float x = w->localPosition().x;
        EXPECT_NE(x, padX);
        EXPECT_FLOAT_EQ(w->localPosition().z, -0.5f);
        // Rounding absorbs float error in the division: -0.4 gives -1 and so index 0, 0.0 gives 1,
        // and 0.4 gives 2.
        int lane = static_cast<int>(std::lround(padX / 0.4f)) + 1;
        fromLane[lane].insert(x);
    }
    // With 300 passes each lane comes up about 100 times, enough for both other lanes to appear.
    // The sets compare floats exactly, so the whirlpool must be placed at these very values and
    // not at computed near misses.
    EXPECT_EQ(fromLane[0], (std::set<float>{0.0f, 0.4f}));
    EXPECT_EQ(fromLane[1], (std::set<float>{-0.4f, 0.4f}));
    EXPECT_EQ(fromLane[2], (std::set<float>{-0.4f, 0.0f}));

    // A pad off the three lanes keeps the whirlpool where it is, but still shows it.
    w->setActive(false);
    w->setLocalPosition({0.7f, 0.0f, -0.2f});
    // 0.3 lies between the middle and right lanes. SpawnWhirlpool is then called directly, because
    // a whole re-lay would first put the pad back into a lane.
    blk->lilyOfBlock->setLocalPosition({0.3f, 0.0f, -0.5f});
    blk->SpawnWhirlpool(0u);
    EXPECT_TRUE(w->activeSelf());
    EXPECT_EQ(w->localPosition(), eng::Vec3(0.7f, 0.0f, -0.2f));
}

TEST_F(BlockTest, PadsLaidInLanesAtTheirDepth) {
    struct Case {
        bool generateLilly;
        bool setUnderwater;
        float depth;
    };
    // All four combinations are covered. Pads start sunk at -0.5 only when generateLilly is set
    // above water; in the other three they lie at the surface.
    const Case cases[] = {
        {true, false, -0.5f}, {true, true, 0.0f}, {false, false, 0.0f}, {false, true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "generateLilly " << c.generateLilly << " underwater " << c.setUnderwater);
        blk->generateLilly = c.generateLilly;
        mc->setUnderwater = c.setUnderwater;
        mc->spawnCrocUnderwaterChance = 1000;
        // Two independent draws from three lanes agree one time in three, about 20 of 60 passes.
        // The limits below are loose, and catch lanes that are tied together or kept apart.
        int shared = 0;
        for (int pass = 0; pass < 60; ++pass) {
            blk->SetLilyPositions();
            eng::Vec3 a = blk->blockItems[0]->localPosition();
            eng::Vec3 b = blk->blockItems[1]->localPosition();
            EXPECT_FLOAT_EQ(a.y, c.depth);
            EXPECT_FLOAT_EQ(b.y, c.depth);
            EXPECT_FLOAT_EQ(blk->lillyDepth, c.depth);
            EXPECT_FLOAT_EQ(a.z, -0.5f);
            EXPECT_FLOAT_EQ(b.z, 0.0f);
            EXPECT_TRUE(a.x == -0.4f || a.x == 0.0f || a.x == 0.4f) << a.x;
            // lillyPos and pos describe the pad placed last.
            EXPECT_EQ(b.x, static_cast<float>(blk->lillyPos) * 0.4f);
            // lillyPos is a lane number from -1 to 1 and pos the matching local x, so lane -1 goes
            // with -0.4. Both must follow the second pad, which is laid after the first.
            EXPECT_EQ(blk->pos, b.x);
            shared += a.x == b.x ? 1 : 0;
        }
        // The lanes are drawn independently: sometimes shared, mostly not.
        EXPECT_GT(shared, 3);
        EXPECT_LT(shared, 40);
    }
}

// A frog far ahead of the camera outruns the laid river: a block recycled to the front then
// lands in rows the pad-activation trigger (two rows ahead of the next hop) has already passed.
// Its pads float up at once instead of staying under the water for good, where the frog stood
// before a sunken pad, or on it with its lanes dead, until the camera came.
TEST_F(BlockTest, PadsLaidBehindThePadActivationFloatUpAtOnce) {
    struct Case {
        const char* where;
        float rowsAtZ;  // world z of the block, from the landing spots
        bool rises;
    };
    // A row is 2.5 units deep, so 12 units is nearly five rows ahead, well past a trigger that
    // works two rows ahead. Those pads have to stay sunk until it reaches them.
    const Case cases[] = {
        {"in the row of the next hop", 0.0f, true},
        {"two rows beyond the trigger", 12.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const eng::Vec3 p = blk->gameObject()->position();
        // Only z changes. It is measured from the landing spots rather than the frog, as the next
        // hop is what decides whether a row has been passed.
        blk->gameObject()->setPosition({p.x, p.y, mc->jumpPoints->position().z + c.rowsAtZ});
        blk->generateLilly = true;
        blk->SetLilyPositions();
        // Even pads that will rise start out sunk. The check has to come before time moves, and
        // the second that follows gives them time to float up.
        ASSERT_FLOAT_EQ(blk->blockItems[0]->localPosition().y, -0.5f);
        seconds(1.0);
        for (eng::GameObject* pad : blk->blockItems)
            EXPECT_FLOAT_EQ(pad->localPosition().y, c.rises ? 0.0f : -0.5f) << pad->name();
    }
}

TEST_F(BlockTest, OneBankLayoutPerPassAndTheQuietOneUnderwater) {
    for (bool underwaterLook : {false, true}) {
        SCOPED_TRACE(underwaterLook ? "underwater look" : "above water");
        // The scenery follows underwaterSet, a separate flag from the setUnderwater that the tests
        // for gems, flies and walls use.
        mc->underwaterSet = underwaterLook;
        // Cleared once per look and not before each pass, so finding exactly one group every time
        // shows that the re-lay hides the previous one itself.
        for (ArrayHolder* g : blk->groupsUnderwater) g->gameObject()->setActive(false);
        std::set<int> land, bed;
        for (int pass = 0; pass < 60; ++pass) {
            blk->SetLilyPositions();
            int k = -1;
            ASSERT_EQ(activeHolders(blk->landSegments, &k), 1);
            land.insert(k);
            if (underwaterLook) {
                int g = -1;
                ASSERT_EQ(activeHolders(blk->groupsUnderwater, &g), 1);
                bed.insert(g);
            } else {
                EXPECT_EQ(activeHolders(blk->groupsUnderwater), 0);
            }
        }
        // Above water all three bank layouts must turn up within 60 passes; with the underwater
        // look only index 2 may, while the river bed still varies among its three groups.
        EXPECT_EQ(land, underwaterLook ? std::set<int>{2} : (std::set<int>{0, 1, 2}));
        if (underwaterLook) {
            EXPECT_EQ(bed, (std::set<int>{0, 1, 2}));
        }
    }
}

TEST_F(BlockTest, BubbleWallsOnlyUnderwaterWithTheirPopupScheduledOncePerBlock) {
    mc->spawnCrocUnderwaterChance = 1000;
    // Above water: never.
    mc->setUnderwater = false;
    for (int pass = 0; pass < 100; ++pass) {
        blk->SetLilyPositions();
        ASSERT_FALSE(blk->bubbleWall->activeSelf());
        ASSERT_FALSE(blk->bubbleWallTrigger->enabled);
    }
    EXPECT_FALSE(blk->isInvoking("PopupDelayBubbles"));

    // Underwater: about 40 % of passes, and the trigger goes with the wall.
    mc->setUnderwater = true;
    // Entry 4 is the flag this popup checks; while it is set, walls may come and go without
    // scheduling anything.
    mc->saveLoad->popupMessagesPlayed[4] = true;  // popup already seen: nothing scheduled
    int walls = 0;
    for (int pass = 0; pass < 200; ++pass) {
        blk->SetLilyPositions();
        EXPECT_EQ(blk->bubbleWallTrigger->enabled, blk->bubbleWall->activeSelf());
        walls += blk->bubbleWall->activeSelf() ? 1 : 0;
    }
    // 40 % of 200 is 80, with a spread of about 7, so the limits leave room for chance but not for
    // a clearly different rate.
    EXPECT_GT(walls, 55);
    EXPECT_LT(walls, 105);
    EXPECT_FALSE(blk->isInvoking("PopupDelayBubbles"));

    // Popup not seen yet: the first wall schedules it 6 s later, a second wall while it is
    // pending adds nothing.
    mc->saveLoad->popupMessagesPlayed[4] = false;
    // Re-lays until a wall shows. At about 40 % a pass, a hundred misses in a row is practically
    // impossible, so false means the walls have stopped coming; the guard keeps that from hanging
    // the test.
    auto nextWall = [&] {
        for (int guard = 0; guard < 100; ++guard) {
            blk->SetLilyPositions();
            if (blk->bubbleWall->activeSelf())
                return true;
        }
        return false;
    };
    ASSERT_TRUE(nextWall());
    EXPECT_TRUE(blk->isInvoking("PopupDelayBubbles"));
    // The count covers the whole scene, but no time passes before it is read again, so only a
    // second popup call from the re-lays could change it.
    std::size_t pending = scene->pendingCalls();
    ASSERT_TRUE(nextWall());
    EXPECT_EQ(scene->pendingCalls(), pending);
    // 5.9 s is just short of the 6 s delay and the next 0.2 s carries it to 6.1 s. Had the second
    // wall added its own call, the count above would have grown.
    seconds(5.9);
    EXPECT_TRUE(blk->isInvoking("PopupDelayBubbles"));
    seconds(0.2);
    EXPECT_FALSE(blk->isInvoking("PopupDelayBubbles"));
}

TEST_F(BlockTest, UnderwaterCrocodileSlots) {
    // Read once for all cases, which holds because no time passes in this test and the frog stays
    // put.
    const float frogZ = mc->player->position().z;
    struct Case {
        const char* name;
        int chance;
        // These lists run parallel to the crocodile pool by index, so each needs an entry for
        // every crocodile in crcUndwtr.
        std::vector<float> aheadOfFrog;  // each crocodile's z minus the frog's
        std::vector<bool> inUse;         // slots before
        std::vector<bool> after;         // slots after one re-lay
    };
    // A chance of -1 makes the draw certain, leaving the choice of slot as the only question. The
    // distance must be strictly more than 3: a crocodile at 3 is passed over and the one at 3.01
    // is taken.
    const std::vector<Case> cases = {
        {"chance 99: never",
         99,
         {10, 10, 10, 10},
         {false, false, false, false},
         {false, false, false, false}},
        {"first free slot ahead",
         -1,
         {10, 10, 10, 10},
         {false, false, false, false},
         {true, false, false, false}},
        {"skips used slots",
         -1,
         {10, 10, 10, 10},
         {true, true, false, false},
         {true, true, true, false}},
        {"exactly 3 ahead is not enough",
         -1,
         {3, 3.01f, 10, 10},
         {false, false, false, false},
         {false, true, false, false}},
        {"none far enough ahead",
         -1,
         {3, 1, -5, 2},
         {false, false, false, false},
         {false, false, false, false}},
        {"every slot in use",
         -1,
         {10, 10, 10, 10},
         {true, true, true, true},
         {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mc->setUnderwater = true;
        mc->spawnCrocUnderwaterChance = c.chance;
        for (std::size_t i = 0; i < pm->crcUndwtr.size(); ++i) {
            eng::GameObject* o = pm->crcUndwtr[i]->gameObject();
            // All are hidden first, even those marked as in use, so an active one afterwards was
            // woken by this re-lay.
            o->setActive(false);
            eng::Vec3 p = o->position();
            o->setPosition({p.x, p.y, frogZ + c.aheadOfFrog[i]});
            mc->crocsUnderwaterSet[i] = c.inUse[i];
        }
        blk->SetLilyPositions();
        EXPECT_EQ(mc->crocsUnderwaterSet, c.after);
        for (std::size_t i = 0; i < pm->crcUndwtr.size(); ++i) {
            // Only a slot that went from free to used in this pass may show its crocodile. Slots
            // already in use keep their mark, and the re-lay must not wake them again.
            bool woke = c.after[i] && !c.inUse[i];
            EXPECT_EQ(pm->crcUndwtr[i]->gameObject()->activeSelf(), woke) << "croc " << i;
        }
    }
    // Above water no crocodile is ever added.
    mc->setUnderwater = false;
    mc->spawnCrocUnderwaterChance = -1;
    // All slots are freed and the chance made certain, so being above water is the only thing left
    // to stop a crocodile.
    mc->crocsUnderwaterSet.assign(mc->crocsUnderwaterSet.size(), false);
    blk->SetLilyPositions();
    EXPECT_EQ(mc->crocsUnderwaterSet, std::vector<bool>(mc->crocsUnderwaterSet.size(), false));
}

// The holder tables put the crocodile on the pad where it waits (lane A, the block's second
// row) and turn it towards the pad one row ahead (lane B).
TEST_F(BlockTest, CrocHolderSitsAtPadAFacingPadB) {
    // One entry for every pair of lanes, three for A times three for B.
    ASSERT_EQ(blk->crocHolderPositions.size(), 9u);
    ASSERT_EQ(blk->crocHolderRotations.size(), 9u);
    eng::GameObject* holder = blk->babyCrocHolder;
    eng::GameObject* padA = blk->blockItems[1];
    for (int a = -1; a <= 1; ++a) {
        for (int b = -1; b <= 1; ++b) {
            SCOPED_TRACE(::testing::Message() << "A " << a << " B " << b);
            mc->posA = a;
            mc->posB = b;
            // Only pad A is moved; pad B needs no object, as its place is worked out below from
            // the lane difference.
            padA->setLocalPosition({0.4f * static_cast<float>(a), 0.0f, 0.0f});
            blk->CrocPositions();
            // A picks the group of three and B the entry in it: A = -1, B = -1 is 0, A = 0, B = 0
            // is 4, and A = 1, B = 1 is 8.
            std::size_t i = static_cast<std::size_t>(3 * (a + 1) + (b + 1));
            EXPECT_EQ(holder->localPosition(), blk->crocHolderPositions[i]);
            eng::Vec3 at = holder->position();
            eng::Vec3 pad = padA->position();
            EXPECT_NEAR(at.x, pad.x, 1e-4f);
            EXPECT_NEAR(at.z, pad.z, 1e-4f);
            // Pad B: lane b, one row (2.5 units) ahead.
            eng::Vec3 toB =
                eng::Vec3(pad.x + 1.2f * static_cast<float>(b - a), at.y, pad.z + 2.5f) - at;
            // The dot product of two unit vectors is 1 only when they point the same way. The
            // target was taken at the holder's own height, so a holder tilted up or down would
            // fail as well.
            eng::Vec3 f = holder->forward();
            EXPECT_NEAR(glm::dot(glm::normalize(toB), glm::normalize(f)), 1.0f, 1e-4f);
        }
    }
    // A = 1, B = -1 is entry 6.
    mc->posA = 1;
    mc->posB = -1;
    blk->CrocPositions();
    EXPECT_EQ(holder->localPosition(), blk->crocHolderPositions[6]);
    // Table angles may be negative while the expected reading lies in 0 to 360, so the entry is
    // wrapped first: -30 becomes 330.
    EXPECT_NEAR(holder->localEulerAngles().y,
                std::fmod(blk->crocHolderRotations[6].y + 360.0f, 360.0f), 1e-3f);
    // Lanes outside -1..1 change nothing.
    eng::Vec3 before = holder->localPosition();
    // Each pair has at least one lane out of range, and the holder must keep the pose of entry 6
    // from just above. Without such a guard the index would be wrong: A = 2, B = 0 gives 10, past
    // the nine entries.
    for (auto [a, b] : {std::pair{2, 0}, std::pair{0, -2}, std::pair{-9, -9}}) {
        mc->posA = a;
        mc->posB = b;
        blk->CrocPositions();
        EXPECT_EQ(holder->localPosition(), before);
    }
}

TEST_F(BlockTest, CrocSequenceSurfacesTheCrocodileWithItsSoundsAndARelayHidesIt) {
    eng::AudioSource* src = blk->crocAudio;
    eng::Timeline* tl = blk->crocSpawn->pD;
    ASSERT_FALSE(blk->crocBody->activeSelf());
    // Rewinding first makes the waits below count from the start of the sequence: the grumble
    // within 0.2 s, the snap by 2.2 s.
    tl->setTime(0);
    tl->play();
    seconds(0.2);
    EXPECT_TRUE(blk->crocBody->activeSelf());
    EXPECT_TRUE(blk->crocHead->activeSelf());
    ASSERT_EQ(src->playCount(), 1u);  // the grumble
    const eng::AudioClip* grumble = src->lastOneShot();
    EXPECT_TRUE(grumble == mc->clips[17] || grumble == mc->clips[18] || grumble == mc->clips[19]);
    seconds(2.0);
    EXPECT_EQ(src->playCount(), 2u);  // the snap
    EXPECT_EQ(src->lastOneShot(), mc->clips[15]);
    EXPECT_EQ(blk->crocSpawn->crcAnim->currentStateName(), "Croc_Snap");
    // The re-lay comes while the crocodile is still up, so it has to put both parts away itself.
    blk->SetLilyPositions();
    EXPECT_FALSE(blk->crocBody->activeSelf());
    EXPECT_FALSE(blk->crocHead->activeSelf());
}

TEST_F(BlockTest, CrocSoundsStopThenSnapOrPickOneOfThreeGrumbles) {
    eng::AudioSource* src = blk->crocAudio;
    // An ordinary clip is set playing first, so that isPlaying turning false shows PlayCrocSound
    // stopped it before the snap went out as a one-shot.
    src->clip = mc->clips[3];
    src->play();
    blk->PlayCrocSound(src);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->lastOneShot(), mc->clips[15]);
    std::set<const eng::AudioClip*> grumbles;
    // If the three grumbles are equally likely, missing one of them in 60 draws has a chance of
    // roughly one in ten billion.
    for (int i = 0; i < 60; ++i) {
        blk->PlayBabyCrocSound(src);
        grumbles.insert(src->lastOneShot());
    }
    EXPECT_EQ(grumbles,
              (std::set<const eng::AudioClip*>{mc->clips[17], mc->clips[18], mc->clips[19]}));
    blk->PlayCrocSound(nullptr);  // nothing to play on: nothing happens
    blk->PlayBabyCrocSound(nullptr);
}

// Each scenery set shows an item when its chance beats a roll of 0..100; the large land items
// get a fresh size, the other three sets drift from the size they had.
TEST_F(BlockTest, ScenerySetsShowSizeAndTurnTheirItems) {
    struct Case {
        float chance;
        int minShown, maxShown;  // of 6 items x 40 passes
    };
    // A chance of 0 beats no roll and 101 beats even a roll of 100, so both are exact. 100 loses
    // only to a roll of 100, hence a few items short of 240 are allowed, and 50 wins about half,
    // near 120.
    const Case cases[] = {{0.0f, 0, 0}, {101.0f, 240, 240}, {100.0f, 225, 240}, {50.0f, 90, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "chance " << c.chance);
        blk->spawnVarianceLg = c.chance;
        blk->spawnVarianceMed = c.chance;
        int shownLg = 0, shownMed = 0;
        for (int pass = 0; pass < 40; ++pass) {
            blk->SetLilyPositions();
            shownLg += activeCount(blk->largeTreeItemsLeft) + activeCount(blk->largeTreeItemsRight);
            shownMed += activeCount(blk->medItmLft) + activeCount(blk->medItmRt);
        }
        EXPECT_GE(shownLg, c.minShown);
        EXPECT_LE(shownLg, c.maxShown);
        EXPECT_GE(shownMed, c.minShown);
        EXPECT_LE(shownMed, c.maxShown);
    }

    // 101 shows every item on every pass, so each one is sized and turned and can be checked
    // without first asking whether it is visible.
    blk->spawnVarianceLg = blk->spawnVarianceMed = 101.0f;
    blk->lrgTreeItmSizeVar = 0.4f;
    blk->medItmSizeVar = 0.1f;
    blk->lrgTreeItmRotVar = blk->medItmRotVar = 30.0f;
    for (int pass = 0; pass < 30; ++pass) {
        std::vector<eng::Vec3> scaleBefore;
        std::vector<float> yawBefore;
        for (eng::GameObject* o : blk->medItmLft) {
            scaleBefore.push_back(o->localScale());
            yawBefore.push_back(o->localEulerAngles().y);
        }
        std::vector<float> treeYawBefore;
        for (eng::GameObject* o : blk->largeTreeItemsLeft)
            treeYawBefore.push_back(o->localEulerAngles().y);
        blk->SetLilyPositions();
        for (std::size_t i = 0; i < blk->largeTreeItemsLeft.size(); ++i) {
            eng::GameObject* o = blk->largeTreeItemsLeft[i];
            eng::Vec3 s = o->localScale();
            EXPECT_EQ(s.x, s.y);
            EXPECT_EQ(s.x, s.z);
            // The size is drawn afresh around 1, from 1 - v to 1 + v / 2. With v = 0.4 that is 0.6
            // to 1.2, whatever size the tree had before.
            EXPECT_GE(s.x, 0.6f - 1e-6f);
            EXPECT_LE(s.x, 1.2f + 1e-6f);
            // remainder brings the difference into -180 to 180, so a turn from 350 to 10 degrees
            // counts as 20 and not as -340.
            float turn = std::remainder(o->localEulerAngles().y - treeYawBefore[i], 360.0f);
            EXPECT_LE(std::abs(turn), 30.0f + 1e-3f);
        }
        for (std::size_t i = 0; i < blk->medItmLft.size(); ++i) {
            eng::GameObject* o = blk->medItmLft[i];
            eng::Vec3 d = o->localScale() - scaleBefore[i];
            // The same d on all three axes, within [-v, v / 2] (or held at the floor).
            if (o->localScale().x > Procedural_block::kMinDriftScale) {
                EXPECT_NEAR(d.x, d.y, 1e-5f);
                EXPECT_NEAR(d.x, d.z, 1e-5f);
                EXPECT_GE(d.x, -0.1f - 1e-5f);
                EXPECT_LE(d.x, 0.05f + 1e-5f);
            }
            float turn = std::remainder(o->localEulerAngles().y - yawBefore[i], 360.0f);
            EXPECT_LE(std::abs(turn), 30.0f + 1e-3f);
        }
    }
    // Over many passes the drift walks the size down, but never below the floor.
    blk->medItmSizeVar = 0.5f;
    for (int pass = 0; pass < 100; ++pass) blk->SetLilyPositions();
    for (eng::GameObject* o : blk->medItmLft) {
        EXPECT_GE(o->localScale().x, Procedural_block::kMinDriftScale);
        EXPECT_LT(o->localScale().x, 1.0f);
    }
}

TEST_F(BlockTest, RelayShowsTheFlyAndTheSurfaceGroupAndCounts) {
    // Both are hidden beforehand, so finding them active shows that the re-lay turns them on and
    // does not merely leave them on.
    blk->fly->setActive(false);
    blk->lilySpawn->setActive(false);
    int relays = blk->relays;
    blk->SetLilyPositions();
    EXPECT_TRUE(blk->fly->activeSelf());
    EXPECT_TRUE(blk->lilySpawn->activeSelf());
    EXPECT_EQ(blk->relays, relays + 1);
}

TEST_F(BlockTest, FieldsReachTheDriverByTheirNames) {
    eng::FieldTable t;
    blk->describe(t);
    // The table is filled before this re-lay and read after it, so the entries must reach the live
    // fields and not values copied when describe ran.
    blk->SetLilyPositions();
    const eng::FieldTable::Entry* lp = t.find("lillyPos");
    ASSERT_NE(lp, nullptr);
    EXPECT_EQ(lp->get(0).number, blk->lillyPos);
    const eng::FieldTable::Entry* cx = t.find("crocHolderPositions.x");
    ASSERT_NE(cx, nullptr);
    // size is itself a callable, so it is checked for being set before it is called.
    ASSERT_TRUE(cx->size);
    EXPECT_EQ(cx->size(), 9u);
    EXPECT_NEAR(cx->get(6).number, 1.2, 1e-6);
    // Writing through the table must change the block's own vector, which the next check reads
    // directly.
    EXPECT_EQ(cx->set(6, "0.5"), "");
    EXPECT_FLOAT_EQ(blk->crocHolderPositions[6].x, 0.5f);
    // Text that is not a number must be answered differently from the accepted write, so the
    // caller can tell that it failed.
    EXPECT_NE(cx->set(6, "lots"), "");
    // For these names only their presence in the table is checked, which catches a field that is
    // renamed or left out of describe.
    for (const char* name :
         {"landSegments", "groupsUnderwater", "gemItems", "gemItemsUnderwater", "bubbleWallTrigger",
          "lilyItem_1", "crSpwn", "crocSpawn", "whirlpoolLilies", "wtrItmMedRotVar", "relays"}) {
        EXPECT_NE(t.find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace lily::testing
