// One 5-unit stretch of the river: two lily pads in lanes drawn at random, scenery on both
// banks, a koi, gems, a fly and sometimes a fly group, a whirlpool, a bubble wall underwater, an
// underwater crocodile and the props of a surface crocodile. Each time the block is moved to the
// front it is laid afresh; what a re-lay does not touch carries over from the previous pass.
//
// A lay draws from the block's own stream, seeded by the run's river seed and the block's number
// in the run, so the same seed lays the same river whatever the frog does. A roll that the run's
// state may skip is drawn all the same (the gem's spot under water and above it, the fly group
// below score 2, the whirlpool's lane below score 6), and each branch draws as many numbers as
// the other, so a skipped roll never shifts the ones after it: the pads' lanes, the whirlpool
// and the crocodile of block n come out the same in every run on the seed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/animator.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace lily {

class Procedural_Manager;
class MainControl;
class CreatureSpawn;
class CrocSurface;
class ArrayHolder;
class ID_0;
class ID_1;

class Procedural_block : public eng::Behaviour {
  public:
    Procedural_block();
    const char* typeName() const override { return "Procedural_block"; }
    void describe(eng::FieldTable& t) override;

    // Bank layouts and underwater groups drawn from: the first three entries.
    static constexpr int kLayouts = 3;
    // The bank layout shown while the underwater look is on.
    static constexpr int kUnderwaterLandSegment = 2;
    static constexpr float kLaneStep = 0.4f;           // block-local x between lanes
    static constexpr float kRowA = -0.5f;              // block-local z of the pad reached first
    static constexpr float kRowB = 0.0f;               // block-local z of the second pad
    static constexpr float kSunkenDepth = -0.5f;       // block-local y of pads that float up
    static constexpr int kBubbleWallChance = 40;       // percent, underwater only
    static constexpr float kBubblesPopupDelay = 6.0f;  // seconds after the first wall
    static constexpr int kBubblesPopup = 4;            // tutorial popup of the bubble walls
    static constexpr int kFlyGroupScore = 2;           // fly groups from this score on
    static constexpr int kFlyGroupRoll = 61;           // a roll of 61..99 shows it: 39 %
    static constexpr int kWhirlpoolScore = 6;          // whirlpools from this score on
    // An underwater crocodile wakes only this far (units along z) ahead of the frog.
    static constexpr float kCrocAhead = 3.0f;
    // The drift of the medium and water scenery is kept, but no scale component shrinks below
    // this, so a very long run never turns an item inside out.
    static constexpr float kMinDriftScale = 0.3f;

    // --- run-time
    std::int32_t lillyPos = 0;  // lane (-1, 0, 1) of the pad placed last
    float pos = 0.0f;           // lillyPos * 0.4: that pad's block-local x
    float lillyDepth = 0.0f;    // the pads' block-local y for this pass

    // --- scene references
    Procedural_Manager* prMan = nullptr;
    CreatureSpawn* crSpwn = nullptr;
    MainControl* mainCon = nullptr;
    eng::GameObject* babyCrocHolder = nullptr;
    eng::GameObject* crocHead = nullptr;
    // The surface crocodile's body; hiding it stands for switching its renderer off (its
    // animator and timeline live on the holder, so they keep running).
    eng::GameObject* crocBody = nullptr;
    CrocSurface* crocSpawn = nullptr;
    // The crocodile's own source: the sound operations called by name from its timeline play
    // on it.
    eng::AudioSource* crocAudio = nullptr;
    std::vector<eng::Vec3> crocHolderPositions;  // 9, indexed 3 * (posA + 1) + (posB + 1)
    std::vector<eng::Vec3> crocHolderRotations;  // 9, local Euler angles, same index
    std::vector<ArrayHolder*> landSegments;
    std::vector<ArrayHolder*> groupsUnderwater;
    std::vector<eng::GameObject*>
        blockItems;  // 0: pad at block-local z -0.5 (ID_1), 1: at z 0 (ID_0)
    std::vector<eng::GameObject*> gemItems;
    std::vector<eng::GameObject*> gemItemsUnderwater;
    eng::GameObject* lilySpawn = nullptr;
    eng::GameObject* lilySpawn2 = nullptr;
    eng::GameObject* whirlpoolSpawn = nullptr;
    eng::GameObject* bubbleWall = nullptr;
    eng::BoxCollider* bubbleWallTrigger = nullptr;
    ID_0* lilyItem_0 = nullptr;  // the marker of the pad at z 0, which keeps the crocodile roll
    ID_1* lilyItem_1 = nullptr;
    eng::GameObject* fly = nullptr;
    bool generateLilly = false;
    eng::GameObject* lilyOfBlock = nullptr;
    eng::GameObject* flyGroup = nullptr;
    std::vector<eng::GameObject*> largeTreeItemsLeft, largeTreeItemsRight;
    float spawnVarianceLg = 0.0f, lrgTreeItmSizeVar = 0.0f, lrgTreeItmRotVar = 0.0f;
    std::vector<eng::GameObject*> medItmLft, medItmRt;
    float spawnVarianceMed = 0.0f, medItmSizeVar = 0.0f, medItmRotVar = 0.0f;
    std::vector<eng::GameObject*> waterItmsLgLeft, waterItmsLgRight;
    float wtrLgSpwnVar = 0.0f, wtrItmLgSizeVar = 0.0f, wtrItmLgRotVar = 0.0f;
    eng::GameObject* waterItemsLeftGrp = nullptr;
    eng::GameObject* waterItemsRightGrp = nullptr;
    std::vector<eng::GameObject*> waterItmsMedLeft, waterItmsMedRight;
    float wtrMedSpwnVar = 0.0f, wtrItmMedSizeVar = 0.0f, wtrItmMedRotVar = 0.0f;
    eng::Animator* whirlpoolLilies = nullptr;

    std::int32_t relays =
        0;  // how many times the block was re-laid (a count for tests and the driver)
    // The block's number in the run for this pass: the start block is 0, the blocks laid after
    // it count on from 1 (Procedural_Manager.blockSeq).
    std::int64_t layNumber = 0;
    // What this pass placed, for tests and the driver: the gem it put out (an index into
    // gemItems, or gemItemsUnderwater under water; -1 when it left the gems as they were), and
    // whether it showed the fly group.
    std::int32_t gemPlaced = -1;
    bool flyGroupShown = false;

    // Re-lays and re-populates the whole block.
    void SetLilyPositions();
    void SetKoiAndItemChance();
    void GenerateItems();
    void GenerateLargeItems();
    void GenerateLargeItemsSet(std::vector<eng::GameObject*>& items);
    void GenerateMedItemsSet(std::vector<eng::GameObject*>& items);
    void GenerateLgWaterItemsSet(std::vector<eng::GameObject*>& items);
    void GenerateMedWaterItemsSet(std::vector<eng::GameObject*>& items);
    void FlyGroupSpawnChance();
    void SetCrocUnderwater();
    // `pick`: the lay's raw draw that chooses between the two free lanes.
    void SpawnWhirlpool(std::uint32_t pick);
    void PopupDelayBubbles();
    void CrocPositions();
    void PlayCrocSound(eng::AudioSource* src);
    void PlayBabyCrocSound(eng::AudioSource* src);

  private:
    // The three sets whose size drifts: d in [-v, 0.5 v] is added to the current scale.
    void driftSet(std::vector<eng::GameObject*>& items, float chance, float sizeVar, float rotVar);
    void playClip(eng::AudioSource* src, int slot);

    // The stream of this pass's lay, reseeded at the start of every lay.
    eng::Random layRandom_;
};

}  // namespace lily
