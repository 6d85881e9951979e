#include "flow/ui_effects.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"

namespace lily {

namespace {
// Runs from 0 up to `length` and back down as `t` grows.
float pingPong(float t, float length) {
    float m = std::fmod(t, 2.0f * length);
    if (m < 0.0f)
        m += 2.0f * length;
    return length - std::fabs(m - length);
}
}  // namespace

UI_Effects::UI_Effects() {
    // The repeating pulse reschedules itself: first after 10 s, then every pulseTime.
    registerCall("Pulsate", [this] {
        cancelInvoke("Pulsate");
        Pulsate();
        invoke("Pulsate", pulseTime);
    });
    registerRoutine("RunPulse", [this] { return RunPulse(); });
}

void UI_Effects::describe(eng::FieldTable& t) {
    t.add("pulseTime", pulseTime);
    t.add("pulseSize", pulseSize);
    t.addRef("rT", rT);
    t.add("rtSize", rtSize);
    t.addRef("thisBtn", thisBtn);
    t.addRef("cnGroup", cnGroup);
    t.add("counter", counter);
}

void UI_Effects::awake() {
    if (rT == nullptr)
        rT = gameObject()->getComponent<eng::RectTransform>();
    if (rT == nullptr) {
        LOG_ERROR("%s pulses no rectangle", gameObject()->path().c_str());
        return;
    }
    rtSize = rT->sizeDelta;
}

void UI_Effects::onEnable() {
    invoke("Pulsate", kFirstPulse);
}

void UI_Effects::onDisable() {
    cancelInvoke("Pulsate");
    stopAllRoutines();
    counter = 0;
    // A pulse cut short would leave the button swollen or shrunk for good.
    restoreSize();
}

void UI_Effects::Pulsate() {
    // One pulse at a time: a pulse still under way finishes first.
    if (isRoutineRunning("RunPulse"))
        return;
    startRoutine("RunPulse");
}

void UI_Effects::restoreSize() {
    if (rT != nullptr)
        rT->sizeDelta = rtSize;
}

eng::Routine UI_Effects::RunPulse() {
    if (rT == nullptr)
        co_return;
    // The swell follows the pulse's own clock, so every pulse dips and comes back the same way.
    const double begun = engine().time.time;
    co_await eng::waitSeconds(kStepWait);
    for (;;) {
        ++counter;
        const float grow =
            pingPong(static_cast<float>(engine().time.time - begun), kPingPongLength) - pulseSize;
        rT->sizeDelta += eng::Vec2(grow, grow);
        if (counter > kMaxSteps || (cnGroup != nullptr && cnGroup->alpha >= kCoveredAlpha) ||
            (thisBtn != nullptr && !thisBtn->interactable)) {
            restoreSize();
            counter = 0;
            co_return;
        }
        co_await eng::waitSeconds(kStepWait);
    }
}

}  // namespace lily
