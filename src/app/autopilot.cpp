#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "content/store_content.h"
#include "persist/save_and_load.h"
#include "platform/ui.h"
#include "run/function_calls.h"
#include "run/ghost_run.h"
#include "run/main_control.h"
#include "shared/control_bindings.h"
#include "shared/frogs.h"
#include "shared/label_number.h"
#include "startup/variable_manager.h"
#include "world/croc_underwater.h"
#include "world/id_0.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"

namespace lily::app {

namespace {
// Finger home positions, as fractions of the screen: the left thumb low on the left half, the
// right thumb in the middle of the right half.
constexpr float kLeftX = 0.25f, kLeftY = 0.3f, kRightX = 0.75f, kRightY = 0.5f;
constexpr float kForwardDrag = 0.12f;   // of the screen height: a steady push forward
constexpr float kSideDragMax = 0.08f;   // of the screen width, towards the bubble wall
constexpr float kDepthDragMax = 0.06f;  // of the screen height, towards the swimming depth
constexpr float kSwimDepth = -1.2f;     // world y the autopilot swims at
constexpr int kLeftFinger = 0, kRightFinger = 1;

// The main menu: the object whose animator the save hub slides on the way home.
eng::GameObject* mainMenu(const MainControl& mc) {
    const SaveAndLoad* sl = mc.saveLoad;
    return sl != nullptr && sl->animA != nullptr ? sl->animA->gameObject() : nullptr;
}

MainControl* controller(eng::Engine& e) {
    return e.scene() != nullptr ? e.scene()->findObjectOfType<MainControl>(true) : nullptr;
}

eng::Button* buttonAt(eng::Engine& e, const char* path) {
    eng::GameObject* o = e.scene()->find(path);
    return o != nullptr ? o->getComponent<eng::Button>() : nullptr;
}

int labelNumber(const eng::Text* t) {
    return t != nullptr ? readLabelInt(*t).value_or(0) : 0;
}

eng::Button* laneButton(eng::Engine& e, int lane) {
    return lily::laneButton(*e.scene(), lane);
}

// The levels. The expert's timing is kReactionMin..kReactionMax and it makes no mistakes; its
// row's timing and prompt chances are not read.
constexpr SkillLevel kLevels[] = {
    {"expert", 0.24f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {"casual", 0.30f, 0.30f, 0.01f, 0.12f, 0.10f, 0.08f, 0.25f, 0.70f, 0.20f, 0.25f, 0.50f},
    {"novice", 0.50f, 0.50f, 0.015f, 0.25f, 0.30f, 0.30f, 0.40f, 0.60f, 0.30f, 0.25f, 0.60f},
};
}  // namespace

std::optional<PlayerSkill> Autopilot::parseSkill(std::string_view name) {
    for (PlayerSkill s : {PlayerSkill::Expert, PlayerSkill::Casual, PlayerSkill::Novice}) {
        if (name == level(s).name)
            return s;
    }
    return std::nullopt;
}

const SkillLevel& Autopilot::level(PlayerSkill skill) {
    return kLevels[static_cast<int>(skill)];
}

Autopilot::Autopilot(eng::Engine& engine, std::uint64_t seed, PlayerSkill skill)
    : engine_(engine),
      random_(seed ^ 0xA11CE),
      skill_(skill),
      level_(level(skill)),
      choices_(seed ^ 0x5EED5C1Ell),
      seed_(seed) {}

float Autopilot::reaction() {
    if (skill_ == PlayerSkill::Expert)
        return random_.range(kReactionMin, kReactionMax);
    // A log-normal draw: a normal one by Box and Muller from two uniform draws.
    const float u1 = std::max(random_.range(0.0f, 1.0f), 1e-6f);
    const float u2 = random_.range(0.0f, 1.0f);
    const float normal = std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831853f * u2);
    return std::clamp(level_.reactionMedian * std::exp(level_.reactionSpread * normal),
                      kReactionFloor, kReactionCeiling);
}

bool Autopilot::chance(float p) {
    // No draw for a mistake a level never makes: the expert's draws stay as they were.
    return p > 0.0f && choices_.range(0.0f, 1.0f) < p;
}

void Autopilot::beforeFrame() {
    MainControl* mc = controller(engine_);
    if (mc == nullptr)
        return;
    watch(*mc);
    runScore_ = std::max(runScore_, mc->scoreVal);
    // What the runs earn: rises of the totals, away from home (where the store and the frog
    // screen change them).
    const int fliesNow = labelNumber(mc->saveLoad->mainFliesUI);
    const int gemsNow = labelNumber(mc->saveLoad->totalGemsText);
    if (!homeGoing_ && lastFlies_ >= 0 && fliesNow > lastFlies_)
        totals_.fliesEarned += fliesNow - lastFlies_;
    if (!homeGoing_ && lastGems_ >= 0 && gemsNow > lastGems_)
        totals_.gemsEarned += gemsNow - lastGems_;
    lastFlies_ = fliesNow;
    lastGems_ = gemsNow;
    const eng::RewardedVideo& video = engine_.services.rewardedVideo;
    if (videoPending_ && video.state() == eng::RewardedVideo::State::Idle) {
        videoPending_ = false;
        if (video.completions > videoCompletionsBefore_) {
            ++runRevives_;
            ++totals_.revives;
            ++totals_.videoRevives;
        }
    }
    // An underwater crocodile's bite opens the prompt without marking the frog dead.
    // While the death replay plays, the prompt is hidden but still there.
    auto* promptGroup = mc->prMan->uiAnim->gameObject()->getComponent<eng::CanvasGroup>();
    const GhostRun* ghost = engine_.scene()->findObjectOfType<GhostRun>(true);
    const bool promptShows = (promptGroup != nullptr && promptGroup->alpha > 0.0f) ||
                             (ghost != nullptr && ghost->replaying);
    if (closeCards(*mc))
        return;
    referee(*mc, promptShows);
    const bool dead = mc->died || mc->restarted || promptShows;
    if (dead && !deathSeen_)
        onDeath(*mc);

    // A tutorial popup: read it for a moment, then continue, as a player would. One may open
    // over the death prompt too, which it covers until it is continued.
    if (mc->buttonPopup != nullptr && mc->buttonPopup->activeInHierarchy()) {
        if (popupSeenAt_ < 0.0)
            popupSeenAt_ = engine_.time.unscaledTime;
        if (engine_.time.unscaledTime - popupSeenAt_ >= kPopupReadSeconds) {
            std::vector<eng::Button*> buttons;
            mc->buttonPopup->getComponentsInChildren(buttons);
            for (eng::Button* b : buttons) {
                if (b->gameObject()->name() == "Continue" && pressable(*b))
                    engine_.queuePointerClick(*b);
            }
            popupSeenAt_ = -1.0;
        }
        return;
    }
    if (dead) {
        answerPrompt(*mc);
        return;
    }
    deathSeen_ = false;
    const double now = engine_.time.time;
    if (startZ_ < -1e8f && mc->prMan->moveEnviro)
        startZ_ = mc->prMan->mainCam->position().z;

    popupSeenAt_ = -1.0;
    // Back in the menu: a look at the store, shopping, play again, then wait for the countdown.
    if (homeGoing_ && visitStore(*mc))
        return;
    if (homeGoing_ && shopAtHome())
        return;
    if (homeGoing_ && !pressMenuPlay(*mc))
        return;

    // In the air the fingers fly the frog; the lanes wait for the landing.
    if (mc->setJetpack) {
        if (!wasFlying_)
            ++flights_;
        wasFlying_ = true;
        pressAt_ = -1.0;
        steerFlight(*mc);
        return;
    }
    if (wasFlying_)
        liftFingers();
    wasFlying_ = false;
    if (useSkill(*mc))
        return;

    if (mc->setUnderwater) {
        if (!wasUnderwater_) {
            ++dives_;
            driftSwim_ = chance(level_.swimDrift);
            if (driftSwim_)
                ++totals_.drifts;
            lostWallFrom_ = lostWallUntil_ = -1.0;
            if (chance(level_.missedWall)) {
                ++totals_.lostWalls;
                lostWallFrom_ = now + choices_.range(kLostWallAfterMin, kLostWallAfterMax);
                lostWallUntil_ = lostWallFrom_ + choices_.range(kLostWallForMin, kLostWallForMax);
            }
        }
        wasUnderwater_ = true;
        pressAt_ = -1.0;
        steerUnderwater();
        return;
    }
    if (wasUnderwater_)
        liftFingers();
    wasUnderwater_ = false;

    if (pressTwice_ && secondPressAt_ >= 0.0 && now >= secondPressAt_) {
        // A late second press finds the buttons gone once the hop is under way: nothing to press.
        if (eng::Button* b = laneButton(engine_, pressLane_); b != nullptr && pressable(*b))
            engine_.queuePointerClick(*b);
        pressTwice_ = false;
        secondPressAt_ = -1.0;
        return;
    }
    if (pressAt_ >= 0.0) {
        if (now < pressAt_)
            return;
        // The lane is chosen when the finger comes down, from what the player sees then.
        if (!chooseLane(*mc))
            return;
        if (eng::Button* b = laneButton(engine_, pressLane_))
            engine_.queuePointerClick(*b);
        ++hops_;
        if (pressTwice_) {
            ++doubleTaps_;
            secondPressAt_ = now + kDoubleTapGap;
            if (chance(level_.lateDoubleTap)) {
                ++totals_.lateTaps;
                secondPressAt_ = now + choices_.range(kLateTapMin, kLateTapMax);
            }
        }
        pressAt_ = -1.0;
        return;
    }
    planPress();
}

void Autopilot::planPress() {
    MainControl& mc = *controller(engine_);
    // A player waits for the frog to land and for the buttons to come back.
    if (mc.isMoving || mc.tapCount > 0 || !mc.controlHolder->activeInHierarchy())
        return;
    eng::Button* any = laneButton(engine_, 0);
    if (any == nullptr || !pressable(*any))
        return;
    pressAt_ = engine_.time.time + reaction();
}

bool Autopilot::chooseLane(MainControl& mc) {
    int lane = -1;
    if (mc.hasRing >= 0 && mc.hasRing <= 2 && mc.scoreVal >= kWhirlpoolScore &&
        random_.range(0.0f, 1.0f) < kWhirlpoolChance) {
        lane = mc.hasRing;
    } else if (mc.posVal >= 0 && mc.posVal <= 2) {
        lane = mc.posVal;
    }
    if (lane < 0)
        return false;  // the probes have not reported the next row yet: keep looking
    // A pad still rising from under the water is not there yet to a player's eye: wait for it.
    // (A frog that lands on a sunk pad rides up with it and stands clear of it.)
    if (lane != mc.hasRing && mc.currentLily != nullptr && mc.currentLily->localPosition().y < 0.0f)
        return false;
    // A misread: the eye took another lane for the pad's (or the row beyond for this one).
    if (chance(level_.laneMisread)) {
        ++totals_.misreads;
        lane = (lane + choices_.range(1, 3)) % 3;
    }
    pressLane_ = lane;
    // Off a pad where a crocodile waits, the high jump escapes it.
    pressTwice_ = mc.currentLilyID != nullptr && mc.currentLilyID->hasCroc && lane != mc.hasRing;
    return true;
}

void Autopilot::steerUnderwater() {
    MainControl& mc = *controller(engine_);
    const float w = static_cast<float>(engine_.services.screenWidth);
    const float h = static_cast<float>(engine_.services.screenHeight);
    eng::Vec3 frog = mc.player->position();
    // The bubble wall lost from view: the fingers come off the screen for a while.
    const double now = engine_.time.time;
    if (lostWallFrom_ >= 0.0 && now >= lostWallFrom_ && now < lostWallUntil_) {
        liftFingers();
        return;
    }
    // A drifting swim heads into the nearest crocodile's way, at its depth.
    if (eng::Vec3 croc; driftSwim_ && nearestCroc(mc, croc)) {
        float side = std::clamp((croc.x - frog.x) * 0.5f, -1.0f, 1.0f) * kSideDragMax;
        float depth = std::clamp((croc.y - frog.y) * 0.5f, -1.0f, 1.0f) * kDepthDragMax;
        dragFingers(side, depth, w, h);
        return;
    }
    // Head for the nearest bubble wall ahead; without one, keep to the middle of the river.
    float wallX = 0.0f;
    float best = 1e9f;
    for (Procedural_block* b : mc.prMan->generateItems) {
        eng::BoxCollider* col = b->bubbleWallTrigger;
        if (col == nullptr || !col->participates())
            continue;
        eng::Vec3 p = col->gameObject()->position();
        float ahead = p.z - frog.z;
        if (ahead > -0.5f && ahead < best) {
            best = ahead;
            wallX = p.x;
        }
    }
    float side = std::clamp((wallX - frog.x) * 0.5f, -1.0f, 1.0f) * kSideDragMax;
    float depth = std::clamp((kSwimDepth - frog.y) * 0.5f, -1.0f, 1.0f) * kDepthDragMax;
    dragFingers(side, depth, w, h);
}

bool Autopilot::nearestCroc(MainControl& mc, eng::Vec3& at) const {
    const eng::Vec3 frog = mc.player->position();
    float best = 1e9f;
    for (CrocUnderwater* c : mc.prMan->crcUndwtr) {
        if (c == nullptr || !c->gameObject()->activeInHierarchy())
            continue;
        const eng::Vec3 p = c->gameObject()->position();
        const float d = glm::distance(p, frog);
        if (p.z > frog.z - 1.0f && d < best) {
            best = d;
            at = p;
        }
    }
    return best < 1e8f;
}

bool Autopilot::useSkill(MainControl& mc) {
    eng::GameObject* o = mc.saveLoad->davoSkillButton;
    eng::Button* b = o != nullptr ? o->getComponent<eng::Button>() : nullptr;
    if (b == nullptr || !pressable(*b) || mc.isFlying || !mc.prMan->moveEnviro)
        return false;
    const float behind = mc.player->position().z - mc.prMan->mainCam->position().z;
    const bool cameraClose = behind < kSkillCameraClose;
    bool helps = false;
    if (mc.jetPackActive) {
        // The flight carries the frog well clear of the camera (a hop under way is given up).
        helps = behind < kJetpackCameraClose && !mc.setUnderwater && mc.tapCount == 0 &&
                secondPressAt_ < 0.0;
    } else if (mc.camoflaugeActive) {
        // Hidden from the crocodiles: under water, or leaving a pad where one waits.
        helps = mc.setUnderwater ||
                (mc.currentLilyID != nullptr && mc.currentLilyID->hasCroc && !mc.isMoving);
    } else if (mc.slowmoActive) {
        helps = cameraClose || mc.prMan->speed >= kSkillFastRiver;
    }
    if (!helps)
        return false;
    engine_.queuePointerClick(*b);
    ++skills_;
    if (!mc.jetPackActive)
        return false;
    // The frog is about to lift off: the hop it was about to make is off.
    pressAt_ = -1.0;
    pressTwice_ = false;
    return true;
}

void Autopilot::steerFlight(MainControl& mc) {
    const float w = static_cast<float>(engine_.services.screenWidth);
    const float h = static_cast<float>(engine_.services.screenHeight);
    const eng::Vec3 frog = mc.player->position();
    // Over the lane of the pad the flight will land on, at a middling height.
    float laneX = frog.x;
    if (mc.posVal >= 0 && static_cast<std::size_t>(mc.posVal) < mc.gridSpotsTemp.size())
        laneX = mc.gridSpotsTemp[static_cast<std::size_t>(mc.posVal)]->position().x;
    const float midSky = 0.5f * (mc.skyMin + mc.skyMax);
    const float side = std::clamp((laneX - frog.x) * 0.5f, -1.0f, 1.0f) * kSideDragMax;
    const float lift = std::clamp((midSky - frog.y) * 0.5f, -1.0f, 1.0f) * kDepthDragMax;
    dragFingers(side, lift, w, h);
}

// The two fingers of the swim and the flight: the left one drags forward and sideways by
// `side`, the right one up or down by `vertical` (shares of the screen); each lands first.
void Autopilot::dragFingers(float side, float vertical, float w, float h) {
    const eng::Vec2 left{kLeftX * w, kLeftY * h};
    const eng::Vec2 right{kRightX * w, kRightY * h};
    if (!leftDown_) {
        engine_.input.queueTouch(kLeftFinger, left, eng::TouchPhase::Began);
        leftDown_ = true;
    } else {
        engine_.input.queueTouch(kLeftFinger, left + eng::Vec2(side * w, kForwardDrag * h),
                                 eng::TouchPhase::Moved);
    }
    if (!rightDown_) {
        engine_.input.queueTouch(kRightFinger, right, eng::TouchPhase::Began);
        rightDown_ = true;
    } else {
        engine_.input.queueTouch(kRightFinger, right + eng::Vec2(0.0f, vertical * h),
                                 eng::TouchPhase::Moved);
    }
}

void Autopilot::liftFingers() {
    const float w = static_cast<float>(engine_.services.screenWidth);
    const float h = static_cast<float>(engine_.services.screenHeight);
    if (leftDown_)
        engine_.input.queueTouch(kLeftFinger, {kLeftX * w, kLeftY * h}, eng::TouchPhase::Ended);
    if (rightDown_)
        engine_.input.queueTouch(kRightFinger, {kRightX * w, kRightY * h}, eng::TouchPhase::Ended);
    leftDown_ = rightDown_ = false;
}

void Autopilot::onDeath(MainControl& mc) {
    deathSeen_ = true;
    deathAt_ = engine_.time.unscaledTime;
    ++totals_.deaths;
    ++runDeaths_;
    if (mc.restarted) {
        cause_ = "caught by the camera";
    } else if (mc.setUnderwater) {
        cause_ = "eaten underwater";
    } else if (mc.setCroc != nullptr) {
        cause_ = "bitten on a pad";
    } else {
        cause_ = "fell into the water";
    }
    auto seen = std::find_if(deathCauses_.begin(), deathCauses_.end(),
                             [this](const auto& c) { return c.first == cause_; });
    if (seen == deathCauses_.end()) {
        deathCauses_.emplace_back(cause_, 1);
    } else {
        ++seen->second;
    }
    replayedThisDeath_ = false;
    // The fingers come off the screen and nothing more is pressed until the prompt shows.
    liftFingers();
    wasUnderwater_ = false;
    wasFlying_ = false;
    pressAt_ = -1.0;
    pressTwice_ = false;
    secondPressAt_ = -1.0;
}

void Autopilot::answerPrompt(MainControl& mc) {
    auto* group = mc.prMan->uiAnim->gameObject()->getComponent<eng::CanvasGroup>();
    const double now = engine_.time.unscaledTime;
    if (group == nullptr || group->alpha < 1.0f)
        return;  // not fully in, or on its way out
    // A video is loading or playing over the prompt: it is watched to its end.
    if (engine_.services.rewardedVideo.state() != eng::RewardedVideo::State::Idle) {
        actedAt_ = now;
        return;
    }
    if (now - deathAt_ < kPromptReadSeconds ||
        (actedAt_ >= 0.0 && now - actedAt_ < kPromptReadSeconds))
        return;
    if (skill_ != PlayerSkill::Expert) {
        answerLikeAPerson(mc);
        return;
    }
    const int flies = labelNumber(mc.saveLoad->mainFliesUI);
    const int gems = labelNumber(mc.saveLoad->totalGemsText);
    auto press = [&](const char* path) {
        eng::Button* b = buttonAt(engine_, path);
        if (b == nullptr || !pressable(*b))
            return false;
        engine_.queuePointerClick(*b);
        actedAt_ = now;
        return true;
    };
    // A revive it can afford, cheapest currency first; the free one last, as it cools down.
    if (flies >= mc.flyMultiplier && press("UI/DeathPrompt/ReviveFlies")) {
        countRevive("flies");
        return;
    }
    if (gems >= mc.gemMultiplier && press("UI/DeathPrompt/ReviveGems")) {
        countRevive("gems");
        return;
    }
    if (press("UI/DeathPrompt/ReviveRerir")) {
        countRevive("Rerir");
        return;
    }
    // Nothing it can pay with: a video, once a run.
    if (!runVideoWatched_ && press("UI/DeathPrompt/ReviveVideo")) {
        runVideoWatched_ = true;
        videoPending_ = true;
        videoCompletionsBefore_ = engine_.services.rewardedVideo.completions;
        return;
    }
    const bool home = runNumber_ % kHomeEveryRuns == 0;
    if (press(home ? "UI/DeathPrompt/Home" : "UI/DeathPrompt/Restart")) {
        endRun(home ? "home" : "restart");
        homeGoing_ = home;
        if (home) {
            shopDone_ = false;
            shopEntered_ = false;
            shopPresses_ = 0;
            boughtThisVisit_ = false;
        }
    }
}

void Autopilot::countRevive(const char* kind) {
    ++runRevives_;
    ++totals_.revives;
    const std::string_view k(kind);
    if (k == "flies") {
        ++totals_.reviveFlies;
    } else if (k == "gems") {
        ++totals_.reviveGems;
    } else {
        ++totals_.reviveRerir;
    }
}

// The casual player and the novice on the death prompt: a look at the replay now and then, a
// revive from those on offer when they feel like going on, else a fresh start of one kind or
// another. Each choice is drawn from the autopilot's seed.
void Autopilot::answerLikeAPerson(MainControl& mc) {
    const double now = engine_.time.unscaledTime;
    auto usable = [&](const char* path) {
        eng::Button* b = buttonAt(engine_, path);
        return b != nullptr && pressable(*b) ? b : nullptr;
    };
    auto press = [&](eng::Button* b) {
        engine_.queuePointerClick(*b);
        actedAt_ = now;
    };
    if (!replayedThisDeath_) {
        replayedThisDeath_ = true;
        eng::Button* replay = usable("UI/DeathPrompt/Replay");
        if (replay != nullptr && chance(level_.replayChance)) {
            press(replay);
            ++totals_.replays;
            return;
        }
    }
    const int flies = labelNumber(mc.saveLoad->mainFliesUI);
    const int gems = labelNumber(mc.saveLoad->totalGemsText);
    struct Offer {
        eng::Button* button;
        const char* kind;
    };
    std::vector<Offer> offers;
    if (eng::Button* b = usable("UI/DeathPrompt/ReviveFlies");
        b != nullptr && flies >= mc.flyMultiplier)
        offers.push_back({b, "flies"});
    if (eng::Button* b = usable("UI/DeathPrompt/ReviveGems");
        b != nullptr && gems >= mc.gemMultiplier)
        offers.push_back({b, "gems"});
    if (eng::Button* b = usable("UI/DeathPrompt/ReviveRerir"))
        offers.push_back({b, "Rerir"});
    if (eng::Button* b = usable("UI/DeathPrompt/ReviveVideo"); b != nullptr && !runVideoWatched_)
        offers.push_back({b, "video"});
    if (!offers.empty() && chance(level_.reviveChance)) {
        // Rerir's free revive, when it is there, before anything that costs; else any of them.
        const auto free = std::find_if(offers.begin(), offers.end(), [](const Offer& o) {
            return std::string_view(o.kind) == "Rerir";
        });
        const Offer& o = free != offers.end() ? *free
                                              : offers[static_cast<std::size_t>(choices_.range(
                                                    0, static_cast<int>(offers.size())))];
        press(o.button);
        if (std::string_view(o.kind) == "video") {
            runVideoWatched_ = true;
            videoPending_ = true;
            videoCompletionsBefore_ = engine_.services.rewardedVideo.completions;
        } else {
            countRevive(o.kind);
        }
        return;
    }
    const float r = choices_.range(0.0f, 1.0f);
    const char* then = "restart";
    eng::Button* way = nullptr;
    if (r < level_.homeChance) {
        then = "home";
        way = usable("UI/DeathPrompt/Home");
    } else if (r < level_.homeChance + level_.playAgainChance) {
        then = "play again";
        way = usable("UI/DeathPrompt/RiverCard/PlayAgain");
    }
    if (way == nullptr) {
        then = "restart";
        way = usable("UI/DeathPrompt/Restart");
    }
    if (way == nullptr)
        return;
    press(way);
    endRun(then);
    homeGoing_ = std::string_view(then) == "home";
    if (homeGoing_) {
        shopDone_ = false;
        shopEntered_ = false;
        shopPresses_ = 0;
        boughtThisVisit_ = false;
        storeDone_ = !chance(level_.storeChance);
        storeEntered_ = false;
        storeStep_ = 0;
    }
}

bool Autopilot::pressable(eng::Selectable& control) {
    return control.acceptsPointer() && engine_.pointerReaches(control);
}

bool Autopilot::closeCards(MainControl& mc) {
    const eng::CanvasGroup* welcome = mc.saveLoad->welcomeN_page;
    if (welcome == nullptr || !welcome->gameObject()->activeInHierarchy() ||
        welcome->alpha <= 0.0f) {
        cardSeenAt_ = -1.0;
        return false;
    }
    const double now = engine_.time.unscaledTime;
    if (cardSeenAt_ < 0.0)
        cardSeenAt_ = now;
    if (now - cardSeenAt_ < kPromptReadSeconds)
        return true;
    if (eng::Button* close = buttonAt(engine_, "UI/SavedProgress/WelcomePage/Card/Close");
        close != nullptr && pressable(*close)) {
        engine_.queuePointerClick(*close);
        actedAt_ = now;
        cardSeenAt_ = now;  // read again if it is still up after the press
    }
    return true;
}

bool Autopilot::pressMenuPlay(MainControl& mc) {
    if (mc.prMan->moveEnviro) {
        homeGoing_ = false;
        return true;
    }
    const double now = engine_.time.unscaledTime;
    if (actedAt_ >= 0.0 && now - actedAt_ < kPromptReadSeconds)
        return false;
    if (eng::Button* play = buttonAt(engine_, "UI/Menu/Play");
        play != nullptr && pressable(*play)) {
        engine_.queuePointerClick(*play);
        actedAt_ = now;
    } else if (eng::Button* skip = buttonAt(engine_, "UI/SkipIntro");
               skip != nullptr && pressable(*skip)) {
        engine_.queuePointerClick(*skip);
        actedAt_ = now;
    }
    return false;
}

namespace {
float alphaAt(eng::Engine& e, const char* path) {
    eng::GameObject* o = e.scene()->find(path);
    auto* g = o != nullptr ? o->getComponent<eng::CanvasGroup>() : nullptr;
    return g != nullptr && o->activeInHierarchy() ? g->alpha : 0.0f;
}
constexpr const char* kAccessoryNames[12] = {"glasses",  "headphones", "backpack", "goggles",
                                             "jet-pack", "sail-fin",   "top-hat",  "spectacles",
                                             "bow-tie",  "monacle",    "crown",    "cape"};
constexpr const char* kSkinNames[12] = {
    "", "Daz red",   "Daz blue",    "", "Davo yellow",  "Davo black",
    "", "Rerir red", "Rerir green", "", "O'Rerir blue", "O'Rerir brown"};
}  // namespace

// A frog it does not have, or an accessory or skin of the frog in use, that the flies pay for;
// or an accessory of that frog it owns and does not wear.
bool Autopilot::somethingToBuy(MainControl& mc) const {
    const SaveAndLoad& sl = *mc.saveLoad;
    const Variable_Manager& vm = *mc.fnCalls->varManager;
    const std::int32_t flies = labelNumber(sl.mainFliesUI);
    for (std::size_t f = 1; f < 4; ++f) {
        if (!sl.frogsObtained[f] && vm.frogsCost[f] <= flies)
            return true;
    }
    if (sl.frogNum < 0 || sl.frogNum > 3 ||
        (sl.frogNum != 0 && !sl.frogsObtained[static_cast<std::size_t>(sl.frogNum)]))
        return false;
    for (std::int32_t k = 0; k < 3; ++k) {
        const auto slot = static_cast<std::size_t>(sl.frogNum * 3 + k);
        if ((!sl.ownAcc[slot] && vm.frogAccessoryCost[slot] <= flies) ||
            (sl.ownAcc[slot] && !sl.equiAcc[slot]) ||
            (k > 0 && !sl.ownTex[slot] && vm.frogTextureCost[slot] <= flies))
            return true;
    }
    return false;
}

bool Autopilot::pressAtHome(const std::string& path) {
    eng::GameObject* o = engine_.scene()->find(path);
    if (o == nullptr)
        return false;
    if (auto* b = o->getComponent<eng::Button>(); b != nullptr && pressable(*b)) {
        engine_.queuePointerClick(*b);
    } else if (auto* t = o->getComponent<eng::Toggle>(); t != nullptr && pressable(*t)) {
        engine_.queuePointerPress(*t);
    } else {
        return false;
    }
    actedAt_ = engine_.time.unscaledTime;
    ++shopPresses_;
    return true;
}

bool Autopilot::shopAtHome() {
    MainControl* mc = controller(engine_);
    if (mc == nullptr || shopDone_)
        return false;
    const double now = engine_.time.unscaledTime;
    if (actedAt_ >= 0.0 && now - actedAt_ < kShopStepSeconds)
        return true;
    SaveAndLoad& sl = *mc->saveLoad;
    const Variable_Manager& vm = *mc->fnCalls->varManager;
    auto press = [this](const std::string& path) { return pressAtHome(path); };
    auto finish = [&] {
        shopDone_ = true;
        return false;
    };
    if (shopPresses_ > kShopMaxPresses) {
        totals_.stuck = true;
        totals_.stuckReason = "shopping did not end";
        return finish();
    }
    const std::string screen = "UI/Selector_Frogs";
    if (alphaAt(engine_, screen.c_str()) <= 0.0f) {
        if (shopEntered_)
            return finish();  // back in the menu
        // Nothing it can afford: it does not go looking.
        if (!somethingToBuy(*mc))
            return finish();
        // Not at home (a run under way): nothing to shop.
        if (eng::GameObject* menu = mainMenu(*mc);
            menu == nullptr || !menu->activeInHierarchy() || mc->prMan->moveEnviro)
            return finish();
        // In the menu with the play button in view: open the frog screen.
        if (!press("UI/Menu/Frogs"))
            return buttonAt(engine_, "UI/Menu/Play") == nullptr ? finish() : true;
        shopEntered_ = true;
        return true;
    }
    if (alphaAt(engine_, screen.c_str()) < 1.0f)
        return true;  // still coming in
    // A purchase prompt open: it was chosen because it is affordable, so it is confirmed.
    if (alphaAt(engine_, (screen + "/BuyPrompt").c_str()) >= 1.0f) {
        if (press(screen + "/BuyPrompt/Confirm") && !pendingBuy_.empty()) {
            totals_.bought += (totals_.bought.empty() ? "" : ", ") + pendingBuy_;
            pendingBuy_.clear();
        }
        return true;
    }
    const std::int32_t flies = labelNumber(sl.mainFliesUI);
    auto owned = [&](std::int32_t f) {
        return f == 0 || sl.frogsObtained[static_cast<std::size_t>(f)];
    };
    const float page = alphaAt(engine_, (screen + "/Accessories_Page").c_str());
    // 1. An affordable frog, the cheapest first, one a visit.
    std::int32_t target = -1;
    for (std::int32_t f = 1; f < 4; ++f) {
        const std::int32_t cost = vm.frogsCost[static_cast<std::size_t>(f)];
        if (!owned(f) && cost <= flies &&
            (target < 0 || cost < vm.frogsCost[static_cast<std::size_t>(target)]))
            target = f;
    }
    if (boughtThisVisit_)
        target = -1;
    if (target >= 0 && page <= 0.0f) {
        if (sl.frogNum != target) {
            press(screen + "/Right");
            return true;
        }
        if (press(screen + "/Unlock")) {
            pendingBuy_ = std::string(kFrogNames[target]);
            boughtThisVisit_ = true;
        }
        return true;
    }
    // The frog to play: the one in view if owned, else the newest owned frog.
    if (!owned(sl.frogNum) && page <= 0.0f) {
        press(screen + "/Right");
        return true;
    }
    // 2. Accessories of the frog in use (bought and worn), 3. then its skins.
    const std::int32_t first = sl.frogNum * 3;
    std::string item;
    std::string what;
    for (std::int32_t k = 0; k < 3 && item.empty(); ++k) {
        const auto slot = static_cast<std::size_t>(first + k);
        if (!sl.ownAcc[slot] && vm.frogAccessoryCost[slot] <= flies) {
            item = std::to_string(k) + "_Acc";
            what = kAccessoryNames[slot];
        } else if (sl.ownAcc[slot] && !sl.equiAcc[slot]) {
            item = std::to_string(k) + "_Acc";  // owned, put back on
        }
    }
    for (std::int32_t k = 1; k < 3 && item.empty(); ++k) {
        const auto slot = static_cast<std::size_t>(first + k);
        if (!sl.ownTex[slot] && vm.frogTextureCost[slot] <= flies) {
            item = std::to_string(k) + "_Skin";
            what = kSkinNames[slot];
        }
    }
    if (!item.empty()) {
        if (page < 1.0f) {
            if (page <= 0.0f)
                press(screen + "/AccessoriesButton");
            return true;
        }
        if (alphaAt(engine_, (screen + "/Accessories_Page/AccessoryIntro").c_str()) > 0.0f) {
            press(screen + "/Accessories_Page/AccessoryIntro/OK");
            return true;
        }
        if (press(screen + "/Accessories_Page/" + item))
            pendingBuy_ = what;
        return true;
    }
    // Nothing more to buy: leave with the frog in use.
    if (page > 0.0f) {
        press(screen + "/Accessories_Page/Close");
        return true;
    }
    if (!press(screen + "/Close"))
        return finish();
    boughtThisVisit_ = false;
    return true;
}

// A look in at the store, as a player at home does now and then: the fly offers (one bought
// when the gems pay for it and the player fancies it), the gem packs, and out again.
bool Autopilot::visitStore(MainControl& mc) {
    if (storeDone_)
        return false;
    const double now = engine_.time.unscaledTime;
    if (actedAt_ >= 0.0 && now - actedAt_ < kShopStepSeconds)
        return true;
    auto press = [this](const std::string& path) { return pressAtHome(path); };
    auto finish = [&] {
        storeDone_ = true;
        return false;
    };
    if (shopPresses_ > kShopMaxPresses) {
        totals_.stuck = true;
        totals_.stuckReason = "the store visit did not end";
        return finish();
    }
    const std::string store = "UI/Store";
    const float shown = alphaAt(engine_, store.c_str());
    if (shown <= 0.0f) {
        if (storeEntered_)
            return finish();  // back in the menu
        if (eng::GameObject* menu = mainMenu(mc);
            menu == nullptr || !menu->activeInHierarchy() || mc.prMan->moveEnviro)
            return finish();
        if (!press("UI/Menu/Store"))
            return buttonAt(engine_, "UI/Menu/Play") == nullptr ? finish() : true;
        storeEntered_ = true;
        ++totals_.storeVisits;
        return true;
    }
    if (shown < 1.0f)
        return true;  // still coming in, or on its way out
    if (alphaAt(engine_, (store + "/StorePrompt").c_str()) >= 1.0f) {
        if (press(store + "/StorePrompt/Confirm"))
            ++totals_.offersBought;
        return true;
    }
    const int gems = labelNumber(mc.saveLoad->totalGemsText);
    switch (storeStep_) {
        case 0:  // the fly page
            press(store + "/FlyTab");
            ++storeStep_;
            return true;
        case 1:  // the cheapest offer, when the gems pay for it
            ++storeStep_;
            if (const int price = content::kFlyOfferGems[0]; gems >= price && chance(0.5f))
                press(store + "/FlyPage/Offer_" + std::to_string(price));
            return true;
        case 2:  // the gem packs
            press(store + "/GemTab");
            ++storeStep_;
            return true;
        default:
            if (!press(store + "/Exit"))
                return finish();
            return true;
    }
}

void Autopilot::endRun(const char* then) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "run %d: score=%d deaths=%d revives=%d end=\"%s\" then %s%s",
                  runNumber_, runScore_, runDeaths_, runRevives_, cause_.c_str(), then,
                  runStuck_ ? " stuck" : "");
    lines_.emplace_back(buf);
    ++totals_.runs;
    if (std::string_view(then) == "home") {
        ++totals_.homes;
    } else if (std::string_view(then) == "play again") {
        ++totals_.playAgains;
    } else {
        ++totals_.restarts;
    }
    totals_.bestScore = std::max(totals_.bestScore, runScore_);
    ++runNumber_;
    runStuck_ = false;
    stillFor_ = hopFor_ = swimFor_ = 0.0;
    hopOpen_ = false;
    runDeaths_ = 0;
    runRevives_ = 0;
    runVideoWatched_ = false;
    runScore_ = 0;
    startZ_ = -1e9f;
}

std::string Autopilot::pathsLine() const {
    const Report& t = totals_;
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "autoplay paths: skill=%s reviveFlies=%d reviveGems=%d reviveVideo=%d "
                  "reviveRerir=%d replay=%d playAgain=%d restart=%d home=%d store=%d offers=%d "
                  "misreads=%d lateTaps=%d drifts=%d lostWalls=%d fliesEarned=%d gemsEarned=%d",
                  level_.name, t.reviveFlies, t.reviveGems, t.videoRevives, t.reviveRerir,
                  t.replays, t.playAgains, t.restarts, t.homes, t.storeVisits, t.offersBought,
                  t.misreads, t.lateTaps, t.drifts, t.lostWalls, t.fliesEarned, t.gemsEarned);
    return buf;
}

std::string Autopilot::currentRunLine() const {
    char buf[200];
    std::snprintf(buf, sizeof buf, "run %d: score=%d deaths=%d revives=%d end=\"%s\" (under way)%s",
                  runNumber_, runScore_, runDeaths_, runRevives_,
                  deathSeen_ ? cause_.c_str() : "still hopping", runStuck_ ? " stuck" : "");
    return buf;
}

bool Autopilot::takeStuckLine(std::string& line) {
    if (stuckLines_.empty())
        return false;
    line = std::move(stuckLines_.front());
    stuckLines_.erase(stuckLines_.begin());
    return true;
}

// The referee: soft-locks a player would meet in a run that goes on. The legitimate pauses are
// left out: the death camera and the prompt, tutorial popups and the countdown after them (the
// river stands still), the menu, the swim and the flight (no lane buttons), and the lane gate
// holding a tap while the camera is close (the frog is then about to be caught, which ends the
// run).
void Autopilot::referee(MainControl& mc, bool promptShows) {
    const double dt = engine_.time.deltaTime;
    const bool alive = !mc.died && !mc.restarted && !mc.deathCallForTests() && !promptShows;
    const bool popup = mc.buttonPopup != nullptr && mc.buttonPopup->activeInHierarchy();
    const bool surfaceRun = alive && !popup && !homeGoing_ && mc.prMan->moveEnviro &&
                            mc.controlHolder->activeInHierarchy() && !mc.setUnderwater &&
                            !mc.setJetpack;
    const eng::Vec3 frog = mc.player->position();

    // A frog that stands still with its lanes shown and the river running.
    if (surfaceRun && eng::approxEqual(frog, lastFrogPos_)) {
        stillFor_ += dt;
        if (stillFor_ > kStandStillLimit)
            reportStuck(mc,
                        "the frog stood still for 5 s with its lanes shown and the river running");
    } else {
        stillFor_ = 0.0;
    }
    lastFrogPos_ = frog;

    // A hop that does not land: it begins when the lane controls hand the tap on, and ends with
    // the landing (the landing spots move on), a dive, a flight or a death.
    if (lastTapCount_ > 0 && mc.tapCount == 0 && alive && !mc.setUnderwater) {
        hopOpen_ = true;
        hopFor_ = 0.0;
        hopSpotsZ_ = mc.jumpPoints->position().z;
    }
    lastTapCount_ = mc.tapCount;
    if (hopOpen_) {
        if (!alive || mc.setUnderwater || mc.setJetpack ||
            mc.jumpPoints->position().z != hopSpotsZ_) {
            hopOpen_ = false;
        } else {
            hopFor_ += dt;
            if (hopFor_ > kHopLimit)
                reportStuck(mc, "a hop did not land within 2 s");
        }
    }

    // A swim that never meets a bubble wall.
    if (alive && mc.setUnderwater && !popup) {
        swimFor_ += dt;
        if (swimFor_ > kSwimLimit)
            reportStuck(mc, "the swim went on for 240 s without meeting a bubble wall");
    } else if (!mc.setUnderwater) {
        swimFor_ = 0.0;
    }
}

void Autopilot::reportStuck(MainControl& mc, const char* what) {
    if (runStuck_)
        return;
    runStuck_ = true;
    ++totals_.stuckRuns;
    const eng::Vec3 frog = mc.player->position();
    eng::Button* lane = laneButton(engine_, 0);
    char buf[480];
    std::snprintf(buf, sizeof buf,
                  "stuck: seed=%llu run=%d frame=%llu time=%.2f: %s; saw score=%d isMoving=%d "
                  "tapCount=%d posVal=%d hasRing=%d lanesInteractable=%d frog=(%.2f, %.2f, %.2f) "
                  "shown=%d bodyCollider=%d movePt.z=%.2f camera.z=%.2f",
                  static_cast<unsigned long long>(seed_), runNumber_,
                  static_cast<unsigned long long>(engine_.time.frameCount), engine_.time.time, what,
                  mc.scoreVal, mc.isMoving, mc.tapCount, mc.posVal, mc.hasRing,
                  lane != nullptr && lane->interactable, static_cast<double>(frog.x),
                  static_cast<double>(frog.y), static_cast<double>(frog.z),
                  mc.player->activeInHierarchy(), mc.bCol->enabled,
                  static_cast<double>(mc.movePt->position().z),
                  static_cast<double>(mc.prMan->mainCam->position().z));
    stuckLines_.emplace_back(buf);
}

bool Autopilot::takeRunLine(std::string& line) {
    if (lines_.empty())
        return false;
    line = std::move(lines_.front());
    lines_.erase(lines_.begin());
    return true;
}

// Something a player would wait for and never see: a prompt that does not open after a death,
// or a game in which nothing moves on.
void Autopilot::watch(MainControl& mc) {
    if (totals_.stuck)
        return;
    const double now = engine_.time.unscaledTime;
    const float rigZ = mc.prMan->mainCam->position().z;
    if (rigZ != lastRigZ_ || (actedAt_ >= 0.0 && actedAt_ > lastProgressAt_))
        lastProgressAt_ = now;
    lastRigZ_ = rigZ;
    auto* group = mc.prMan->uiAnim->gameObject()->getComponent<eng::CanvasGroup>();
    if (deathSeen_ && group != nullptr && group->alpha <= 0.0f &&
        now - deathAt_ > kPromptLateSeconds && actedAt_ < deathAt_) {
        totals_.stuck = true;
        totals_.stuckReason = "the death prompt did not open after \"" + cause_ + "\"";
    } else if (now - lastProgressAt_ > kIdleLimitSeconds) {
        totals_.stuck = true;
        totals_.stuckReason = "nothing moved on for a minute";
    }
}

Autopilot::Report Autopilot::report() const {
    Report r = totals_;
    for (const auto& [cause, n] : deathCauses_) {
        if (!r.deathsByCause.empty())
            r.deathsByCause += ", ";
        r.deathsByCause += cause + "=" + std::to_string(n);
    }
    r.hops = hops_;
    r.doubleTaps = doubleTaps_;
    r.dives = dives_;
    r.skills = skills_;
    r.flights = flights_;
    MainControl* mc = controller(engine_);
    if (mc == nullptr)
        return r;
    r.score = mc->scoreVal;
    if (mc->saveLoad->mainFliesUI != nullptr)
        r.flies = readLabelInt(*mc->saveLoad->mainFliesUI).value_or(0);
    if (mc->saveLoad->totalGemsText != nullptr)
        r.gems = readLabelInt(*mc->saveLoad->totalGemsText).value_or(0);
    r.distance = startZ_ < -1e8f ? 0.0f : mc->prMan->mainCam->position().z - startZ_;
    r.ended = mc->died || mc->restarted;
    r.cause = r.ended && !cause_.empty() ? cause_ : "still hopping";
    r.bestScore = std::max(r.bestScore, runScore_);
    return r;
}

}  // namespace lily::app
