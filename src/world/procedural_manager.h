// The river scroller: pushes the camera rig along the river at a creeping speed, recycles the
// block pool to the front, fades whirlpools, frees underwater-crocodile slots and opens the
// death prompt.
#pragma once

#include <vector>

#include "platform/animator.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/timeline.h"
#include "shared/river.h"

namespace lily {

class MainControl;
class Procedural_block;
class CrocUnderwater;

class Procedural_Manager : public eng::Behaviour {
  public:
    Procedural_Manager();
    const char* typeName() const override { return "Procedural_Manager"; }
    void describe(eng::FieldTable& t) override;
    void start() override;
    void update() override;

    // All routines of the scroller share one 0.01 s wait: in practice one step per frame.
    static constexpr float kRoutineWait = 0.01f;
    static constexpr float kSpeedCreep = 0.1f;          // speed units per second
    static constexpr float kSlowDownRate = 0.8f;        // speed units per second
    static constexpr float kBaseHideZ = 45.0f;          // rig z past which the start area is hidden
    static constexpr float kWhirlpoolFadeStep = 0.25f;  // radius units per step

    eng::GameObject* environment = nullptr;
    eng::GameObject* block = nullptr;
    eng::GameObject* mainCam = nullptr;
    eng::GameObject* baseEnvComp = nullptr;
    MainControl* mainControl = nullptr;
    eng::GameObject* jumpPts = nullptr;
    std::vector<Procedural_block*> generateItems;
    std::vector<eng::Timeline*> crocDirectors;
    std::vector<eng::WhirlpoolEffect*> whrlScrpt;
    std::vector<CrocUnderwater*> crcUndwtr;
    eng::Vec3 direction{0.0f, 0.0f, 1.0f};
    eng::Animator* uiAnim = nullptr;
    eng::BoxCollider* lilyFloatZone = nullptr;
    float speed = 2.0f;
    float speedUpTo = 4.0f;
    eng::Vec3 blockPos{0.0f};
    eng::Vec3 blockPosFixed{0.0f};
    bool moveEnviro = false;
    bool baseActive = false;
    // The number the next laid block takes in the run. The start block keeps the scene's layout
    // and is number 0; every new river (the start-up and each reset) counts again from 1.
    std::int64_t blockSeq = 1;

    void StartOffEnv();
    void SetSpeedTo(float thisSpeed);
    void GenerateBlock(Procedural_block& blck);
    void GenerateBlockOnReset(Procedural_block& prBlck, float frontPos, int pBCount);
    void FadeWhirlpool();
    void ResetCrocOnTrigger();
    void ResetFlyGroup();
    void PromptUser();
    void Prompt();
    // The run's score, as its label shows it, raises the best score and the day's best: at a
    // death, and where a run ends without one (home, the game closing).
    void RaiseBestToShownScore();

  private:
    eng::Routine SetEnvActive();
    eng::Routine SlowDown();
    eng::Routine _FadeWhirlpool();

    std::vector<CrocUnderwater*> scratchCrocs_;  // reused by Prompt; reserved at build
};

}  // namespace lily
