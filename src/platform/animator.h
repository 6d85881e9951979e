// Animators: a state machine per model. States have a length, a loop flag and events (a
// normalized time that calls a named operation on the object's behaviours); bool and float
// parameters drive transitions. How a state looks belongs to the renderer and the content.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace eng {

// The 32-bit hash the design uses for state names (FNV-1a), so `frogJump` = stateHash("Frog_Jump").
constexpr std::uint32_t stateHash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

struct AnimationEvent {
    float normalizedTime;  // fires when the state's normalized time passes this value
    std::string function;
};

struct AnimatorState {
    std::string name;
    std::uint32_t hash = 0;
    float length = 1.0f;  // seconds at speed 1
    bool loop = false;
    std::vector<AnimationEvent> events;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // bool parameters: equals; float parameters: > threshold when value
    float threshold = 0.0f;
    bool isFloat = false;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f;  // >= 0: only once the from-state's normalized time has reached it
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::string> boolParameters;
    std::vector<std::string> floatParameters;
    std::string defaultState;

    AnimatorState& addState(std::string name, float length, bool loop);
    const AnimatorState* find(std::string_view name) const;
    const AnimatorState* find(std::uint32_t hash) const;
};

class Animator : public Component {
  public:
    static constexpr int kMaxLayers = 2;

    const char* typeName() const override { return "Animator"; }
    void describe(FieldTable& t) override;

    void setController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controller() const { return controller_.get(); }

    bool enabled = true;
    float speed = 1.0f;
    bool applyRootMotion = false;
    // Runs on unscaled time: an interface panel that must move while the game is paused.
    bool unscaledTime = false;

    // Plays a state from a normalized time (negative: keep the current time if already in it).
    void play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    void play(std::uint32_t hash, int layer = 0, float normalizedTime = 0.0f);
    void stopPlayback() { stopped_ = true; }

    const std::string& currentStateName(int layer = 0) const;
    bool isName(std::string_view name, int layer = 0) const {
        return currentStateName(layer) == name;
    }
    std::uint32_t currentStateHash(int layer = 0) const;
    float normalizedTime(int layer = 0) const;  // runs past 1 when the state does not loop

    void setBool(std::string_view name, bool v);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float v);
    float getFloat(std::string_view name) const;

    void advance(float dt, float unscaledDt);

  private:
    struct Layer {
        const AnimatorState* state = nullptr;
        float time = 0.0f;   // normalized
        bool fresh = false;  // entered since the last step: an event at the start time fires
    };
    void enter(Layer& l, const AnimatorState* s, float normalizedTime);
    void fireEvents(const AnimatorState& s, float from, float to, bool includeFrom);
    int boolIndex(std::string_view name) const;
    int floatIndex(std::string_view name) const;

    std::shared_ptr<const AnimatorController> controller_;
    Layer layers_[kMaxLayers];
    std::vector<bool> bools_;
    std::vector<float> floats_;
    bool stopped_ = false;
    std::string stateNameScratch_;
};

}  // namespace eng
