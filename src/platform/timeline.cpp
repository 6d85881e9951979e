/*
 * Drives a timeline by stepping its time and applying two kinds of track. evaluate() works out
 * activation and transforms from the current time alone, so a jump needs no history, while
 * crossed() fires animator clips and signals whose time a step passes. advance() runs both while
 * playing, events first, and handles the end by the wrap mode.
 */
#include "platform/timeline.h"

#include "platform/animator.h"
#include "platform/log.h"

namespace eng {

void Timeline::describe(FieldTable& t) {
    t.add(
        "time", [this](std::size_t) { return FieldTable::number(time_); },
        [this](std::size_t, std::string_view v) {
            double d = 0;
            std::string err = FieldTable::parseDouble(v, d);
            if (err.empty())
                setTime(d);
            return err;
        });
    t.add("playing", [this](std::size_t) { return FieldTable::boolean(isPlaying()); }, {});
    t.add("duration", duration);
}

void Timeline::onActivated() {
    if (playOnAwake)
        play();
}

void Timeline::play() {
    state_ = State::Playing;
    evaluate();
}

// Tracks are not evaluated here, so targets keep what was last applied to them.
void Timeline::stop() {
    state_ = State::Stopped;
    time_ = 0;
}

void Timeline::pause() {
    if (state_ == State::Playing)
        state_ = State::Paused;
}

void Timeline::resume() {
    if (state_ == State::Paused)
        state_ = State::Playing;
}

// While stopped the time is only stored; play() then starts from it.
void Timeline::setTime(double t) {
    time_ = t < 0 ? 0 : t;
    if (state_ != State::Stopped)
        evaluate();
}

void Timeline::evaluate() {
    for (ActivationTrack& a : activations) {
        if (a.target == nullptr)
            continue;
        bool on = false;
        for (auto& c : a.clips) on = on || (time_ >= c.first && time_ < c.second);
        a.target->setActive(on);
    }
    for (TransformTrack& tr : transforms) {
        if (tr.target == nullptr || tr.keys.empty())
            continue;
        // Picks the keys around the current time. With keys at 0, 2 and 4 and time 3, `a` is the
        // key at 2 and `b` the key at 4, so `u` is 0.5. Before the first key or after the last
        // both point at the same key, the span is 0 and that key's pose holds.
        const TransformKey* a = &tr.keys.front();
        const TransformKey* b = a;
        for (std::size_t i = 0; i < tr.keys.size(); ++i) {
            if (tr.keys[i].time <= time_)
                a = &tr.keys[i];
            b = &tr.keys[i];
            if (tr.keys[i].time > time_)
                break;
        }
        double span = b->time - a->time;
        float u = span > 0 ? static_cast<float>((time_ - a->time) / span) : 0.0f;
        u = glm::clamp(u, 0.0f, 1.0f);
        // Smooth in and out, as camera moves in a cinematic are.
        float s = u * u * (3.0f - 2.0f * u);
        tr.target->setLocalPosition(glm::mix(a->position, b->position, s));
        tr.target->setLocalRotation(
            glm::slerp(fromEulerDegrees(a->euler), fromEulerDegrees(b->euler), s));
    }
}

void Timeline::crossed(double from, double to) {
    for (AnimatorTrack& at : animatorTracks) {
        if (at.target == nullptr)
            continue;
        for (AnimatorClip& c : at.clips) {
            // Excluding `from` and including `to` keeps a time shared by two consecutive steps
            // from firing twice.
            if (c.start > from && c.start <= to)
                at.target->play(c.state, 0, 0.0f);
        }
    }
    for (Signal& s : signals) {
        if (s.receiver != nullptr && s.time > from && s.time <= to)
            s.receiver->sendMessage(s.function);
    }
}

void Timeline::advance(float dt) {
    if (state_ != State::Playing || !gameObject()->activeInHierarchy())
        return;
    double from = time_;
    double to = time_ + static_cast<double>(dt);
    if (from == 0.0)
        from = -1e-9;  // a signal at 0 fires on the first step
    if (duration > 0 && to >= duration) {
        switch (wrap) {
            case Wrap::Loop:
                // With duration 10, time 9.5 and a step of 1, this fires (9.5, 10], then the
                // events from 0 up to 0.5.
                crossed(from, duration);
                to -= duration;
                time_ = to;
                crossed(-1e-9, to);
                evaluate();
                return;
            case Wrap::Hold:
                // The state stays Playing, but later steps start at the duration and cross
                // nothing.
                crossed(from, duration);
                time_ = duration;
                evaluate();
                return;
            case Wrap::None:
                crossed(from, duration);
                time_ = duration;
                // Evaluated before the time returns to 0, so targets keep their final pose.
                evaluate();
                state_ = State::Stopped;
                time_ = 0;
                return;
        }
    }
    time_ = to;
    crossed(from, to);
    evaluate();
}

}  // namespace eng
