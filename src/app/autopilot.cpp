#include "app/autopilot.h"

#include <cmath>
#include <vector>

#include "persist/save_and_load.h"
#include "platform/ui.h"
#include "run/label_number.h"
#include "run/main_control.h"
#include "world/procedural_manager.h"
#include "world/river_markers.h"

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

MainControl* controller(eng::Engine& e) {
    return e.scene() != nullptr ? e.scene()->findObjectOfType<MainControl>(true) : nullptr;
}

eng::Button* laneButton(eng::Engine& e, int lane) {
    static const char* kPaths[] = {"UI/Controls/Lane0", "UI/Controls/Lane1", "UI/Controls/Lane2"};
    eng::GameObject* o = e.scene()->find(kPaths[lane]);
    return o != nullptr ? o->getComponent<eng::Button>() : nullptr;
}
}  // namespace

Autopilot::Autopilot(eng::Engine& engine, std::uint64_t seed) : engine_(engine), random_(seed ^ 0xA11CE) {}

void Autopilot::beforeFrame() {
    MainControl* mc = controller(engine_);
    if (mc == nullptr || mc->died || mc->restarted) return;
    const double now = engine_.time.time;
    if (startZ_ < -1e8f && mc->prMan->moveEnviro) startZ_ = mc->prMan->mainCam->position().z;

    // A tutorial popup: read it for a moment, then continue, as a player would.
    if (mc->buttonPopup != nullptr && mc->buttonPopup->activeInHierarchy()) {
        if (popupSeenAt_ < 0.0) popupSeenAt_ = engine_.time.unscaledTime;
        if (engine_.time.unscaledTime - popupSeenAt_ >= kPopupReadSeconds) {
            std::vector<eng::Button*> buttons;
            mc->buttonPopup->getComponentsInChildren(buttons);
            for (eng::Button* b : buttons) {
                if (b->gameObject()->name() == "Continue" && b->acceptsPointer()) engine_.queueClick(*b);
            }
            popupSeenAt_ = -1.0;
        }
        return;
    }
    popupSeenAt_ = -1.0;

    if (mc->setUnderwater) {
        if (!wasUnderwater_) ++dives_;
        wasUnderwater_ = true;
        pressAt_ = -1.0;
        steerUnderwater();
        return;
    }
    if (wasUnderwater_) liftFingers();
    wasUnderwater_ = false;

    if (pressTwice_ && secondPressAt_ >= 0.0 && now >= secondPressAt_) {
        if (eng::Button* b = laneButton(engine_, pressLane_)) engine_.queueClick(*b);
        pressTwice_ = false;
        secondPressAt_ = -1.0;
        return;
    }
    if (pressAt_ >= 0.0) {
        if (now < pressAt_) return;
        // The lane is chosen when the finger comes down, from what the player sees then.
        if (!chooseLane(*mc)) return;
        if (eng::Button* b = laneButton(engine_, pressLane_)) engine_.queueClick(*b);
        ++hops_;
        if (pressTwice_) {
            ++doubleTaps_;
            secondPressAt_ = now + kDoubleTapGap;
        }
        pressAt_ = -1.0;
        return;
    }
    planPress();
}

void Autopilot::planPress() {
    MainControl& mc = *controller(engine_);
    // A player waits for the frog to land and for the buttons to come back.
    if (mc.isMoving || mc.tapCount > 0 || !mc.controlHolder->activeInHierarchy()) return;
    eng::Button* any = laneButton(engine_, 0);
    if (any == nullptr || !any->acceptsPointer()) return;
    pressAt_ = engine_.time.time + random_.range(kReactionMin, kReactionMax);
}

bool Autopilot::chooseLane(MainControl& mc) {
    int lane = -1;
    if (mc.hasRing >= 0 && mc.hasRing <= 2 && mc.scoreVal >= kWhirlpoolScore &&
        random_.range(0.0f, 1.0f) < kWhirlpoolChance) {
        lane = mc.hasRing;
    } else if (mc.posVal >= 0 && mc.posVal <= 2) {
        lane = mc.posVal;
    }
    if (lane < 0) return false;  // the probes have not reported the next row yet: keep looking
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
    // Head for the nearest bubble wall ahead; without one, keep to the middle of the river.
    float wallX = 0.0f;
    float best = 1e9f;
    for (const auto& c : engine_.scene()->allComponents()) {
        auto* col = dynamic_cast<eng::Collider*>(c.get());
        if (col == nullptr || !col->gameObject()->compareTag("Bubbles") || !col->participates()) continue;
        eng::Vec3 p = col->gameObject()->position();
        float ahead = p.z - frog.z;
        if (ahead > -0.5f && ahead < best) {
            best = ahead;
            wallX = p.x;
        }
    }
    float side = std::clamp((wallX - frog.x) * 0.5f, -1.0f, 1.0f) * kSideDragMax;
    float depth = std::clamp((kSwimDepth - frog.y) * 0.5f, -1.0f, 1.0f) * kDepthDragMax;
    eng::Vec2 left{kLeftX * w, kLeftY * h};
    eng::Vec2 right{kRightX * w, kRightY * h};
    if (!leftDown_) {
        engine_.input.queueTouch(kLeftFinger, left, eng::TouchPhase::Began);
        leftDown_ = true;
    } else {
        engine_.input.queueTouch(kLeftFinger, left + eng::Vec2(side * w, kForwardDrag * h), eng::TouchPhase::Moved);
    }
    if (!rightDown_) {
        engine_.input.queueTouch(kRightFinger, right, eng::TouchPhase::Began);
        rightDown_ = true;
    } else {
        engine_.input.queueTouch(kRightFinger, right + eng::Vec2(0.0f, depth * h), eng::TouchPhase::Moved);
    }
}

void Autopilot::liftFingers() {
    const float w = static_cast<float>(engine_.services.screenWidth);
    const float h = static_cast<float>(engine_.services.screenHeight);
    if (leftDown_) engine_.input.queueTouch(kLeftFinger, {kLeftX * w, kLeftY * h}, eng::TouchPhase::Ended);
    if (rightDown_) engine_.input.queueTouch(kRightFinger, {kRightX * w, kRightY * h}, eng::TouchPhase::Ended);
    leftDown_ = rightDown_ = false;
}

Autopilot::Report Autopilot::report() const {
    Report r;
    r.hops = hops_;
    r.doubleTaps = doubleTaps_;
    r.dives = dives_;
    MainControl* mc = controller(engine_);
    if (mc == nullptr) return r;
    r.score = mc->scoreVal;
    if (mc->saveLoad->mainFliesUI != nullptr) r.flies = readLabelInt(*mc->saveLoad->mainFliesUI).value_or(0);
    if (mc->saveLoad->totalGemsText != nullptr) r.gems = readLabelInt(*mc->saveLoad->totalGemsText).value_or(0);
    r.distance = startZ_ < -1e8f ? 0.0f : mc->prMan->mainCam->position().z - startZ_;
    r.ended = mc->died || mc->restarted;
    if (mc->restarted) {
        r.cause = "caught by the camera";
    } else if (mc->died) {
        r.cause = mc->setUnderwater ? "eaten underwater" : "eaten";
    } else {
        r.cause = "still hopping";
    }
    return r;
}

}  // namespace lily::app
