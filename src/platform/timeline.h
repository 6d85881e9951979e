// Timelines: time in seconds (double); play, stop, pause, resume; tracks that switch objects on
// and off, move transforms, play animator states, and signals (a time that calls a named
// operation). Setting the time directly jumps: signals and animator clips in between do not fire.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace eng {

class Animator;

struct ActivationTrack {
    GameObject* target = nullptr;
    std::vector<std::pair<double, double>> clips;  // active within [start, end)
};

struct TransformKey {
    double time;
    Vec3 position;
    Vec3 euler;  // degrees
};

struct TransformTrack {
    GameObject* target = nullptr;
    std::vector<TransformKey> keys;  // sorted by time; local position and rotation
};

struct AnimatorClip {
    double start;
    std::string state;
};

struct AnimatorTrack {
    Animator* target = nullptr;
    std::vector<AnimatorClip> clips;
};

struct Signal {
    double time;
    GameObject* receiver;
    std::string function;
};

class Timeline : public Component {
  public:
    enum class Wrap { None, Hold, Loop };
    enum class State { Stopped, Playing, Paused };

    const char* typeName() const override { return "Timeline"; }
    void describe(FieldTable& t) override;

    double duration = 0;
    Wrap wrap = Wrap::None;
    bool playOnAwake = false;
    std::vector<ActivationTrack> activations;
    std::vector<TransformTrack> transforms;
    std::vector<AnimatorTrack> animatorTracks;
    std::vector<Signal> signals;

    void onActivated() override;  // plays on awake when asked to
    void play();                  // from the current time
    void stop();                  // back to 0, not playing
    void pause();
    void resume();  // continues a paused timeline; does nothing otherwise
    void setTime(double t);
    double time() const { return time_; }
    State state() const { return state_; }
    bool isPlaying() const { return state_ == State::Playing; }

    void evaluate();  // applies the tracks at the current time
    void advance(float dt);

  private:
    void crossed(double from, double to);

    double time_ = 0;
    State state_ = State::Stopped;
};

}  // namespace eng
