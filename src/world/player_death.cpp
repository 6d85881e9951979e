// The frog's collision handler: what the frog touches (pads, gems, bubble walls, crocodile
// jaws), the tongue that catches flies, the surfacing after a bubble wall, and the decision of
// whether a surface crocodile waits at the next pad.
#include "world/player_death.h"

#include <cmath>

#include "flow/fade_out_image.h"
#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "shared/frogs.h"
#include "shared/label_number.h"
#include "shared/lanes.h"
#include "shared/river.h"
#include "startup/variable_manager.h"
#include "store/game_center.h"
#include "world/croc_surface.h"
#include "world/croc_underwater.h"
#include "world/id_0.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"
#include "world/rotate_item.h"

namespace lily {

namespace {
constexpr float kSurfacingWait = 0.01f;  // one step per frame in practice
constexpr float kBubbleWallSpeedCap = 1.2f;
// Speed of the camera's way back, raised once per step and not per second: from 0.8 by 0.0625 it
// takes 116 steps to pass 8.0 and then rests at 8.05.
constexpr float kSurfaceStartAccel = 0.8f;
constexpr float kSurfaceMaxAccel = 8.0f;
constexpr float kSurfaceAccelStep = 0.0625f;
constexpr float kSurfaceFrogSpeed = 2.0f;
constexpr float kSurfacedDistance = 0.02f;
constexpr float kHasSurfacedDelay = 0.75f;
constexpr float kBounceDelay = 0.01f;
constexpr float kDavoGems = 500.0f;      // Davo's achievement 3
constexpr float kORerirGems = 1000.0f;   // O'Rerir's achievement 9
constexpr std::int32_t kCrocScore = 25;  // crocodiles wait at pads only above this score
}  // namespace

PlayerDeath::PlayerDeath() {
    // The names must match the strings given to invoke, isInvoking and cancelInvoke further down.
    registerCall("HasSurfaced", [this] { HasSurfaced(); });
    registerCall("PlayBounce", [this] { PlayBounce(); });
    registerRoutine("MoveToSurface");  // started with the bubble wall the frog surfaces at
}

void PlayerDeath::start() {
    // The tongue's rest position in its parent's frame. Reach and return in update() are both
    // measured from it, so it has to be taken before the tongue first moves.
    if (frogTongue != nullptr)
        tongueStartPos = frogTongue->localPosition();
}

void PlayerDeath::onTriggerEnter(eng::Collider& other) {
    eng::GameObject* o = other.gameObject();
    MainControl& mc = *mainCon;
    // The four tests run one after the other on every contact.
    if (o->compareTag("Lilly")) {
        // Kept for PlayBounce, which runs a moment later. If a second pad is touched before that,
        // no second call is queued and the later pad is the one that bounces.
        lillyAnim = o->getComponentInParent<eng::Animator>();
        mc.fgB->ResetButtonInteractiveTrue();
        if (!isInvoking("PlayBounce"))
            invoke("PlayBounce", kBounceDelay);
        // A pad without an ID_0 above it leaves currentLilyID on the last pad that had one.
        if (ID_0* id0 = o->getComponentInParent<ID_0>())
            mc.currentLilyID = id0;
        // The revived state lasts until the second pad contact: the first raises counter to 1, the
        // second to 2, which clears both for the next revival.
        if (mc.hasRevived) {
            counter += 1;
            if (counter == 2) {
                mc.hasRevived = false;
                counter = 0;
            }
        }
    }
    if (o->compareTag("Gem")) {
        const auto& done = saveAndLoad->achievementsSaved;
        // Gems count towards an achievement only while its own frog is played and the achievement
        // is still open. These sums keep the multiplier's fraction: at 1.5, two gems add 3.
        if (saveAndLoad->frogNum == kFrogDavo && !done[3]) {
            mc.collectedGemsDavo += mc.gemsMultiplier;
            if (mc.collectedGemsDavo >= kDavoGems)
                mc.gC->AchvForAll(3);
        } else if (saveAndLoad->frogNum == kFrogORerir && !done[9]) {
            mc.collectedGemsORerir += mc.gemsMultiplier;
            if (mc.collectedGemsORerir >= kORerirGems)
                mc.gC->AchvForAll(9);
        }
        // The label itself holds the running total, and one that can't be read as a number counts
        // as 0. With a multiplier of 1.5, a label of 10 becomes 11.
        if (eng::Text* gems = saveAndLoad->totalGemsText) {
            // The fraction of the multiplier is dropped on every gem.
            float sum =
                std::floor(mc.gemsMultiplier) + static_cast<float>(readLabelInt(*gems).value_or(0));
            writeLabelInt(*gems, static_cast<std::int64_t>(sum));
        }
        // Switched off before the gem is collected, so a gem whose object stays active for a while
        // is not counted again.
        other.enabled = false;
        collectGem(*o);
        if (fadeOutImage != nullptr) {
            if (fadeOutImage->texts != nullptr)
                fadeOutImage->texts->gameObject()->setActive(false);
            fadeOutImage->SetAlphasToDefVal(1);
        }
        mc.fnCalls->ApplyHaptics();
    }
    // setUnderwater is cleared below, so touching another bubble wall during the same surfacing
    // does not start it a second time.
    if (o->compareTag("Bubbles") && mc.setUnderwater) {
        mc.isMoving = false;
        mc.isUnderwater = false;
        mc.isSetUnderwater = false;
        mc.underwaterSet = false;
        mc.setUnderwater = false;
        // Only ever slows the river: a speed of 3 drops to 1.2, while 0.9 stays as it is.
        if (prMan->speed > kBubbleWallSpeedCap)
            prMan->speed = kBubbleWallSpeedCap;
        // The crocodiles stop updating at once, but their full Reset waits until the frog has
        // arrived at the end of MoveToSurfaceRoutine.
        for (CrocUnderwater* c : prMan->crcUndwtr) {
            c->setEnabled(false);
            c->SetWandering();
        }
        for (Procedural_block* b : prMan->generateItems) {
            if (b->lilySpawn != nullptr)
                b->lilySpawn->setActive(true);
            if (b->lilySpawn2 != nullptr)
                b->lilySpawn2->setActive(true);
        }
        if (static_cast<std::size_t>(kClipSurfacing) < mc.clips.size())
            mc.frogFx->playOneShot(mc.clips[kClipSurfacing]);
        MoveToSurface(o);
    }
    if (o->compareTag("Croc")) {
        // A crocodile without a particle system still eats the frog; FrogEaten then gets null.
        eng::ParticleSystem* ps = o->getComponentInChildren<eng::ParticleSystem>(true);
        mc.FrogEaten(ps != nullptr ? ps->gameObject() : nullptr);
    }
}

// One catch runs through two phases told apart by tongueOut: jaw opening and tongue reaching, then
// tongue returning and jaw closing. thisFly stays set through both, which is what keeps FlyTrigger
// from handing over another fly too early.
void PlayerDeath::update() {
    if (frogTongue == nullptr || frogJaw == nullptr)
        return;
    const float dt = engine().time.deltaTime;
    // Reach for the fly; a fly hidden meanwhile stops the reach where it is. Only in a run:
    // the frog waiting on the menu leaves the start pad's fly alone (a fly caught there would be
    // one the player never earned), and goes for it once the countdown has let the run go.
    const bool inRun = mainCon->fgB != nullptr && mainCon->fgB->initialStart;
    if (thisFly != nullptr && thisFly->activeInHierarchy() && !tongueOut && !mainCon->died &&
        inRun) {
        frogJaw->setLocalPosition(
            eng::moveTowards(frogJaw->localPosition(), frogJawOpenPos, kJawSpeed * dt));
        // The fly is chased in world space, as it does not share the tongue's parent frame; the
        // limit and the way back use local space, so the frog's own movement does not count as
        // reach.
        frogTongue->setPosition(
            eng::moveTowards(frogTongue->position(), thisFly->position(), kTongueReach * dt));
        eng::Vec3 toFly = thisFly->position() - frogTongue->position();
        eng::Vec3 reach = frogTongue->localPosition() - tongueStartPos;
        // Any of three things ends the reach: the tongue is close to the fly, it is stretched past
        // its limit, or its local x has become positive. All three count as a catch, so a fly that
        // outruns the tongue is still credited. Distances are compared squared, which saves the
        // roots.
        if (glm::dot(toFly, toFly) < kCatchDistanceSq || glm::dot(reach, reach) > kTongueLimitSq ||
            frogTongue->localPosition().x > 0.0f) {
            mainCon->FlyCatchSetAchievement(thisFly->name());
            if (static_cast<std::size_t>(kClipTongueCatch) < mainCon->clips.size()) {
                mainCon->frogCroak->playOneShot(mainCon->clips[kClipTongueCatch]);
            }
            // Set before the test below, so the tongue starts back in the same frame.
            tongueOut = true;
            if (thisFly->parent() != nullptr)
                thisFly->parent()->setActive(false);
        }
    }
    if (tongueOut) {
        frogTongue->setLocalPosition(
            eng::moveTowards(frogTongue->localPosition(), tongueStartPos, kTongueReturn * dt));
        eng::Vec3 back = frogTongue->localPosition() - tongueStartPos;
        // The jaw starts to close only when the tongue is nearly home. The tongue is then put
        // exactly on its start position, so small remainders don't add up over many catches.
        if (glm::dot(back, back) < kTongueHomeSq) {
            frogJaw->setLocalPosition(
                eng::moveTowards(frogJaw->localPosition(), frogJawClosePos, kJawSpeed * dt));
            if (eng::approxEqual(frogJaw->localPosition(), frogJawClosePos)) {
                thisFly = nullptr;
                frogTongue->setLocalPosition(tongueStartPos);
                tongueOut = false;
            }
        }
    }
}

void PlayerDeath::MoveToSurface(eng::GameObject* col) {
    // Started under its name so that stopRoutine can find it; the routine object is built here
    // because it needs the wall that was hit.
    startRoutine("MoveToSurface", MoveToSurfaceRoutine(col));
}

// Prepares the river, then moves frog and camera a step at a time, and restores the surface state
// only once the frog has arrived. Code after the loop may therefore run many frames after the
// contact.
eng::Routine PlayerDeath::MoveToSurfaceRoutine(eng::GameObject* col) {
    MainControl& mc = *mainCon;
    for (eng::WhirlpoolEffect* w : prMan->whrlScrpt) {
        eng::GameObject* whirl = w->gameObject()->parent();
        if (auto* c = whirl->getComponent<eng::BoxCollider>())
            c->enabled = false;
        whirl->setActive(false);
    }
    for (Procedural_block* b : prMan->generateItems) {
        if (b->waterItemsLeftGrp != nullptr)
            b->waterItemsLeftGrp->setActive(true);
        if (b->waterItemsRightGrp != nullptr)
            b->waterItemsRightGrp->setActive(true);
        for (eng::GameObject* pad : b->blockItems) {
            // Only the height is reset; x and z hold the pad's place in its block.
            eng::Vec3 p = pad->localPosition();
            pad->setLocalPosition({p.x, 0.0f, p.z});
        }
    }
    eng::Vec3 jp = mc.jumpPoints->position();
    mc.jumpPoints->setPosition({0.0f, 0.0f, jp.z + kRowSpacing});
    // Picks where the frog comes up: the pad marked ID_0 above the wall, else the second pad of
    // the wall's block, which therefore needs at least two. With neither, movePt stays where it
    // was. The pad heights must already be reset, since the world position is copied here.
    if (ID_0* id0 = col != nullptr ? col->getComponentInParent<ID_0>() : nullptr) {
        mc.movePt->setPosition(id0->gameObject()->position());
    } else if (Procedural_block* b =
                   col != nullptr ? col->getComponentInParent<Procedural_block>() : nullptr) {
        mc.movePt->setPosition(b->blockItems[1]->position());
    }
    mc.currentLily = col;
    float a = kSurfaceStartAccel;
    for (;;) {
        co_await eng::waitSeconds(kSurfacingWait);
        const float dt = engine().time.deltaTime;
        if (a < kSurfaceMaxAccel)
            a += kSurfaceAccelStep;
        mc.player->setPosition(
            eng::moveTowards(mc.player->position(), mc.movePt->position(), kSurfaceFrogSpeed * dt));
        mc.mainCam->setLocalPosition(
            eng::moveTowards(mc.mainCam->localPosition(), mc.mainCamPos, a * dt));
        eng::Vec3 e = mc.mainCam->localEulerAngles();
        mc.mainCam->setLocalEulerAngles(eng::moveTowards(e, mc.mainCamRot, a * dt));
        // Only the frog's distance ends the loop. The camera may still be on its way, so it is set
        // exactly to its end position and angles further down.
        if (glm::distance(mc.player->position(), mc.movePt->position()) < kSurfacedDistance)
            break;
    }
    // Back on the surface.
    mc.controlHolder->setActive(true);
    if (saveAndLoad->controlType != nullptr)
        saveAndLoad->controlType->gameObject()->setActive(true);
    mc.fgB->ResetButtonInteractiveTrue();
    for (eng::WhirlpoolEffect* w : prMan->whrlScrpt) w->radius = 2.0f;
    mc.hasRing = kNoWhirlpool;
    mc.setCroc = nullptr;
    rootPD = nullptr;
    mc.anim->play(MainControl::frogJump, 0, 0.0f);
    if (mc.volm != nullptr && mc.fnCalls->varManager->ppProfileMain != nullptr) {
        mc.volm->profile = mc.fnCalls->varManager->ppProfileMain;
    }
    // The two lists are matched by index; a crocodile beyond the end of crocsUnderwaterSet is
    // reset but has no flag to clear.
    for (std::size_t i = 0; i < prMan->crcUndwtr.size(); ++i) {
        prMan->crcUndwtr[i]->Reset();
        if (i < mc.crocsUnderwaterSet.size())
            mc.crocsUnderwaterSet[i] = false;
    }
    for (Procedural_block* b : prMan->generateItems) {
        if (b->bubbleWall != nullptr)
            b->bubbleWall->setActive(false);
        for (eng::GameObject* g : b->gemItems) g->setActive(false);
    }
    if (!isInvoking("HasSurfaced"))
        invoke("HasSurfaced", kHasSurfacedDelay);
    mc.fnCalls->SoundThemeSwitch(kThemeRun);
    mc.mainCam->setLocalPosition(mc.mainCamPos);
    mc.mainCam->setLocalEulerAngles(mc.mainCamRot);
    prMan->speedUpTo = 5.0f;
    stopRoutine("MoveToSurface");
}

// Clears the flag rather than setting it, 0.75 s after the frog's arrival.
void PlayerDeath::HasSurfaced() {
    mainCon->hasSurfaced = false;
    cancelInvoke("HasSurfaced");
}

void PlayerDeath::PlayBounce() {
    if (lillyAnim != nullptr)
        lillyAnim->play("Lilly_bounce", 0, 0.0f);
    cancelInvoke("PlayBounce");
}

// Decides on a crocodile for the pad that col belongs to. The alert comes from a score of 25, a
// crocodile only above it: at exactly 25 the alert sets onceSetCroc, and the forced crocodile
// waits for a later call with a higher score.
void PlayerDeath::SpawnCrocs(eng::Collider& col) {
    MainControl& mc = *mainCon;
    const auto& played = saveAndLoad->popupMessagesPlayed;
    if (mc.scoreVal >= kCrocScore && !mc.underwaterSet && played.size() > 1 && !played[1]) {
        PlayVideoPopup(1, 7, 1, 3, 1, 1, true, saveAndLoad->mainCamData);  // the croc alert
        mc.onceSetCroc = true;
    }
    ID_0* id0 = col.gameObject()->getComponentInParent<ID_0>();
    if (id0 == nullptr || mc.scoreVal <= kCrocScore) {
        mc.setCroc = nullptr;
        rootPD = nullptr;
        return;
    }
    Procedural_block* block = id0->gameObject()->getComponentInParent<Procedural_block>();
    if (block == nullptr || block->crocSpawn == nullptr)
        return;
    // The roll was drawn when the block was laid and kept with the pad.
    const int r = id0->crocRoll;
    // With a chance of 30, a roll of 30 brings a crocodile and 31 does not, unless onceSetCroc
    // forces one. Without one, the timeline still held in rootPD is rewound before it is
    // forgotten.
    if (r > mc.spawnCrocChance && !mc.onceSetCroc) {
        SetCrocStatus(block->crocSpawn, false, rootPD);
        return;
    }
    CrocSurface& croc = *block->crocSpawn;
    rootPD = croc.pD;
    // Arms the jaws: from here on, touching this collider leads to the "Croc" branch of
    // onTriggerEnter.
    if (croc.attackCollider != nullptr)
        croc.attackCollider->enabled = true;
    iD0 = id0;
    id0->hasCroc = true;
    mc.setCroc = &croc;
    SetCrocStatus(&croc, true, rootPD);
    mc.onceSetCroc = false;
}

// Both statuses rewind the timeline and leave it stopped, so true does not start the attack. False
// also drops the crocodile from mainCon and rootPD; pD is a copy, so callers can pass rootPD
// itself.
void PlayerDeath::SetCrocStatus(CrocSurface* crocSpawn, bool status, eng::Timeline* pD) {
    if (crocSpawn != nullptr && crocSpawn->crcAnim != nullptr) {
        crocSpawn->crcAnim->applyRootMotion = false;
        crocSpawn->crcAnim->stopPlayback();
    }
    if (pD != nullptr) {
        pD->setTime(0.0);
        pD->stop();
    }
    if (!status) {
        mainCon->setCroc = nullptr;
        rootPD = nullptr;
    }
}

void PlayerDeath::collectGem(eng::GameObject& gem) {
    if (RotateItem* spin = gem.getComponentInParent<RotateItem>()) {
        // CollectedGem takes no argument, so the gem has to be stored first.
        spin->thisItem = &gem;
        spin->CollectedGem();
    } else {
        gem.setActive(false);
    }
}

// Lists run-time state such as tongueOut and counter beside the object references.
void PlayerDeath::describe(eng::FieldTable& t) {
    t.addRef("prMan", prMan);
    t.addRef("saveAndLoad", saveAndLoad);
    t.addRef("fadeOutImage", fadeOutImage);
    t.addRef("mainFliesAmount", mainFliesAmount);
    t.addRef("frogTongue", frogTongue);
    t.addRef("frogJaw", frogJaw);
    t.addRef("frogTongueSMR", frogTongueSMR);
    t.addRef("mainCon", mainCon);
    t.add("frogJawClosePos", frogJawClosePos);
    t.add("frogJawOpenPos", frogJawOpenPos);
    t.add("tongueStartPos", tongueStartPos);
    t.addRef("thisFly", thisFly);
    t.add("tongueOut", tongueOut);
    t.addRef("lillyAnim", lillyAnim);
    t.add("counter", counter);
    t.addRef("iD0", iD0);
    t.addRef("rootPD", rootPD);
}

}  // namespace lily
