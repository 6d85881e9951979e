// The ghost and the death replay. Every run records the frog's path (a RunRecording); the best
// run of each river keeps its path in the save store, and a later run on the same river shows a
// see-through frog following it, in the run's own time. The last seconds before a death are
// kept in a ring of frames (the frog, the crocodiles near it, the camera); the death prompt's
// replay plays them again at half speed from the side, then gives the prompt back unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/render_components.h"
#include "platform/ui.h"
#include "run/run_recording.h"

namespace lily {

class MainControl;
class Procedural_Manager;
class SaveAndLoad;

class GhostRun : public eng::Behaviour {
  public:
    // Frames of the death replay: 30 a second is smooth at half speed.
    static constexpr float kReplayRate = 30.0f;
    // What the replay shows before the death, and the ring's length: those seconds, plus the
    // crocodile's bite and the prompt's wait after the death (0.75 s), with room to spare.
    static constexpr float kReplayBefore = 3.0f;
    static constexpr std::size_t kReplayFrames = static_cast<std::size_t>(4.0f * kReplayRate);
    // The crocodiles shown in a replay frame: the nearest ones within kReplayReach units.
    static constexpr std::size_t kReplayCrocs = 4;
    static constexpr float kReplayReach = 9.0f;
    // The replay runs at this fraction of real time.
    static constexpr float kReplaySpeed = 0.5f;
    // Ghosts kept in the store: the newest of the day's river, and the newest of other rivers.
    static constexpr int kKeptDailyGhosts = 1;
    static constexpr int kKeptOtherGhosts = 16;
    // The entry of SaveAndLoad.savedUserPrefs that switches the ghost off.
    static constexpr std::size_t kGhostOffPref = 4;

    struct CrocPose {
        int model = -1;
        int skin = 0;
        eng::Vec3 position{0.0f};
        eng::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct ReplayFrame {
        float time = 0.0f;  // scaled seconds of the engine's clock
        eng::Vec3 frogPosition{0.0f};
        eng::Quat frogRotation{1.0f, 0.0f, 0.0f, 0.0f};
        FrogState frogState = FrogState::Landed;
        bool frogShown = true;
        eng::Vec3 cameraPosition{0.0f};
        eng::Quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::uint8_t crocCount = 0;
        std::array<CrocPose, kReplayCrocs> crocs{};
    };

    GhostRun();
    const char* typeName() const override { return "GhostRun"; }
    void describe(eng::FieldTable& t) override;
    void start() override;
    void update() override;
    // A run still under way when the game closes counts as it stands.
    void onApplicationQuit() override;

    // --- scene references
    MainControl* mainControl = nullptr;
    Procedural_Manager* prMan = nullptr;
    SaveAndLoad* saveLoad = nullptr;
    eng::GameObject* ghost = nullptr;  // the see-through frog
    eng::MeshRenderer* ghostRenderer = nullptr;
    eng::Animator* ghostAnim = nullptr;
    std::vector<int> frogModels;  // registry id of each frog's model, by frog number
    std::vector<int> crocModels;  // the models a replay frame counts as crocodiles
    eng::CanvasGroup* deathPrompt = nullptr;
    // The prompt's own look, which sets its alpha every frame: paused while the replay plays.
    eng::Behaviour* promptLook = nullptr;
    eng::Button* replayButton = nullptr;
    eng::GameObject* replayFrog = nullptr;  // the frog as the replay shows it
    eng::MeshRenderer* replayFrogRenderer = nullptr;
    eng::Animator* replayFrogAnim = nullptr;
    std::vector<eng::MeshRenderer*> replayCrocs;  // kReplayCrocs of them
    eng::GameObject* replayCaption = nullptr;     // "REPLAY" over the picture while it plays
    // The replay looks through a camera of its own: the game's camera stays where the death
    // left it, since the run's death check and the river read where it is.
    eng::Camera* replayCamera = nullptr;

    // --- the run's path and the stored best
    bool recording = false;  // a run is under way and its path is being kept
    float runTime = 0.0f;    // seconds of the run: the river's clock, stopped while dead
    bool hasBest = false;    // this run's river has a stored best with its path
    std::int64_t bestScore = -1;
    bool ghostShown = false;
    float ghostGap = 0.0f;        // units between the ghost's place and the frog's, last worked out
    std::int32_t bestsSaved = 0;  // new bests of a river stored with their path (this session)
    std::int32_t ghostsIgnored = 0;  // stored paths that could not be read
    // The river last played again: the last run that met a stored best of its river. Its
    // ghost is kept however many other rivers are played after it.
    std::int64_t lastReplayedSeed = 0;

    // --- the replay
    bool replaying = false;
    float replayTime = 0.0f;  // seconds into the replay's window, in the run's scaled time
    float replayLength = 0.0f;
    std::int32_t replaysPlayed = 0;
    bool deathKept = false;  // the ring holds a death to replay

    // The prompt's replay: plays the last frames before the death, then the prompt again.
    void PlayReplay();
    void EndReplay();

    // The ghost's path as this run records it, and the best of this river as stored.
    const RunRecording& path() const { return path_; }
    const RunRecording& best() const { return best_; }
    // The frames of the ring in order, oldest first (tests, the replay).
    std::size_t replayFrameCount() const { return ringCount_; }
    const ReplayFrame& replayFrame(std::size_t i) const;
    // Starts a run's recording now and loads the river's best (called when a run begins).
    void beginRun();
    // The run ends (a restart, the way home): a run that ends without a death counts as the
    // way home counts it, then the path stops. Called before the way home resets the frog.
    void EndRun();
    // Stores this run as the river's best when it beat the stored one (called when the death
    // prompt opens). True when it stored it.
    bool keepBest();

  private:
    void record();
    void recordReplayFrame();
    void showGhost();
    void stepReplay();
    void hideReplay();
    void poseReplay(float t);
    void collectCrocs();
    bool ghostSwitchedOff() const;

    RunRecording path_;
    RunRecording best_;
    std::vector<std::uint8_t> bytes_;  // the stored form, reused
    float nextSample_ = 0.0f;
    bool wasDead_ = false;
    bool promptSeen_ = false;
    float deathTime_ = 0.0f;
    FrogState ghostState_ = FrogState::Landed;
    FrogState replayState_ = FrogState::Landed;

    std::array<ReplayFrame, kReplayFrames> ring_{};
    std::size_t ringHead_ = 0;  // where the next frame goes
    std::size_t ringCount_ = 0;
    double nextFrameTime_ = 0.0;
    double replayStart_ = 0.0;
    // Every crocodile the scene can draw, found once; and whether each was drawn before a
    // replay hid it, so the replay gives back exactly what it took.
    std::vector<eng::MeshRenderer*> crocRenderers_;
    std::vector<bool> crocWasVisible_;
    std::vector<eng::MeshRenderer*> frogRenderers_;
    std::vector<bool> frogWasVisible_;
    struct Nearest {
        float distance = 0.0f;
        const eng::MeshRenderer* renderer = nullptr;
    };
    std::array<Nearest, kReplayCrocs> nearest_{};
    eng::Camera* gameCamera_ = nullptr;  // the game's camera, switched off while the replay plays
    float promptAlpha_ = 1.0f;
    bool promptInteractable_ = true;
    bool promptBlocks_ = true;
    bool promptLookEnabled_ = true;
};

}  // namespace lily
