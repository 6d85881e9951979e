#include "world/procedural_block.h"

#include <cstdio>
#include <string>

#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "shared/river_seed.h"
#include "world/array_holder.h"
#include "world/creature_spawn.h"
#include "world/croc_surface.h"
#include "world/croc_underwater.h"
#include "world/id_0.h"
#include "world/id_1.h"
#include "world/player_death.h"
#include "world/procedural_manager.h"
#include "world/rotate_item.h"

namespace lily {

namespace {

void setColliderEnabled(eng::GameObject* o, bool on) {
    if (auto* c = o->getComponent<eng::Collider>())
        c->enabled = on;
}

// Shows exactly entry `k` of the holders and hides every other.
void showOnly(std::vector<ArrayHolder*>& holders, int k) {
    for (std::size_t i = 0; i < holders.size(); ++i) {
        holders[i]->gameObject()->setActive(static_cast<int>(i) == k);
    }
}

// The item keeps its pitch and roll and turns about its own vertical axis.
void addYaw(eng::GameObject* o, float yaw) {
    eng::Vec3 e = o->localEulerAngles();
    o->setLocalEulerAngles({e.x, e.y + yaw, e.z});
}

}  // namespace

Procedural_block::Procedural_block() {
    registerCall("PopupDelayBubbles", [this] { PopupDelayBubbles(); });
    // The surface crocodile's timeline calls these by name; its signals carry no argument, so
    // they play on the crocodile's own source.
    registerCall("PlayCrocSound", [this] { PlayCrocSound(crocAudio); });
    registerCall("PlayBabyCrocSound", [this] { PlayBabyCrocSound(crocAudio); });
}

void Procedural_block::SetLilyPositions() {
    ++relays;
    // The block takes the next number of the run and lays itself from that number's stream.
    layNumber = prMan != nullptr ? prMan->blockSeq++ : layNumber + 1;
    layRandom_.reseed(blockStreamSeed(mainCon->riverSeed, layNumber));
    SetKoiAndItemChance();
    GenerateItems();
    if (lilySpawn != nullptr)
        lilySpawn->setActive(true);
    // Whether a crocodile waits at the pad at z 0 is rolled now and kept with the pad, so the
    // outcome is the same whenever, and from whichever lane, the frog comes to it.
    const int crocRoll = layRandom_.range(0, 100);
    if (lilyItem_0 != nullptr)
        lilyItem_0->crocRoll = crocRoll;
}

void Procedural_block::SetKoiAndItemChance() {
    eng::Random& rnd = layRandom_;

    // The koi shows with probability (spawnKoiChance + 1) %.
    if (crSpwn != nullptr) {
        int r = rnd.range(0, 100);
        if (r <= mainCon->spawnKoiChance) {
            crSpwn->gameObject()->setActive(true);
        } else {
            crSpwn->gameObject()->setActive(false);
            crSpwn->stopAllRoutines();
        }
    }

    gemPlaced = -1;
    flyGroupShown = false;
    // spawnItemChance is the chance of no new gem. The gem's spot, and the anchor of the
    // underwater gem, are drawn whether or not a gem is placed, above water and under it alike.
    const int gemRoll = rnd.range(0, 100);
    const std::uint32_t gemPick = rnd.next();
    const std::uint32_t anchorPick = rnd.next();
    if (mainCon->setUnderwater) {
        for (eng::GameObject* g : gemItems) {
            g->setActive(false);
            setColliderEnabled(g, false);
        }
        for (eng::GameObject* g : gemItemsUnderwater) g->setActive(false);
        if (gemRoll > mainCon->spawnItemChance && !gemItemsUnderwater.empty()) {
            RotateItem* ri = gemItemsUnderwater[0]->getComponentInParent<RotateItem>();
            if (ri != nullptr)
                ri->SetPos(anchorPick);
            int k = eng::Random::mapRange(gemPick, 0, static_cast<int>(gemItemsUnderwater.size()));
            gemPlaced = k;
            eng::GameObject* g = gemItemsUnderwater[static_cast<std::size_t>(k)];
            g->setActive(true);
            setColliderEnabled(g, true);
            if (ri != nullptr)
                ri->rotateSpeed = ri->defRotSpeed;
        }
        SetCrocUnderwater();
    } else {
        // When no new gem is drawn, a gem left from the previous pass stays where it is.
        if (gemRoll > mainCon->spawnItemChance && !gemItems.empty()) {
            for (eng::GameObject* g : gemItems) g->setActive(false);
            int k = eng::Random::mapRange(gemPick, 0, static_cast<int>(gemItems.size()));
            gemPlaced = k;
            eng::GameObject* g = gemItems[static_cast<std::size_t>(k)];
            g->setActive(true);
            setColliderEnabled(g, true);
            if (RotateItem* ri = gemItems[0]->getComponentInParent<RotateItem>())
                ri->rotateSpeed = ri->defRotSpeed;
        }
        FlyGroupSpawnChance();
    }

    if (crocHead != nullptr)
        crocHead->setActive(false);
    if (crocBody != nullptr)
        crocBody->setActive(false);
}

void Procedural_block::GenerateItems() {
    eng::Random& rnd = layRandom_;

    GenerateLargeItems();
    // A fly that was not caught keeps flying where it is.
    if (fly != nullptr)
        fly->setActive(true);

    // One draw either way, so the draws after it stay in step under water and above it.
    if (!mainCon->underwaterSet) {
        showOnly(landSegments, rnd.range(0, kLayouts));
    } else {
        showOnly(groupsUnderwater, rnd.range(0, kLayouts));
        showOnly(landSegments, kUnderwaterLandSegment);
    }

    // A recycled block's pads start below the surface and float up; underwater they are laid
    // at the surface so the frog finds them when it comes up.
    lillyDepth = (generateLilly && !mainCon->setUnderwater) ? kSunkenDepth : 0.0f;
    lillyPos = rnd.range(-1, 2);
    pos = static_cast<float>(lillyPos) * kLaneStep;
    blockItems[0]->setLocalPosition({pos, lillyDepth, kRowA});
    // The second pad's lane is drawn on its own: the two pads may share a lane.
    lillyPos = rnd.range(-1, 2);
    pos = static_cast<float>(lillyPos) * kLaneStep;
    blockItems[1]->setLocalPosition({pos, lillyDepth, kRowB});
    // A frog far ahead of the camera can outrun the laid river: a block recycled to the front
    // then lands in rows the pad-activation trigger has already passed, and its sunken pads
    // would stay under the water for good (the frog standing before one, or on it with its
    // lanes dead, until the camera came). They float up at once.
    if (lillyDepth < 0.0f && mainCon->prMan != nullptr &&
        mainCon->prMan->lilyFloatZone != nullptr) {
        const float passed = mainCon->prMan->lilyFloatZone->worldBounds().max.z;
        if (lilyItem_1 != nullptr && blockItems[0]->position().z < passed)
            lilyItem_1->active = true;
        if (lilyItem_0 != nullptr && blockItems[1]->position().z < passed)
            lilyItem_0->active = true;
    }

    int r = rnd.range(0, 100);
    if (r < kBubbleWallChance && mainCon->setUnderwater) {
        bubbleWall->setActive(true);
        bubbleWallTrigger->enabled = true;
        const std::vector<bool>& played = mainCon->saveLoad->popupMessagesPlayed;
        bool unplayed = static_cast<std::size_t>(kBubblesPopup) < played.size() &&
                        !played[static_cast<std::size_t>(kBubblesPopup)];
        // Once per block: a second wall while the call is pending schedules nothing more.
        if (unplayed && !isInvoking("PopupDelayBubbles"))
            invoke("PopupDelayBubbles", kBubblesPopupDelay);
    } else {
        bubbleWall->setActive(false);
        bubbleWallTrigger->enabled = false;
    }

    // Below the score the whirlpool is left as it was; its lane is drawn all the same.
    const std::uint32_t whirlpoolPick = rnd.next();
    if (mainCon->scoreVal >= kWhirlpoolScore)
        SpawnWhirlpool(whirlpoolPick);
}

void Procedural_block::GenerateLargeItems() {
    GenerateLargeItemsSet(largeTreeItemsLeft);
    GenerateLargeItemsSet(largeTreeItemsRight);
    GenerateMedItemsSet(medItmLft);
    GenerateMedItemsSet(medItmRt);
    GenerateLgWaterItemsSet(waterItmsLgLeft);
    GenerateLgWaterItemsSet(waterItmsLgRight);
    GenerateMedWaterItemsSet(waterItmsMedLeft);
    GenerateMedWaterItemsSet(waterItmsMedRight);
}

// The large land items get a fresh size on every pass: s in [1 - v, 1 + 0.5 v].
void Procedural_block::GenerateLargeItemsSet(std::vector<eng::GameObject*>& items) {
    eng::Random& rnd = layRandom_;
    for (eng::GameObject* o : items) o->setActive(false);
    for (eng::GameObject* o : items) {
        int c = rnd.range(0, 101);
        if (!(spawnVarianceLg > static_cast<float>(c)))
            continue;
        float v = lrgTreeItmSizeVar;
        float w = lrgTreeItmRotVar;
        float s = rnd.range(1.0f - v, 1.0f + 0.5f * v);
        float yaw = rnd.range(-w, w);
        o->setActive(true);
        o->setLocalScale({s, s, s});
        addYaw(o, yaw);
    }
}

void Procedural_block::GenerateMedItemsSet(std::vector<eng::GameObject*>& items) {
    driftSet(items, spawnVarianceMed, medItmSizeVar, medItmRotVar);
}

void Procedural_block::GenerateLgWaterItemsSet(std::vector<eng::GameObject*>& items) {
    driftSet(items, wtrLgSpwnVar, wtrItmLgSizeVar, wtrItmLgRotVar);
}

void Procedural_block::GenerateMedWaterItemsSet(std::vector<eng::GameObject*>& items) {
    driftSet(items, wtrMedSpwnVar, wtrItmMedSizeVar, wtrItmMedRotVar);
}

// These sets add to the current scale, so their sizes carry over from one pass to the next.
void Procedural_block::driftSet(std::vector<eng::GameObject*>& items, float chance, float sizeVar,
                                float rotVar) {
    eng::Random& rnd = layRandom_;
    for (eng::GameObject* o : items) o->setActive(false);
    for (eng::GameObject* o : items) {
        int c = rnd.range(0, 101);
        if (!(chance > static_cast<float>(c)))
            continue;
        float d = rnd.range(-sizeVar, 0.5f * sizeVar);
        float yaw = rnd.range(-rotVar, rotVar);
        o->setActive(true);
        eng::Vec3 s = o->localScale() + eng::Vec3(d);
        o->setLocalScale(glm::max(s, eng::Vec3(kMinDriftScale)));
        addYaw(o, yaw);
    }
}

void Procedural_block::FlyGroupSpawnChance() {
    // Never hidden here: the run controller hides every fly group when the frog hops.
    // Rolled below the score as well, so the draws after it stay in step.
    const int roll = layRandom_.range(0, 100);
    if (mainCon->scoreVal >= kFlyGroupScore && roll >= kFlyGroupRoll) {
        flyGroup->setActive(true);
        flyGroupShown = true;
    }
}

void Procedural_block::SetCrocUnderwater() {
    int a = layRandom_.range(0, 100);
    if (a <= mainCon->spawnCrocUnderwaterChance)
        return;
    std::vector<bool>& slots = mainCon->crocsUnderwaterSet;
    const std::vector<CrocUnderwater*>& crocs = prMan->crcUndwtr;
    const float frogZ = mainCon->player->position().z;
    for (std::size_t i = 0; i < slots.size() && i < crocs.size(); ++i) {
        if (slots[i])
            continue;
        eng::GameObject* c = crocs[i]->gameObject();
        if (!(c->position().z > frogZ + kCrocAhead))
            continue;
        c->setActive(true);
        crocs[i]->SetCurrentState(CrocState::Wander);
        slots[i] = true;
        return;  // at most one crocodile per block
    }
}

void Procedural_block::SpawnWhirlpool(std::uint32_t pick) {
    // Compared exactly: the pads are only ever laid at these three x values.
    const float x0 = lilyOfBlock->localPosition().x;
    bool place = true;
    float x = 0.0f;
    if (x0 == -kLaneStep) {
        x = static_cast<float>(eng::Random::mapRange(pick, 0, 2)) * kLaneStep;
    } else if (x0 == 0.0f) {
        x = eng::Random::mapRange(pick, 0, 2) == 1 ? -kLaneStep : kLaneStep;
    } else if (x0 == kLaneStep) {
        x = static_cast<float>(eng::Random::mapRange(pick, -1, 1)) * kLaneStep;
    } else {
        place = false;  // any other value keeps the whirlpool where it is
    }
    if (place)
        whirlpoolSpawn->setLocalPosition({x, 0.0f, kRowA});
    setColliderEnabled(whirlpoolSpawn, true);
    whirlpoolSpawn->setActive(true);
}

void Procedural_block::PopupDelayBubbles() {
    mainCon->pScr->PlayVideoPopup(1, 9, 10, 3, 4, 4, true, mainCon->saveLoad->mainCamData);
    cancelInvoke("PopupDelayBubbles");
}

void Procedural_block::CrocPositions() {
    const int a = mainCon->posA;
    const int b = mainCon->posB;
    if (a < -1 || a > 1 || b < -1 || b > 1)
        return;
    const std::size_t i = static_cast<std::size_t>(3 * (a + 1) + (b + 1));
    if (i >= crocHolderPositions.size() || i >= crocHolderRotations.size())
        return;
    babyCrocHolder->setLocalPosition(crocHolderPositions[i]);
    babyCrocHolder->setLocalEulerAngles(crocHolderRotations[i]);
}

void Procedural_block::playClip(eng::AudioSource* src, int slot) {
    if (src == nullptr || slot < 0 || static_cast<std::size_t>(slot) >= mainCon->clips.size())
        return;
    src->playOneShot(mainCon->clips[static_cast<std::size_t>(slot)]);
}

void Procedural_block::PlayCrocSound(eng::AudioSource* src) {
    if (src == nullptr)
        return;
    src->stop();
    playClip(src, kClipBabyCrocCall);
}

// One of three: the two chirps or the grumble.
void Procedural_block::PlayBabyCrocSound(eng::AudioSource* src) {
    playClip(src, engine().random.range(kClipBabyCrocChirpA, kClipCrocGrumble + 1));
}

// ---------------------------------------------------------------- fields

namespace {

void addVec3Array(eng::FieldTable& t, const std::string& name, std::vector<eng::Vec3>& v) {
    t.addArray(
        name,
        [&v](std::size_t i) {
            return eng::FieldValue{eng::FieldTable::vectorText(v[i]), false, 0};
        },
        {}, [&v] { return v.size(); });
    const char* axes[] = {".x", ".y", ".z"};
    for (int a = 0; a < 3; ++a) {
        t.addArray(
            name + axes[a], [&v, a](std::size_t i) { return eng::FieldTable::number(v[i][a]); },
            [&v, a](std::size_t i, std::string_view s) {
                double d = 0;
                std::string err = eng::FieldTable::parseDouble(s, d);
                if (err.empty())
                    v[i][a] = static_cast<float>(d);
                return err;
            },
            [&v] { return v.size(); });
    }
}

}  // namespace

void Procedural_block::describe(eng::FieldTable& t) {
    t.add("lillyPos", lillyPos);
    t.add("pos", pos);
    t.add("lillyDepth", lillyDepth);
    t.addRef("prMan", prMan);
    t.addRef("crSpwn", crSpwn);
    t.addRef("mainCon", mainCon);
    t.addRef("babyCrocHolder", babyCrocHolder);
    t.addRef("crocHead", crocHead);
    t.addRef("crocBody", crocBody);
    t.addRef("crocSpawn", crocSpawn);
    t.addRef("crocAudio", crocAudio);
    addVec3Array(t, "crocHolderPositions", crocHolderPositions);
    addVec3Array(t, "crocHolderRotations", crocHolderRotations);
    t.addRefs("landSegments", landSegments);
    t.addRefs("groupsUnderwater", groupsUnderwater);
    t.addRefs("blockItems", blockItems);
    t.addRefs("gemItems", gemItems);
    t.addRefs("gemItemsUnderwater", gemItemsUnderwater);
    t.addRef("lilySpawn", lilySpawn);
    t.addRef("lilySpawn2", lilySpawn2);
    t.addRef("whirlpoolSpawn", whirlpoolSpawn);
    t.addRef("bubbleWall", bubbleWall);
    t.addRef("bubbleWallTrigger", bubbleWallTrigger);
    t.addRef("lilyItem_0", lilyItem_0);
    t.addRef("lilyItem_1", lilyItem_1);
    t.addRef("fly", fly);
    t.add("generateLilly", generateLilly);
    t.addRef("lilyOfBlock", lilyOfBlock);
    t.addRef("flyGroup", flyGroup);
    t.addRefs("largeTreeItemsLeft", largeTreeItemsLeft);
    t.addRefs("largeTreeItemsRight", largeTreeItemsRight);
    t.add("spawnVarianceLg", spawnVarianceLg);
    t.add("lrgTreeItmSizeVar", lrgTreeItmSizeVar);
    t.add("lrgTreeItmRotVar", lrgTreeItmRotVar);
    t.addRefs("medItmLft", medItmLft);
    t.addRefs("medItmRt", medItmRt);
    t.add("spawnVarianceMed", spawnVarianceMed);
    t.add("medItmSizeVar", medItmSizeVar);
    t.add("medItmRotVar", medItmRotVar);
    t.addRefs("waterItmsLgLeft", waterItmsLgLeft);
    t.addRefs("waterItmsLgRight", waterItmsLgRight);
    t.add("wtrLgSpwnVar", wtrLgSpwnVar);
    t.add("wtrItmLgSizeVar", wtrItmLgSizeVar);
    t.add("wtrItmLgRotVar", wtrItmLgRotVar);
    t.addRef("waterItemsLeftGrp", waterItemsLeftGrp);
    t.addRef("waterItemsRightGrp", waterItemsRightGrp);
    t.addRefs("waterItmsMedLeft", waterItmsMedLeft);
    t.addRefs("waterItmsMedRight", waterItmsMedRight);
    t.add("wtrMedSpwnVar", wtrMedSpwnVar);
    t.add("wtrItmMedSizeVar", wtrItmMedSizeVar);
    t.add("wtrItmMedRotVar", wtrItmMedRotVar);
    t.addRef("whirlpoolLilies", whirlpoolLilies);
    t.add("relays", relays);
    t.add("layNumber", layNumber);
    t.add("gemPlaced", gemPlaced);
    t.add("flyGroupShown", flyGroupShown);
}

}  // namespace lily
