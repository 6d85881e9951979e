/*
 * Runs the state machine of one model on up to two layers. A shared, constant controller holds the
 * states, transitions and parameter names; the animator holds the layer times and parameter
 * values, so setController must come before play or the setters have any effect. Each advance
 * moves the layers' times, fires the events they passed, then takes at most one transition on the
 * base layer. Layers point into the controller's state list, which must therefore not change while
 * an animator uses it.
 */
#include "platform/animator.h"

#include <cmath>

#include "platform/log.h"

namespace eng {

// The returned reference points into the vector, so add the events before the next addState, which
// may move the states. The first state added becomes the default unless one was already named.
AnimatorState& AnimatorController::addState(std::string n, float length, bool loop) {
    AnimatorState s;
    // The hash is taken before the name is moved from.
    s.hash = stateHash(n);
    s.name = std::move(n);
    // advance divides by the length, so zero or less becomes one second.
    s.length = length > 0.0f ? length : 1.0f;
    s.loop = loop;
    states.push_back(std::move(s));
    if (defaultState.empty())
        defaultState = states.back().name;
    return states.back();
}

const AnimatorState* AnimatorController::find(std::string_view n) const {
    for (const AnimatorState& s : states) {
        if (s.name == n)
            return &s;
    }
    return nullptr;
}

// If two names share a hash, the state added first is found.
const AnimatorState* AnimatorController::find(std::uint32_t hash) const {
    for (const AnimatorState& s : states) {
        if (s.hash == hash)
            return &s;
    }
    return nullptr;
}

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    // Values sit at the same positions as the controller's names, which is what lets boolIndex and
    // floatIndex serve both lists. All start at false or 0, also when the same controller is set
    // again.
    bools_.assign(controller_ ? controller_->boolParameters.size() : 0, false);
    floats_.assign(controller_ ? controller_->floatParameters.size() : 0, 0.0f);
    // The layers still point at states of the former controller, which may just have been
    // destroyed.
    for (Layer& l : layers_) l = {};
    if (controller_ && !controller_->defaultState.empty()) {
        enter(layers_[0], controller_->find(controller_->defaultState), 0.0f);
    }
}

void Animator::describe(FieldTable& t) {
    t.add("enabled", enabled);
    t.add("speed", speed);
    // The getters capture this animator, so the table must not be read after it is gone.
    t.add("state", [this](std::size_t) { return FieldValue{currentStateName(0), false, 0}; }, {});
    t.add("normalizedTime", [this](std::size_t) { return FieldTable::number(normalizedTime(0)); },
          {});
}

void Animator::enter(Layer& l, const AnimatorState* s, float normalizedTime) {
    l.state = s;
    l.time = normalizedTime;
    // The mark makes the next step that moves time include its start, so an event at exactly this
    // time fires.
    l.fresh = true;
    // One flag stops all layers, so entering a state on either layer sets both going again.
    stopped_ = false;
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    if (controller_ == nullptr || layer < 0 || layer >= kMaxLayers) {
        LOG_WARN("animator on %s cannot play \"%.*s\" (no controller or bad layer %d)",
                 gameObject() != nullptr ? gameObject()->path().c_str() : "?", int(state.size()),
                 state.data(), layer);
        return;
    }
    const AnimatorState* s = controller_->find(state);
    if (s == nullptr) {
        LOG_WARN("animator %s has no state \"%.*s\"", controller_->name.c_str(), int(state.size()),
                 state.data());
        return;
    }
    Layer& l = layers_[layer];
    // A negative time keeps the place only within the same state: at 0.4, playing that state with
    // -1 stays at 0.4, while another state starts at 0.
    enter(l, s, normalizedTime < 0.0f && l.state == s ? l.time : std::max(0.0f, normalizedTime));
}

void Animator::play(std::uint32_t hash, int layer, float normalizedTime) {
    // Unlike the overload by name, this one gives no warning here.
    if (controller_ == nullptr || layer < 0 || layer >= kMaxLayers)
        return;
    const AnimatorState* s = controller_->find(hash);
    if (s == nullptr) {
        LOG_WARN("animator %s has no state with hash %u", controller_->name.c_str(), hash);
        return;
    }
    Layer& l = layers_[layer];
    enter(l, s, normalizedTime < 0.0f && l.state == s ? l.time : std::max(0.0f, normalizedTime));
}

const std::string& Animator::currentStateName(int layer) const {
    // Static, so the reference returned for "no state" stays valid after the call.
    static const std::string kNone;
    if (layer < 0 || layer >= kMaxLayers || layers_[layer].state == nullptr)
        return kNone;
    return layers_[layer].state->name;
}

std::uint32_t Animator::currentStateHash(int layer) const {
    if (layer < 0 || layer >= kMaxLayers || layers_[layer].state == nullptr)
        return 0;
    return layers_[layer].state->hash;
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= kMaxLayers)
        return 0.0f;
    return layers_[layer].time;
}

int Animator::boolIndex(std::string_view n) const {
    if (controller_ == nullptr)
        return -1;
    for (std::size_t i = 0; i < controller_->boolParameters.size(); ++i) {
        if (controller_->boolParameters[i] == n)
            return static_cast<int>(i);
    }
    return -1;
}

int Animator::floatIndex(std::string_view n) const {
    if (controller_ == nullptr)
        return -1;
    for (std::size_t i = 0; i < controller_->floatParameters.size(); ++i) {
        if (controller_->floatParameters[i] == n)
            return static_cast<int>(i);
    }
    return -1;
}

void Animator::setBool(std::string_view n, bool v) {
    int i = boolIndex(n);
    if (i < 0) {
        LOG_WARN("animator has no bool parameter \"%.*s\"", int(n.size()), n.data());
        return;
    }
    bools_[static_cast<std::size_t>(i)] = v;
}

bool Animator::getBool(std::string_view n) const {
    int i = boolIndex(n);
    // An unknown parameter reads as false without a warning, so a transition condition on it
    // simply sees false.
    return i >= 0 && bools_[static_cast<std::size_t>(i)];
}

void Animator::setFloat(std::string_view n, float v) {
    int i = floatIndex(n);
    if (i < 0) {
        LOG_WARN("animator has no float parameter \"%.*s\"", int(n.size()), n.data());
        return;
    }
    floats_[static_cast<std::size_t>(i)] = v;
}

float Animator::getFloat(std::string_view n) const {
    int i = floatIndex(n);
    return i >= 0 ? floats_[static_cast<std::size_t>(i)] : 0.0f;
}

void Animator::fireEvents(const AnimatorState& s, float from, float to, bool includeFrom) {
    // No event fires when time stands still or runs backwards.
    if (s.events.empty() || to <= from)
        return;
    // Looping states fire an event once per cycle it passes. The first step after a state is
    // entered includes its start time, so an event at 0 fires when the state begins.
    for (const AnimationEvent& e : s.events) {
        bool fires = false;
        if (s.loop) {
            // Only the fractions matter in a loop. A step from 0.8 to 1.1 gives a = 0.8, cycles =
            // 1 and b = 0.1, so events at 0.9 and 0.05 fire and one at 0.5 does not. With more
            // than one boundary crossed, each event fires, once for the step.
            float a = from - std::floor(from);
            float cycles = std::floor(to) - std::floor(from);
            float b = to - std::floor(to);
            bool afterA = includeFrom ? e.normalizedTime >= a : e.normalizedTime > a;
            fires = cycles > 0.0f ? (afterA || e.normalizedTime <= b || cycles > 1.0f)
                                  : (afterA && e.normalizedTime <= b);
        } else {
            bool afterFrom = includeFrom ? e.normalizedTime >= from : e.normalizedTime > from;
            fires = afterFrom && e.normalizedTime <= to;
        }
        if (fires)
            gameObject()->sendMessage(e.function);
    }
}

void Animator::advance(float scaledDt, float unscaledDt) {
    if (!enabled || stopped_ || controller_ == nullptr || !gameObject()->activeInHierarchy())
        return;
    const float dt = unscaledTime ? unscaledDt : scaledDt;
    for (Layer& l : layers_) {
        if (l.state == nullptr)
            continue;
        const AnimatorState* s = l.state;
        float from = l.time;
        // Time counts in lengths of the state: 0.1 s at speed 1 in a 2 s state adds 0.05. It is
        // not wrapped for loops, since fireEvents counts cycles from the whole part.
        l.time += dt * speed / s->length;
        bool fresh = l.fresh;
        // A step of no time fires nothing, so the mark is kept for the first step that moves.
        if (l.time > from)
            l.fresh = false;  // an event may enter a state again; that sets it anew
        fireEvents(*s, from, l.time, fresh);
    }
    // Transitions on the base layer.
    Layer& base = layers_[0];
    // Events may have entered another state by now; the transitions are tested against that one.
    if (base.state == nullptr)
        return;
    for (const AnimatorTransition& t : controller_->transitions) {
        if (!t.from.empty() && t.from != base.state->name)
            continue;
        // Without this, a transition from any state would restart its own target on each step
        // while its conditions hold.
        if (t.from.empty() && t.to == base.state->name)
            continue;
        // A negative exit time means no wait.
        if (t.exitTime >= 0.0f && base.time < t.exitTime)
            continue;
        bool ok = true;
        for (const AnimatorCondition& c : t.conditions) {
            if (c.isFloat) {
                float v = getFloat(c.parameter);
                // Both comparisons are strict, so a value equal to the threshold meets neither.
                ok = c.value ? v > c.threshold : v < c.threshold;
            } else {
                ok = getBool(c.parameter) == c.value;
            }
            if (!ok)
                break;
        }
        if (!ok)
            continue;
        if (const AnimatorState* to = controller_->find(t.to))
            enter(base, to, 0.0f);
        // The first transition that fits wins, so their order in the controller is their priority.
        break;
    }
}

}  // namespace eng
