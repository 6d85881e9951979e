/*
 * Keeps one scene's objects and components alive and drives its part of each frame. Each added
 * component is filed into per-type lists, which the frame steps walk in order of adding.
 * finishBuild must come first, because startPending passes over behaviours that have not woken and
 * updateBehaviours passes over those not started. Delayed calls and routines share one step,
 * runScheduled, where the calls go first. Callbacks may add, stop or schedule while a step runs,
 * so the loops that call them work by index.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/timeline.h"
#include "platform/ui.h"

namespace eng {

// Capacities fixed when the scene is built, so scheduling during a run never allocates.
constexpr std::size_t kMaxPendingCalls = 512;
// Equal to the number of blocks in the routine frame pool, so one scene at its limit asks for no
// more blocks than the pool holds.
constexpr std::size_t kMaxRoutines = 256;

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
    calls_.reserve(kMaxPendingCalls);
    routines_.reserve(kMaxRoutines);
}

Scene::~Scene() {
    // The slots took their handles out of Routine objects, so nothing else frees these frames.
    // This body runs before the members are destroyed, so a frame's locals go while the scene's
    // components still exist.
    for (RoutineSlot& s : routines_) {
        if (s.handle)
            s.handle.destroy();
    }
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    o->id_ = nextId_++;
    o->parent_ = parent;
    // A root starts active; a child takes its parent's state as it is at this moment.
    o->activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
    (parent != nullptr ? parent->children_ : roots_).push_back(o);
    return *o;
}

// The returned reference points into components_, so the next own() may invalidate it.
std::unique_ptr<Component>& Scene::own(std::unique_ptr<Component> c) {
    components_.push_back(std::move(c));
    return components_.back();
}

// The tests are separate, not an else chain, so a component that is several of these types enters
// every matching list. It must already be attached, since the late wake below asks for its object.
void Scene::track(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c))
        behaviours_.push_back(b);
    if (auto* col = dynamic_cast<Collider*>(c))
        physics_.add(col);
    if (auto* rb = dynamic_cast<Rigidbody*>(c))
        physics_.add(rb);
    if (auto* a = dynamic_cast<Animator*>(c))
        animators_.push_back(a);
    if (auto* t = dynamic_cast<Timeline*>(c))
        timelines_.push_back(t);
    if (auto* p = dynamic_cast<ParticleSystem*>(c))
        particles_.push_back(p);
    if (auto* s = dynamic_cast<AudioSource*>(c))
        audio_.push_back(s);
    if (auto* v = dynamic_cast<VideoPlayer*>(c))
        videos_.push_back(v);
    if (auto* bt = dynamic_cast<Button*>(c))
        buttons_.push_back(bt);
    if (auto* tg = dynamic_cast<Toggle*>(c))
        toggles_.push_back(tg);
    if (built_) {
        // Added after the build: wakes at once if its object is active.
        if (auto* b = dynamic_cast<Behaviour*>(c);
            b != nullptr && c->gameObject()->activeInHierarchy()) {
            b->wake();
            b->notifyEnable();
        }
    }
}

void Scene::finishBuild() {
    if (built_)
        return;
    // Set before anything wakes, so a component that an awake adds is woken by track() itself; the
    // awoken_ test below then passes over it.
    built_ = true;
    bindings_.resolve(*this);
    // Media first, so an awake or onEnable can still silence a sound that plays on awake.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (dynamic_cast<Behaviour*>(c) == nullptr && c->gameObject()->activeInHierarchy())
            c->onActivated();
    }
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->gameObject()->activeInHierarchy() || b->awoken_)
            continue;
        b->wake();
        b->notifyEnable();  // not when its own awake hid the object
    }
}

void Scene::setInputBindings(std::span<const InputBinding> table) {
    bindings_.set(table);
    if (built_)
        bindings_.resolve(*this);
}

// Takes one name off the path and leaves the rest to the root: "A/B/C" looks for a root "A", then
// asks it for "B/C". Roots may share a name, so a failed search goes on to the next match.
GameObject* Scene::find(std::string_view path) const {
    if (path.empty())
        return nullptr;
    std::size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name() != root)
            continue;
        if (slash == std::string_view::npos)
            return r;
        if (GameObject* o = r->find(path.substr(slash + 1)))
            return o;
    }
    return nullptr;
}

Component* Scene::findComponentByType(std::string_view type) const {
    for (const auto& c : components_) {
        if (type == c->typeName())
            return c.get();
    }
    return nullptr;
}

void Scene::startPending() {
    // The count is taken once, so behaviours added by a start() wait for the next call. One that
    // is inactive now stays unstarted and is tried again each time.
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ || !b->awoken_ || !b->isActiveAndEnabled())
            continue;
        b->started_ = true;
        b->start();
    }
}

void Scene::physicsStep(float dt) {
    physics_.step(dt);
}

void Scene::updateBehaviours() {
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // Checked at each one's turn, so a behaviour disabled by an earlier update in this walk is
        // already skipped.
        if (b->started_ && b->isActiveAndEnabled())
            b->update();
    }
}

// ---------------------------------------------------------------- delayed calls

void Scene::scheduleCall(Behaviour* b, int call, double due) {
    if (calls_.size() >= kMaxPendingCalls) {
        LOG_ERROR("too many pending delayed calls (%zu); \"%.*s\" of %s dropped", calls_.size(),
                  int(b->callName(call).size()), b->callName(call).data(), b->typeName());
        return;
    }
    // The sequence number breaks ties between equal due times and tells runScheduled which calls
    // are newer than its step.
    calls_.push_back({b, call, due, callSeq_++});
}

void Scene::cancelCalls(const Behaviour* b, int call) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const PendingCall& p) {
                                    return p.behaviour == b && (call < 0 || p.call == call);
                                }),
                 calls_.end());
}

bool Scene::hasCall(const Behaviour* b, int call) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const PendingCall& p) { return p.behaviour == b && p.call == call; });
}

// ---------------------------------------------------------------- timed routines

void Scene::startRoutine(Behaviour* b, int routine, std::uint64_t frame) {
    // The capacity is checked before the factory runs, so a refused start takes no frame.
    if (routines_.size() >= kMaxRoutines) {
        // An empty routine is passed only to reach the other overload's error message.
        startRoutine(b, routine, Routine(), frame);
        return;
    }
    startRoutine(b, routine, b->routines_[static_cast<std::size_t>(routine)].factory(), frame);
}

void Scene::startRoutine(Behaviour* b, int routine, Routine body, std::uint64_t frame) {
    if (routines_.size() >= kMaxRoutines) {
        LOG_ERROR("too many running routines (%zu); \"%.*s\" of %s not started", routines_.size(),
                  int(b->routineName(routine).size()), b->routineName(routine).data(),
                  b->typeName());
        // The body still owns its frame here, and frees it on return.
        return;
    }
    Routine::Handle h = body.release();
    if (!h)
        return;
    // The slot goes in before the first step runs, so the body may stop itself by name.
    routines_.push_back({b, routine, h, 0.0, frame, true, false});
    resumeSlot(routines_.back(), engine_->time.time, frame);
}

void Scene::resumeSlot(RoutineSlot& slotRef, double now, std::uint64_t frame) {
    // The vector may not grow while a body runs (its capacity is fixed), so the index is stable.
    std::size_t index = static_cast<std::size_t>(&slotRef - routines_.data());
    routines_[index].running = true;
    routines_[index].lastFrame = frame;
    routines_[index].handle.resume();
    RoutineSlot& slot = routines_[index];
    slot.running = false;
    // A finished coroutine stays suspended at its end, so its frame must be destroyed here, as
    // must one stopped while it ran.
    if (!slot.alive || slot.handle.done()) {
        destroySlot(slot);
        return;
    }
    const Routine::promise_type& p = slot.handle.promise();
    // The wait counts from this step's time, not from when the last wait ran out. With steps every
    // 0.1 s, a 0.25 s wait begun at 0 resumes at 0.3, and the next one is due at 0.55.
    slot.resumeAt =
        p.waitKind == Routine::WaitKind::Seconds ? now + static_cast<double>(p.waitSeconds) : now;
}

// The emptied slot keeps its place, and counts toward kMaxRoutines, until runScheduled sweeps it.
// Removing it here would shift the indices that a running walk relies on.
void Scene::destroySlot(RoutineSlot& slot) {
    if (slot.handle)
        slot.handle.destroy();
    slot.handle = {};
    slot.alive = false;
}

void Scene::stopRoutines(const Behaviour* b, int routine) {
    for (RoutineSlot& s : routines_) {
        if (!s.alive || s.behaviour != b || (routine >= 0 && s.routine != routine))
            continue;
        if (s.running) {
            s.alive = false;  // the body is on the stack; destroyed when it suspends
        } else {
            destroySlot(s);
        }
    }
}

bool Scene::hasRoutine(const Behaviour* b, int routine) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const RoutineSlot& s) {
        return s.alive && s.behaviour == b && s.routine == routine;
    });
}

std::size_t Scene::liveRoutines() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const RoutineSlot& s) { return s.alive; }));
}

void Scene::runScheduled(double now, std::uint64_t frame) {
    // Delayed calls due by now, in due order (ties in scheduling order). Calls scheduled while
    // this step runs wait for the next frame, so a call that schedules itself cannot spin.
    std::uint64_t seqLimit = callSeq_;
    // The search restarts after every call, because a call may cancel or add others. With now at
    // 1.0, calls due at 1.0 (seq 5), 0.8 (seq 7) and 1.0 (seq 3) run as 7, 3, 5.
    for (;;) {
        std::size_t best = calls_.size();
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            const PendingCall& p = calls_[i];
            if (p.due > now || p.seq >= seqLimit)
                continue;
            if (best == calls_.size() || p.due < calls_[best].due ||
                (p.due == calls_[best].due && p.seq < calls_[best].seq)) {
                best = i;
            }
        }
        if (best == calls_.size())
            break;
        // Copied and removed before it runs, so the call can schedule itself again and hasCall no
        // longer reports it.
        PendingCall p = calls_[best];
        calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(best));
        p.behaviour->callAt(p.call)();
    }

    // Routine steps: each live routine resumes at most once per frame; routines started in
    // this step wait for the next frame.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineSlot& s = routines_[i];
        // lastFrame also holds back a routine started earlier in this frame, even by a delayed
        // call just above, since its first step has already run.
        if (!s.alive || s.running || s.lastFrame == frame || s.resumeAt > now)
            continue;
        resumeSlot(s, now, frame);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineSlot& s) { return !s.alive && !s.running; }),
                    routines_.end());
}

// Only animators and audio sources are given the unscaled time as well; the rest follow scaled
// time alone.
void Scene::advanceMedia(float dt, float unscaledDt) {
    for (Animator* a : animators_) a->advance(dt, unscaledDt);
    for (Timeline* t : timelines_) t->advance(dt);
    for (ParticleSystem* p : particles_) p->advance(dt);
    for (AudioSource* s : audio_) s->advance(dt, unscaledDt);
    for (VideoPlayer* v : videos_) v->advance(dt);
}

}  // namespace eng
