// The run controller: owns the frog in play and the run state that most of the game reads and
// writes, and runs the per-frame work of a run in a fixed order.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace lily {

class PlayerDeath;
class Procedural_Manager;
class SaveAndLoad;
class FunctionCalls;
class FrogGameBegin;
class GameCenter;
class Position_choice;
class ID_0;
class CrocSurface;

class MainControl : public eng::Behaviour {
  public:
    MainControl();
    const char* typeName() const override { return "MainControl"; }
    void describe(eng::FieldTable& t) override;
    void start() override;
    void update() override;

    // Animator states and parameters, hashed once for the class.
    static constexpr std::uint32_t frogJump = eng::stateHash("Frog_Jump");
    static constexpr std::uint32_t frogBigJump = eng::stateHash("Frog_Big_Jump");
    static constexpr std::uint32_t frogDive = eng::stateHash("Frog_Dive");
    static constexpr std::uint32_t frogDiveIn = eng::stateHash("Frog_Dive_In");
    static constexpr std::uint32_t jumpFly = eng::stateHash("Jump_Fly");
    static constexpr const char* frogBlendX = "BlendX";
    static constexpr const char* frogBlendY = "BlendY";
    // The wait between two steps of "LandingSequence" and "MoveUnderwater": shorter than a
    // frame, so those routines advance at most one step per frame.
    static constexpr float wfs_delay = 0.001f;

    // --- scene references
    eng::GameObject* player = nullptr;
    eng::Animator* anim = nullptr;
    eng::BoxCollider* bCol = nullptr;
    PlayerDeath* pScr = nullptr;
    eng::AudioSource* frogCroak = nullptr;
    eng::AudioSource* frogFx = nullptr;
    eng::AudioSource* mainTheme = nullptr;
    eng::AudioSource* fadeTheme = nullptr;
    std::vector<const eng::AudioClip*> clips;
    eng::GameObject* mainCam = nullptr;
    std::vector<eng::GameObject*> mainCmTgt;
    eng::PostProcessVolume* volm = nullptr;
    eng::GameObject* jumpPoints = nullptr;
    std::vector<eng::GameObject*> gridSpotsTemp;
    eng::GameObject* underwaterTarget = nullptr;
    eng::GameObject* movePt = nullptr;
    eng::GameObject* currentLily = nullptr;
    ID_0* currentLilyID = nullptr;
    CrocSurface* setCroc = nullptr;
    eng::GameObject* firstLily = nullptr;
    eng::GameObject* crocHolder = nullptr;
    eng::GameObject* mainVuraz = nullptr;
    eng::GameObject* controlHolder = nullptr;
    eng::GameObject* abilityRunning = nullptr;
    eng::GameObject* directionalLight = nullptr;
    Procedural_Manager* prMan = nullptr;
    SaveAndLoad* saveLoad = nullptr;
    FunctionCalls* fnCalls = nullptr;
    FrogGameBegin* fgB = nullptr;
    GameCenter* gC = nullptr;
    eng::Text* lilyScore = nullptr;
    eng::Text* highScore = nullptr;
    eng::Text* reviveForGemsButton = nullptr;
    eng::Text* reviveforFliesButton = nullptr;
    eng::Text* abilityText = nullptr;
    std::vector<eng::Image*> timerImages;
    std::vector<std::string> buttonImages;  // sprite names: 0 jetpack, 1 camouflage, 2 slow motion
    // Rerir's body materials, as skins of his model: the normal one carries the skin he wears.
    int normalRerir = 0;
    int camoRerir = 0;
    std::vector<eng::ParticleSystem*> psHolder;
    std::vector<eng::GameObject*> gemsUIParticles;
    std::vector<eng::GameObject*> fliesUIParticles;
    std::vector<Position_choice*> pChoices;
    eng::GameObject* buttonPopup = nullptr;
    eng::Text* mainTitle = nullptr;
    eng::Text* mainMessage = nullptr;
    eng::Text* continueMessage = nullptr;
    std::vector<std::string> messages;
    eng::Animator* accessories = nullptr;

    // --- tuning values
    float jumpSpeed = 2.2f;
    float swimSpeed = 10.0f;
    float animSpeed = 1.0f;
    float slowmoSpeed = 1.0f;
    float loadAnimDistance = 8.0f;
    float frogCamDist = 0.0f;
    float frogSwimAccuracy = 1.0f;
    std::int32_t underwaterSpeed = 1;
    float blockSize = 0.0f;
    float underwaterMin = 0.0f;
    float underwaterMax = 0.0f;
    float skyMin = 0.0f;
    float skyMax = 0.0f;
    float forwardPos = 0.0f;
    eng::Vec3 mainCamPos{0.0f};
    eng::Vec3 mainCamRot{0.0f};
    std::int32_t spawnKoiChance = 0;
    std::int32_t spawnItemChance = 0;
    std::int32_t spawnCrocChance = 0;
    std::int32_t spawnCrocUnderwaterChance = 0;
    std::int32_t gemMultiplier = 0;
    std::int32_t flyMultiplier = 0;
    float fliesMultiplier = 1.0f;
    float gemsMultiplier = 1.0f;
    bool isTutorial = false;

    // --- run flags
    bool isMoving = false;
    bool died = false;
    bool restarted = false;
    bool setUnderwater = false;
    bool isUnderwater = false;
    bool isSetUnderwater = false;
    bool underwaterSet = false;
    bool hasSurfaced = false;
    bool isFlying = false;
    bool hasRevived = false;
    bool setJetpack = false;
    bool jetPackOnce = false;
    bool jetPackActive = false;
    bool camoflaugeActive = false;
    bool slowmoActive = false;
    bool isCamoflauged = false;
    bool isSlowmo = false;
    bool davoCooldown = false;
    bool rerirCooldown = false;
    bool onceSetCroc = false;
    // The dive locked the jetpack's button; it comes back once the frog is above water.
    bool skillLockedForDive = false;
    std::vector<bool> crocsUnderwaterSet;

    // --- the river of this run
    // The seed the river's blocks are laid from; every run has one, and the same seed lays the
    // same river whatever the frog does. Kept as int64 so the driver can read and set it.
    std::int64_t riverSeed = 0;
    bool dailyRiver = false;  // this run is the day's river: its seed comes from the UTC date
    // The day of the day's river, "yyyy-mm-dd" (empty on other rivers): its best is kept under it.
    std::string dailyDate;
    // The next new river keeps riverSeed and dailyRiver instead of drawing a fresh seed ("play
    // this river again", the daily river); cleared when that river is laid.
    bool keepRiver = false;
    // Called where a run's river is laid afresh (the start-up and every reset): picks the
    // river's seed and starts the block numbers of the run again.
    void NewRiver();
    // The UTC date of the day's river: the setting, else the date of the last successful
    // internet time check, else the device's date.
    std::chrono::year_month_day TodayUtc() const;

    // --- counters, lane indices and scores
    std::int32_t scoreVal = 0;
    float forwardDist = 0.0f;
    std::int32_t posVal = 0;
    std::int32_t hasRing = 0;
    std::int32_t posA = 0;
    std::int32_t posB = 0;
    std::int32_t setPosB = 0;
    std::int32_t tapCount = 0;
    std::int32_t tapPos = 0;
    float curTime = 0.0f;
    float flyAmountDaz = 0.0f;
    float flyAmountRerir = 0.0f;
    float collectedGemsDavo = 0.0f;
    float collectedGemsORerir = 0.0f;
    float forwardDistDavo = 0.0f;
    float forwardDistORerir = 0.0f;
    float rerirTime = 0.0f;
    float timeRemaining = 0.0f;
    float skillTimer = 0.0f;

    // --- operations of this class (the frame loop's steps and their helpers)
    void SetCrocsWithDelay();
    void DisableCrocs();
    void ResetMessages();
    void PlayCrocSound(eng::AudioSource* src);

    // Touch controls (main_control_touch.cpp).
    void ControlTypeOne();
    void ControlTypeTwo();

    // Hopping and landing (main_control_hopping.cpp).
    void SetJump(std::int32_t pos, bool doubleTap);
    void MoveDelay();
    void MovePlayer();
    void SetFrogOnLilly(eng::GameObject* pad);
    void SetFrogNormal();
    void IsFlying();
    void CheckCrocPos(ID_0* id0);
    void ResetMovePt();

    // Scoring, flies and the best score (main_control_scoring.cpp).
    void AboveWaterFunctionScoring();
    void UnderwaterFunctionScoring();
    void SetHighScore();
    void FlyCatchSetAchievement(const std::string& flyType);
    void UIParticleCheck();

    // Underwater mode (main_control_underwater.cpp).
    void UnderwaterMode();
    void SetWaterItemsShown(bool active);
    void SetMessageUnderwater();
    void UnderwaterAnimationsToggle();
    void SetAnimsCheck();

    // Frog skills (main_control_skills.cpp).
    void JetpackLoop();
    void AchievementCooldownTimers();
    void ResetFrogTimer();
    // Ends a lift-off or flight that a death or a reset cut short.
    void StopFlight();
    // Material entry 0 of Rerir's body: normalRerir or camoRerir.
    void SetRerirBodyMaterial(int material);

    // Death, revive and resume (main_control_death.cpp).
    void Died(bool diedByJumping);
    void FrogEaten(eng::GameObject* particleDeath);
    void PromptUsr();
    void NormalResume();
    void ExtraResume();
    void ResetTimeScale();
    void ResetVars();
    void EnablePlayer();

    // Frog presentation and sounds (main_control_presentation.cpp).
    void SetFrogDefaultPos(eng::GameObject* pad);
    // Makes the frog whose root is `correctFrog` the one the run controller plays.
    void SwitchCorrectFrog(eng::GameObject* correctFrog);
    void RandFrogSFX();
    void FrogSFX();
    void PlayCrocGrumble(eng::AudioSource* src);
    void SetDefaultLightSettings(bool val);
    void SetHomeLightValues();

    bool deathCallForTests() const { return deathCall; }

    // The bubble and flame particles of the swim and the flight.
    void setBubbleRate(float rate);
    void setFlameRate(float rate);

  private:
    // The steps of ControlTypeTwo (main_control_touch.cpp). The two steering steps answer
    // false when the frame's steering ends early.
    bool steerUnderwater();
    bool steerFlight();
    void showDistanceScore();
    // Reads one touch into the two tracked fingers; a new left finger starts the swim's or the
    // flight's drag.
    void readFingers(const eng::Touch& t, float& vy, bool flight);
    eng::Routine LandingSequence();
    eng::Routine MoveUnderwater();
    void JetpackCameraFollow();
    void DeathCheck();

    // Private run state (see the field table of the run controller).
    bool deathCall = false;
    bool setAboveWater = false;
    bool setTouch = false;
    bool hasResetParticles = false;
    bool frogCloseToTarget = false;
    bool animSet = false;
    bool gemsUIStats = false;
    std::int32_t lilyCurrentScore = 0;
    float startNorm = 0.0f;
    std::int32_t currentPos = 0;
    std::int32_t counter = 0;
    std::int32_t randRng = 0;
    eng::Vec2 firstPressPos{0.0f}, secondPressPos{0.0f};
    eng::Vec2 firstPressPosR{0.0f}, secondPressPosR{0.0f};
    std::int32_t finId1 = -1;
    std::int32_t finId2 = -1;
    std::array<eng::Touch, 2> myTouches{};
    std::int32_t emVal = 0;
    float forwardValJP = 0.0f;
    eng::Vec3 initPos{0.0f};
    float spdVal = 3.0f;  // the death camera's speed; grows every frame of it and is never reset
};

}  // namespace lily
