#include "run/ghost_run.h"

#include <algorithm>  // Required for: std::min, std::max

#include "persist/save_and_load.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "run/main_control.h"
#include "shared/label_number.h"
#include "world/procedural_manager.h"

namespace lily {

namespace {
// The side view of the replay: from the edge of the river on the side away from the frog's lane,
// a little above the frog and a little behind it, looking at a point just ahead of it, so a
// crocodile coming from ahead or below is in the picture and the bank's trees are behind.
constexpr float kSideX = 2.4f;       // across the river from its centre line (inside the banks)
constexpr float kSideHeight = 1.6f;  // above the frog
constexpr float kSideBehind = 1.4f;  // behind the frog along the river
// Closer to the frog than this (units, most of a frog's length) the ghost is not drawn.
constexpr float kGhostApart = 0.35f;
const eng::Vec3 kSideLookAhead{0.0f, 0.1f, 0.8f};

// The frog's animator state for a recorded state: the ghost and the replay's frog move as the
// frog moved.
const char* poseOf(FrogState s) {
    switch (s) {
        case FrogState::Hopping:
            return "Frog_Jump";
        case FrogState::Diving:
            return "Frog_Dive_In";
        case FrogState::Swimming:
            return "Frog_Swim";
        case FrogState::Flying:
            return "Jump_Fly";
        case FrogState::Dead:
            return "Frog_Dive";
        case FrogState::Landed:
            break;
    }
    return "Frog_Idle";
}

void follow(eng::Animator* a, FrogState now, FrogState& shown) {
    if (a == nullptr || now == shown)
        return;
    shown = now;
    a->play(poseOf(now), 0, 0.0f);
}
}  // namespace

GhostRun::GhostRun() {
    registerCall("PlayReplay", [this] { PlayReplay(); });
    registerCall("EndReplay", [this] { EndReplay(); });
}

void GhostRun::start() {
    collectCrocs();
    if (ghost != nullptr)
        ghost->setActive(false);
    hideReplay();
}

// The replay's own frog, crocodiles, caption and camera are out of the picture.
void GhostRun::hideReplay() {
    if (replayFrog != nullptr)
        replayFrog->setActive(false);
    for (eng::MeshRenderer* r : replayCrocs) {
        if (r != nullptr)
            r->gameObject()->setActive(false);
    }
    if (replayCaption != nullptr)
        replayCaption->setActive(false);
    if (replayCamera != nullptr)
        replayCamera->gameObject()->setActive(false);
}

void GhostRun::collectCrocs() {
    crocRenderers_.clear();
    std::vector<eng::MeshRenderer*> all;
    for (eng::GameObject* root : scene().roots()) root->getComponentsInChildren(all, true);
    for (eng::MeshRenderer* r : all) {
        const bool isCroc =
            std::find(crocModels.begin(), crocModels.end(), r->model) != crocModels.end();
        const bool isPuppet =
            std::find(replayCrocs.begin(), replayCrocs.end(), r) != replayCrocs.end();
        if (isCroc && !isPuppet)
            crocRenderers_.push_back(r);
    }
    crocWasVisible_.assign(crocRenderers_.size(), true);
    // The frogs and what they wear, as the replay hides and gives them back.
    const auto frogModel = [this](const eng::MeshRenderer* r) {
        return r != nullptr &&
               std::find(frogModels.begin(), frogModels.end(), r->model) != frogModels.end();
    };
    frogRenderers_.clear();
    for (eng::MeshRenderer* r : all) {
        if (r == ghostRenderer || r == replayFrogRenderer)
            continue;
        if (frogModel(r) || frogModel(r->follow))
            frogRenderers_.push_back(r);
    }
    frogWasVisible_.assign(frogRenderers_.size(), true);
}

bool GhostRun::ghostSwitchedOff() const {
    return saveLoad != nullptr && kGhostOffPref < saveLoad->savedUserPrefs.size() &&
           saveLoad->savedUserPrefs[kGhostOffPref];
}

const GhostRun::ReplayFrame& GhostRun::replayFrame(std::size_t i) const {
    const std::size_t oldest = (ringHead_ + kReplayFrames - ringCount_) % kReplayFrames;
    return ring_[(oldest + i) % kReplayFrames];
}

void GhostRun::update() {
    MainControl& mc = *mainControl;
    if (replaying) {
        stepReplay();
        return;
    }
    const bool moving = prMan->moveEnviro;
    const bool dead = mc.died;
    // A run begins when the river moves with no run under way: after the countdown, and after a
    // restart. A revive sets the river moving again within the same run.
    if (moving && !recording && !dead)
        beginRun();
    if (!recording) {
        if (ghost != nullptr && ghost->activeSelf())
            ghost->setActive(false);
        ghostShown = false;
        return;
    }
    if (dead && !wasDead_) {
        deathTime_ = static_cast<float>(engine().time.time);
        deathKept = false;
        promptSeen_ = false;
    }
    wasDead_ = dead;
    // The run's clock is the river's: it stops with the river at a death and goes on after a
    // revive, so the ghost of a run with a revive waits with it.
    if (moving && !dead)
        runTime += engine().time.deltaTime;
    record();
    const bool promptShowing = deathPrompt != nullptr && deathPrompt->alpha > 0.0f;
    if (dead && promptShowing && !promptSeen_) {
        // The prompt is up: the run's score is settled unless the frog is revived, and the ring
        // keeps the death as it was until then.
        promptSeen_ = true;
        deathKept = ringCount_ > 0;
        keepBest();
    }
    if (!dead || !promptSeen_)
        recordReplayFrame();
    // The prompt offers the replay only when there is a death to show.
    if (replayButton != nullptr && replayButton->interactable != deathKept)
        replayButton->interactable = deathKept;
    showGhost();
}

void GhostRun::onApplicationQuit() {
    if (recording && !promptSeen_ && !mainControl->died) {
        // A run the closing game ends counts for the best score (and the day's best) as one
        // that ends by a death: the ghost and the best it stands for are stored together.
        prMan->RaiseBestToShownScore();
        keepBest();
    }
}

void GhostRun::beginRun() {
    MainControl& mc = *mainControl;
    recording = true;
    runTime = 0.0f;
    nextSample_ = 0.0f;
    wasDead_ = false;
    promptSeen_ = false;
    deathKept = false;
    ringCount_ = 0;
    ringHead_ = 0;
    nextFrameTime_ = 0.0;
    path_.clear();
    path_.seed = mc.riverSeed;
    path_.frog =
        static_cast<std::uint8_t>(saveLoad != nullptr ? std::clamp(saveLoad->frogNum, 0, 3) : 0);
    best_.clear();
    hasBest = false;
    bestScore = -1;
    ghostState_ = FrogState::Landed;
    std::int64_t stored = 0;
    if (saveLoad != nullptr && saveLoad->LoadRunBest(mc.riverSeed, bytes_, stored)) {
        std::string why;
        if (best_.decode(bytes_, why) && best_.seed == mc.riverSeed) {
            hasBest = true;
            bestScore = best_.score;
            lastReplayedSeed = mc.riverSeed;
        } else {
            if (why.empty())
                why = "it belongs to another river";
            best_.clear();
            ++ghostsIgnored;
            // The run goes on without a ghost; the stored one is replaced by the next best.
            LOG_ERROR("ghost of river %lld ignored: %s", static_cast<long long>(mc.riverSeed),
                      why.c_str());
            bestScore = -1;  // any run of this river replaces what cannot be read
        }
    }
}

void GhostRun::EndRun() {
    if (!recording)
        return;
    if (!promptSeen_) {
        // The run's score as its label shows it raises the best and the day's best, as a death
        // does, so the ghost stored with it never stands for a best the store does not hold.
        prMan->RaiseBestToShownScore();
        keepBest();
    }
    recording = false;
    if (ghost != nullptr)
        ghost->setActive(false);
    ghostShown = false;
}

void GhostRun::record() {
    MainControl& mc = *mainControl;
    const FrogState state = frogStateOf(mc);
    // The path is sampled on the run's clock; a death adds its one sample as the clock stops.
    if (state == FrogState::Dead) {
        if (!path_.empty() && path_[path_.size() - 1].state != FrogState::Dead)
            path_.add(mc.anim->gameObject()->position(), state);
        return;
    }
    while (runTime >= nextSample_) {
        path_.add(mc.anim->gameObject()->position(), state);
        nextSample_ += 1.0f / static_cast<float>(RunRecording::kRate);
        if (path_.cut())
            break;
    }
}

void GhostRun::recordReplayFrame() {
    MainControl& mc = *mainControl;
    const double now = engine().time.time;
    if (now < nextFrameTime_)
        return;
    nextFrameTime_ = now + 1.0 / kReplayRate;
    ReplayFrame& f = ring_[ringHead_];
    ringHead_ = (ringHead_ + 1) % kReplayFrames;
    ringCount_ = std::min(ringCount_ + 1, kReplayFrames);
    const eng::GameObject& frog = *mc.anim->gameObject();
    f.time = static_cast<float>(now);
    f.frogPosition = frog.position();
    f.frogRotation = frog.rotation();
    f.frogState = frogStateOf(mc);
    const auto* fr = frog.getComponent<eng::MeshRenderer>();
    f.frogShown = fr == nullptr || fr->visible;
    f.cameraPosition = mc.mainCam->position();
    f.cameraRotation = mc.mainCam->rotation();
    // The nearest crocodiles the player could see, in order of distance.
    std::size_t n = 0;
    for (const eng::MeshRenderer* r : crocRenderers_) {
        const eng::GameObject* o = r->gameObject();
        if (!r->visible || !o->activeInHierarchy())
            continue;
        const float d = glm::length(o->position() - f.frogPosition);
        if (d > kReplayReach)
            continue;
        std::size_t at = n;
        while (at > 0 && nearest_[at - 1].distance > d) {
            if (at < kReplayCrocs)
                nearest_[at] = nearest_[at - 1];
            --at;
        }
        if (at < kReplayCrocs) {
            nearest_[at] = {d, r};
            n = std::min(n + 1, kReplayCrocs);
        }
    }
    f.crocCount = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const eng::MeshRenderer* r = nearest_[i].renderer;
        f.crocs[i] = {r->model, r->skin, r->gameObject()->position(), r->gameObject()->rotation()};
    }
}

void GhostRun::showGhost() {
    if (ghost == nullptr)
        return;
    RunSample s;
    // The ghost races a frog that is alive: while the frog is dead it waits out of sight.
    bool show = hasBest && !mainControl->died && !ghostSwitchedOff() && best_.at(runTime, s) &&
                s.state != FrogState::Dead && runTime <= best_.duration();
    // Where the ghost and the frog share a spot (the start, a pad both sat on) the frog shows
    // alone: two frogs in one place read as neither.
    if (show) {
        const eng::Vec3 frog = mainControl->anim->gameObject()->position();
        ghostGap = glm::length(s.position - frog);
        show = ghostGap >= kGhostApart;
    }
    if (show != ghost->activeSelf())
        ghost->setActive(show);
    ghostShown = show;
    if (!show)
        return;
    if (ghostRenderer != nullptr && best_.frog < frogModels.size())
        ghostRenderer->model = frogModels[best_.frog];
    ghost->setPosition(s.position);
    follow(ghostAnim, s.state, ghostState_);
}

bool GhostRun::keepBest() {
    MainControl& mc = *mainControl;
    // The run's score as the prompt shows it: underwater the label runs ahead of scoreVal.
    std::int64_t score = mc.scoreVal;
    if (mc.lilyScore != nullptr) {
        if (std::optional<std::int32_t> shown = readLabelInt(*mc.lilyScore))
            score = std::max<std::int64_t>(score, *shown);
    }
    if (saveLoad == nullptr || score <= bestScore || path_.empty())
        return false;
    path_.score = score;
    path_.encode(bytes_);
    // Kept under the river the run began on, whatever the seed says by now.
    if (!saveLoad->SaveRunBest(path_.seed, score, mc.dailyRiver, bytes_, lastReplayedSeed))
        return false;
    bestScore = score;
    ++bestsSaved;
    return true;
}

// ---------------------------------------------------------------- the replay

void GhostRun::PlayReplay() {
    MainControl& mc = *mainControl;
    if (replaying || !deathKept || ringCount_ == 0 || !mc.died)
        return;
    const ReplayFrame& last = replayFrame(ringCount_ - 1);
    const double from = std::max<double>(replayFrame(0).time, deathTime_ - kReplayBefore);
    replayStart_ = from;
    replayLength = static_cast<float>(last.time - from);
    replayTime = 0.0f;
    replaying = true;
    ++replaysPlayed;
    // The prompt steps aside, untouched: its buttons cannot be pressed while the replay plays,
    // and it comes back as it was.
    if (deathPrompt != nullptr) {
        promptAlpha_ = deathPrompt->alpha;
        promptInteractable_ = deathPrompt->interactable;
        promptBlocks_ = deathPrompt->blocksRaycasts;
        deathPrompt->alpha = 0.0f;
        deathPrompt->interactable = false;
        deathPrompt->blocksRaycasts = false;
    }
    if (promptLook != nullptr) {
        promptLookEnabled_ = promptLook->enabled();
        promptLook->setEnabled(false);
    }
    // The replay's camera sees as the game's does; the game's is off until the replay ends.
    gameCamera_ = mc.mainCam->getComponent<eng::Camera>();
    if (replayCamera != nullptr && gameCamera_ != nullptr) {
        replayCamera->fieldOfView = gameCamera_->fieldOfView;
        replayCamera->nearClip = gameCamera_->nearClip;
        replayCamera->farClip = gameCamera_->farClip;
        replayCamera->clearColor = gameCamera_->clearColor;
        const auto* gameData = mc.mainCam->getComponent<eng::CameraData>();
        if (auto* data = replayCamera->gameObject()->getComponent<eng::CameraData>();
            data != nullptr && gameData != nullptr)
            data->renderPostProcessing = gameData->renderPostProcessing;
        replayCamera->gameObject()->setActive(true);
        gameCamera_->enabled = false;
    }
    // The world's own frog and crocodiles give the picture to the replay's.
    for (std::size_t i = 0; i < crocRenderers_.size(); ++i) {
        crocWasVisible_[i] = crocRenderers_[i]->visible;
        crocRenderers_[i]->visible = false;
    }
    for (std::size_t i = 0; i < frogRenderers_.size(); ++i) {
        frogWasVisible_[i] = frogRenderers_[i]->visible;
        frogRenderers_[i]->visible = false;
    }
    if (ghost != nullptr)
        ghost->setActive(false);
    if (replayFrog != nullptr) {
        replayFrog->setActive(true);
        if (replayFrogRenderer != nullptr && saveLoad != nullptr &&
            static_cast<std::size_t>(saveLoad->frogNum) < frogModels.size())
            replayFrogRenderer->model = frogModels[static_cast<std::size_t>(saveLoad->frogNum)];
    }
    if (replayCaption != nullptr)
        replayCaption->setActive(true);
    replayState_ = FrogState::Dead;  // so the first frame sets the pose
    poseReplay(0.0f);
}

void GhostRun::stepReplay() {
    MainControl& mc = *mainControl;
    // A prompt that was left some other way (the pause menu's way home) ends the replay at once.
    if (!mc.died) {
        EndReplay();
        return;
    }
    // Real time at half speed: the time scale is the game's (a bite slows it) and stays as it
    // is, so nothing the prompt counts in scaled time changes.
    // The pause screen (time scale 0) holds the replay where it is.
    if (engine().time.timeScale > 0.0f)
        replayTime += engine().time.unscaledDeltaTime * kReplaySpeed;
    if (replayTime >= replayLength) {
        EndReplay();
        return;
    }
    poseReplay(replayTime);
}

void GhostRun::poseReplay(float t) {
    const double at = replayStart_ + t;
    // The two frames around the moment.
    std::size_t i = 0;
    while (i + 1 < ringCount_ && replayFrame(i + 1).time <= at) ++i;
    const ReplayFrame& a = replayFrame(i);
    const ReplayFrame& b = replayFrame(std::min(i + 1, ringCount_ - 1));
    const float span = b.time - a.time;
    const float k =
        span > 0.0f ? std::clamp(static_cast<float>(at - a.time) / span, 0.0f, 1.0f) : 0.0f;
    const eng::Vec3 frogPos = glm::mix(a.frogPosition, b.frogPosition, k);
    if (replayFrog != nullptr) {
        replayFrog->setPosition(frogPos);
        replayFrog->setRotation(glm::slerp(a.frogRotation, b.frogRotation, k));
        if (replayFrogRenderer != nullptr)
            replayFrogRenderer->visible = a.frogShown;
        follow(replayFrogAnim, a.frogState, replayState_);
    }
    for (std::size_t c = 0; c < replayCrocs.size(); ++c) {
        eng::MeshRenderer* r = replayCrocs[c];
        if (r == nullptr)
            continue;
        const bool shown = c < a.crocCount;
        if (shown != r->gameObject()->activeSelf())
            r->gameObject()->setActive(shown);
        if (!shown)
            continue;
        const CrocPose& p = a.crocs[c];
        r->model = p.model;
        r->skin = p.skin;
        // The same crocodile in the next frame moves smoothly towards it.
        eng::Vec3 pos = p.position;
        eng::Quat rot = p.rotation;
        for (std::size_t j = 0; j < b.crocCount; ++j) {
            if (b.crocs[j].model == p.model && glm::length(b.crocs[j].position - pos) < 1.0f) {
                pos = glm::mix(pos, b.crocs[j].position, k);
                rot = glm::slerp(rot, b.crocs[j].rotation, k);
                break;
            }
        }
        r->gameObject()->setPosition(pos);
        r->gameObject()->setRotation(rot);
    }
    const float side = frogPos.x > 0.0f ? -kSideX : kSideX;
    const eng::Vec3 eye{side, frogPos.y + kSideHeight, frogPos.z - kSideBehind};
    if (replayCamera != nullptr) {
        eng::GameObject& cam = *replayCamera->gameObject();
        cam.setPosition(eye);
        cam.setRotation(eng::lookRotation(frogPos + kSideLookAhead - eye));
    }
}

void GhostRun::EndReplay() {
    cancelInvoke("EndReplay");
    if (!replaying)
        return;
    replaying = false;
    if (gameCamera_ != nullptr)
        gameCamera_->enabled = true;
    for (std::size_t i = 0; i < crocRenderers_.size(); ++i)
        crocRenderers_[i]->visible = crocWasVisible_[i];
    for (std::size_t i = 0; i < frogRenderers_.size(); ++i)
        frogRenderers_[i]->visible = frogWasVisible_[i];
    hideReplay();
    if (deathPrompt != nullptr) {
        deathPrompt->alpha = promptAlpha_;
        deathPrompt->interactable = promptInteractable_;
        deathPrompt->blocksRaycasts = promptBlocks_;
    }
    if (promptLook != nullptr)
        promptLook->setEnabled(promptLookEnabled_);
}

void GhostRun::describe(eng::FieldTable& t) {
    t.addRef("mainControl", mainControl);
    t.addRef("prMan", prMan);
    t.addRef("saveLoad", saveLoad);
    t.addRef("ghost", ghost);
    t.addRef("ghostRenderer", ghostRenderer);
    t.addRef("ghostAnim", ghostAnim);
    t.add("frogModels", frogModels);
    t.add("crocModels", crocModels);
    t.addRef("deathPrompt", deathPrompt);
    t.addRef("promptLook", promptLook);
    t.addRef("replayButton", replayButton);
    t.addRef("replayFrog", replayFrog);
    t.addRef("replayFrogRenderer", replayFrogRenderer);
    t.addRef("replayFrogAnim", replayFrogAnim);
    t.addRefs("replayCrocs", replayCrocs);
    t.addRef("replayCaption", replayCaption);
    t.addRef("replayCamera", replayCamera);
    t.add("recording", recording);
    t.add("runTime", runTime);
    t.add("hasBest", hasBest);
    t.add("bestScore", bestScore);
    t.add("ghostShown", ghostShown);
    t.add("ghostGap", ghostGap);
    t.add("bestsSaved", bestsSaved);
    t.add("ghostsIgnored", ghostsIgnored);
    t.add("lastReplayedSeed", lastReplayedSeed);
    t.add("replaying", replaying);
    t.add("replayTime", replayTime);
    t.add("replayLength", replayLength);
    t.add("replaysPlayed", replaysPlayed);
    t.add("deathKept", deathKept);
    // The path recorded so far and the stored best's, for the driver and the tests.
    t.add("samples", [this](std::size_t) { return eng::FieldTable::number(path_.size()); }, {});
    t.add("pathCut", [this](std::size_t) { return eng::FieldTable::boolean(path_.cut()); }, {});
    t.add("bestSamples", [this](std::size_t) { return eng::FieldTable::number(best_.size()); }, {});
    t.add("replayFrames", [this](std::size_t) { return eng::FieldTable::number(ringCount_); }, {});
}

}  // namespace lily
