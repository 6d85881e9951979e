// The autopilot plays like a good player would: it presses the same lane buttons a person
// presses, with a person's timing, double-taps off a pad where a crocodile waits, takes a
// whirlpool now and then, and swims towards the bubble walls with two fingers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/random.h"

namespace lily {
class MainControl;
}

namespace lily::app {

class Autopilot {
public:
    Autopilot(eng::Engine& engine, std::uint64_t seed);

    // Looks at the scene and queues this frame's presses and touches; call before each frame.
    void beforeFrame();

    // How the run went so far.
    struct Report {
        int score = 0;
        int flies = 0;
        int gems = 0;
        float distance = 0.0f;  // units the camera rig travelled
        int hops = 0;
        int doubleTaps = 0;
        int dives = 0;
        bool ended = false;
        std::string cause;      // how the run ended, or "still hopping"
    };
    Report report() const;

    // Chances and timings of a good player.
    static constexpr float kReactionMin = 0.16f;  // seconds from landing to the next press
    static constexpr float kReactionMax = 0.32f;
    static constexpr float kDoubleTapGap = 0.07f;  // seconds between the two presses of a high jump
    static constexpr float kWhirlpoolChance = 0.35f;
    static constexpr int kWhirlpoolScore = 6;  // whirlpools appear from this score on
    static constexpr double kPopupReadSeconds = 1.2;  // real seconds spent reading a popup

private:
    void planPress();
    bool chooseLane(MainControl& mc);
    void steerUnderwater();
    void liftFingers();

    eng::Engine& engine_;
    eng::Random random_;
    double pressAt_ = -1.0;       // scaled time of the planned press, or < 0
    int pressLane_ = -1;
    bool pressTwice_ = false;
    double secondPressAt_ = -1.0;
    bool leftDown_ = false;
    bool rightDown_ = false;
    bool wasUnderwater_ = false;
    int hops_ = 0;
    double popupSeenAt_ = -1.0;  // unscaled time the current popup was first seen
    float startZ_ = -1e9f;       // the rig's z when the river first moved
    int doubleTaps_ = 0;
    int dives_ = 0;
};

}  // namespace lily::app
