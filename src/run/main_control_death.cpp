// Death, revive and resume: a fall into the water or a pad crocodile's bite stops the river,
// lets the frog finish its jump, plays the crocodile and asks for the death prompt.
#include "run/main_control.h"

#include "platform/engine.h"
#include "platform/timeline.h"
#include "run/function_calls.h"
#include "shared/audio_slots.h"
#include "shared/renderers.h"
#include "world/croc_surface.h"
#include "world/croc_underwater.h"
#include "world/id_0.h"
#include "world/player_death.h"
#include "world/procedural_manager.h"

namespace lily {

namespace {
constexpr float kDeathMoveDelay = 0.085f;  // the frog still completes its jump
constexpr double kBiteTime = 0.45;         // timeline time from which a pad crocodile bites
constexpr float kExtraResumeDelay = 0.1f;
constexpr float kBiteDiveStart = 0.18f;  // normalized start of "Frog_Dive" when bitten
constexpr float kFallJumpStart = 0.01f;  // normalized start of "Frog_Big_Jump" when falling
constexpr float kPromptDelay = 0.5f;
constexpr float kBiteTimeScale = 0.5f;    // the slow motion after a bite...
constexpr float kBiteSlowSeconds = 2.5f;  // ...for this many scaled seconds (5 s of real time)

// A crocodile timeline is resumed where it was; one that was stopped plays on from its time.
void resumeTimeline(eng::Timeline& t) {
    if (t.state() == eng::Timeline::State::Paused) {
        t.resume();
    } else if (!t.isPlaying()) {
        t.play();
    }
}

// The crocodile of a pad goes on with its timeline after the frog got away or was bitten.
void resumePadCroc(MainControl& mc) {
    if (mc.setCroc == nullptr)
        return;
    if (mc.setCroc->pD != nullptr)
        resumeTimeline(*mc.setCroc->pD);
    if (mc.setCroc->crcAnim != nullptr)
        mc.setCroc->crcAnim->applyRootMotion = false;
    mc.setCroc = nullptr;
}

eng::Timeline* firstActiveTimeline(eng::GameObject& root) {
    std::vector<eng::Timeline*> found;
    root.getComponentsInChildren(found, false);
    return found.empty() ? nullptr : found.front();
}
}  // namespace

void MainControl::Died(bool diedByJumping) {
    died = true;
    prMan->moveEnviro = false;
    prMan->lilyFloatZone->enabled = false;
    SetHighScore();
    controlHolder->setActive(false);
    cancelInvoke("MoveDelay");
    invoke("MoveDelay", kDeathMoveDelay);
    if (diedByJumping) {
        if (setCroc != nullptr) {
            if (setCroc->pD != nullptr) {
                setCroc->pD->setTime(kBiteTime);
                resumeTimeline(*setCroc->pD);
            }
            invoke("ExtraResume", kExtraResumeDelay);
            if (setCroc->crcAnim != nullptr)
                setCroc->crcAnim->applyRootMotion = false;
        }
        anim->play(frogDive, 0, kBiteDiveStart);
    } else {
        // A crocodile rises where the frog lands in the water and snaps towards it.
        crocHolder->setPosition(movePt->position());
        eng::Vec3 d = player->position() - crocHolder->position();
        if (d.x != 0.0f || d.z != 0.0f)
            crocHolder->setRotation(eng::lookRotation({d.x, 0.0f, d.z}));
        if (eng::Timeline* t = firstActiveTimeline(*crocHolder)) {
            t->setTime(0.0);
            t->play();
        }
        anim->play(frogBigJump, 0, kFallJumpStart);
    }
    fnCalls->SoundThemeSwitch(kThemeDeath);
    invoke("PromptUsr", kPromptDelay);
    if (currentLilyID != nullptr) {
        currentLilyID->hasCroc = false;
        currentLilyID = nullptr;
    }
}

void MainControl::PromptUsr() {
    prMan->PromptUser();
    cancelInvoke("PromptUsr");
}

void MainControl::ExtraResume() {
    resumePadCroc(*this);
    engine().time.timeScale = kBiteTimeScale;
    invoke("ResetTimeScale", kBiteSlowSeconds);
    cancelInvoke("ExtraResume");
}

void MainControl::ResetTimeScale() {
    engine().time.timeScale = 1.0f;
    cancelInvoke("ResetTimeScale");
}

void MainControl::NormalResume() {
    resumePadCroc(*this);
    if (currentLilyID != nullptr) {
        currentLilyID->hasCroc = false;
        currentLilyID = nullptr;
    }
    cancelInvoke("NormalResume");
}

void MainControl::FrogEaten(eng::GameObject* particleDeath) {
    if (particleDeath != nullptr)
        particleDeath->setActive(true);
    setRenderersVisible(*anim->gameObject(), false);
    bCol->enabled = false;
    isMoving = false;
    cancelInvoke("FrogEaten");
}

void MainControl::ResetVars() {
    isMoving = false;
    isUnderwater = false;
    isSetUnderwater = false;
    setUnderwater = false;
    hasSurfaced = false;
    underwaterSet = false;
}

void MainControl::EnablePlayer() {
    for (CrocUnderwater* c : prMan->crcUndwtr) c->cancelInvoke("DisablePlayer");
    player->setActive(true);
    setRenderersVisible(*player, true);
    if (pScr->frogTongueSMR != nullptr)
        setRenderersVisible(*pScr->frogTongueSMR, true);
}

}  // namespace lily
