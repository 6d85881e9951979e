/*
 * Drives the game one frame at a time: frame() sets the clock, delivers the queued touches and
 * presses, runs the scene's steps, draws, and only then may replace the scene. Requests made
 * meanwhile are parked in uiEvents_, pendingLoad_ or asyncLoad_ and taken up at a fixed point,
 * since the objects that made them are still running. inCallbacks_ guards this: while it is set,
 * loadScene() only records the request. Plain and asynchronous loads both end in buildScene(), the
 * one place where scene_ changes. A scene must be loaded before frame() does anything.
 */
#include "platform/engine.h"

#include "platform/ui_layout.h"

#include <algorithm>
#include <atomic>  // Required for: the worker's count of steps done
#include <thread>  // Required for: the preparation's worker

#include "platform/fields.h"
#include "platform/http_client.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/ui_layout.h"

namespace eng {

// ---------------------------------------------------------------- input

void Input::queueTouch(int fingerId, Vec2 position, TouchPhase phase) {
    if (queued_ >= queue_.size()) {
        LOG_WARN("touch queue full; touch of finger %d dropped", fingerId);
        return;
    }
    queue_[queued_++] = {fingerId, position, phase};
}

void Input::queueDeviceTouch(std::int64_t deviceFinger, Vec2 position, TouchPhase phase) {
    int id = -1;
    // A freed slot keeps its old device id, so inUse_ has to be tested along with it.
    for (std::size_t i = 0; i < kMaxTouches; ++i) {
        if (inUse_[i] && deviceIds_[i] == deviceFinger)
            id = static_cast<int>(i);
    }
    if (id < 0) {
        if (phase != TouchPhase::Began)
            return;  // a finger we never saw come down
        for (std::size_t i = 0; i < kMaxTouches && id < 0; ++i) {
            if (!inUse_[i]) {
                inUse_[i] = true;
                deviceIds_[i] = deviceFinger;
                id = static_cast<int>(i);
            }
        }
        if (id < 0) {
            LOG_WARN("more than %zu fingers on the screen; one is not read", kMaxTouches);
            return;
        }
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
        inUse_[static_cast<std::size_t>(id)] = false;
    queueTouch(id, position, phase);
}

// Works in two passes: first the touches of the last frame are aged and packed in place, then the
// queued events are applied in the order they came. Packing is sound because keep never runs ahead
// of i.
void Input::deliver() {
    // Last frame's lifted fingers go; the others stand still unless an event moves them.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        Touch t = touches_[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
        touches_[keep++] = t;
    }
    count_ = keep;
    for (std::size_t q = 0; q < queued_; ++q) {
        const Queued& e = queue_[q];
        Touch* t = nullptr;
        for (std::size_t i = 0; i < count_; ++i) {
            if (touches_[i].fingerId == e.fingerId)
                t = &touches_[i];
        }
        if (e.phase == TouchPhase::Began) {
            if (t == nullptr) {
                if (count_ >= kMaxTouches)
                    continue;
                t = &touches_[count_++];
            }
            *t = {e.fingerId, e.position, Vec2(0.0f), TouchPhase::Began};
            continue;
        }
        if (t == nullptr)
            continue;  // a move or lift of a finger that never went down
        // Several moves in one frame add up: from x = 10, events at 14 and 19 give a delta of 4 +
        // 5 = 9 and a position of 19.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A finger that lands and moves in the same frame still reads as Began, so the game
        // doesn't miss the landing; the motion is already in its delta.
        if (e.phase == TouchPhase::Moved && t->phase == TouchPhase::Began)
            continue;
        t->phase = e.phase;
    }
    queued_ = 0;
    // Runs after the whole queue is applied, and keeps the oldest touch. A finger dropped here is
    // forgotten: its later moves find no touch and are skipped until it comes down again.
    if (!multiTouchEnabled && count_ > 1)
        count_ = 1;
}

// ---------------------------------------------------------------- engine

struct Engine::Preparing {
    // Points into an entry of sceneBuilders_, so no scene may be registered while a load is under
    // way: a growing vector can move its entries.
    const ScenePreparation* steps = nullptr;
    // Counts finished steps. Without a worker it is also the index of the next step to run.
    std::atomic<std::size_t> done{0};
    bool readyShown = false;  // a frame has ended with the preparation complete
    std::thread worker;
    // A std::thread destroyed while joinable ends the program, so the worker is waited for, even
    // when the engine closes in the middle of a load.
    ~Preparing() {
        if (worker.joinable())
            worker.join();
    }
};

Engine::Engine(std::uint64_t seed) : random(seed) {
    uiEvents_.reserve(64);
    pickCanvases_.reserve(16);
}

// Defined here because Preparing is complete only in this file. Members go in reverse order of
// declaration, so preparing_ joins its worker before sceneBuilders_, whose steps it runs, is
// destroyed.
Engine::~Engine() = default;

void Engine::registerScene(std::string name, SceneBuilder builder, ScenePreparation prepare) {
    sceneBuilders_.push_back({std::move(name), std::move(builder), std::move(prepare)});
}

bool Engine::loadScene(std::string_view name) {
    for (std::size_t i = 0; i < sceneBuilders_.size(); ++i) {
        if (sceneBuilders_[i].name == name)
            return loadScene(static_cast<int>(i));
    }
    LOG_ERROR("no scene named \"%.*s\"", int(name.size()), name.data());
    return false;
}

bool Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        LOG_ERROR("no scene with build index %d (%d scenes)", buildIndex, sceneCount());
        return false;
    }
    // There is one slot, so the last request before the frame's end wins. A true result means the
    // request was accepted, not that the scene is already built.
    pendingLoad_ = buildIndex;
    if (!inCallbacks_)
        applyPendingLoad();
    return true;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoad>();
    for (std::size_t i = 0; i < sceneBuilders_.size(); ++i) {
        if (sceneBuilders_[i].name == name) {
            if (asyncLoad_ != nullptr) {
                LOG_WARN("a load of \"%s\" is under way; it goes on, and this one waits with it",
                         sceneBuilders_[static_cast<std::size_t>(asyncIndex_)].name.c_str());
                return asyncLoad_;
            }
            asyncLoad_ = op;
            asyncIndex_ = static_cast<int>(i);
            preparing_ = std::make_unique<Preparing>();
            preparing_->steps = &sceneBuilders_[i].prepare;
            if (prepareOnWorker && !preparing_->steps->empty()) {
                Preparing* p = preparing_.get();
                // The raw pointer stays valid for the thread's whole life, since ~Preparing()
                // joins before any member goes.
                p->worker = std::thread([p] {
                    for (const auto& step : *p->steps) {
                        step();
                        // The release pairs with the acquire in advanceAsyncLoad(): once that
                        // thread sees the full count, it also sees everything the steps made.
                        p->done.fetch_add(1, std::memory_order_release);
                    }
                });
            }
            return op;
        }
    }
    LOG_ERROR("no scene named \"%.*s\" to load", int(name.size()), name.data());
    // An unknown name gives a load that is already done, with progress still 0, so a routine
    // waiting on isDone doesn't wait forever.
    op->isDone = true;
    return op;
}

void Engine::buildScene(int index) {
    // Queued events hold plain pointers to the old scene's controls, so they must go before those
    // controls do.
    uiEvents_.clear();
    services.rewardedVideo.forgetScene();  // its bridge object goes with the scene
    scene_.reset();                        // the old scene's objects and routines go first
    scene_ = std::make_unique<Scene>(*this, sceneBuilders_[static_cast<std::size_t>(index)].name);
    sceneIndex_ = index;
    bool outer = inCallbacks_;
    inCallbacks_ = true;  // an awake that asks for a scene must not destroy this one mid-build
    sceneBuilders_[static_cast<std::size_t>(index)].build(*scene_);
    scene_->finishBuild();
    inCallbacks_ = outer;
}

void Engine::applyPendingLoad() {
    if (pendingLoad_ < 0)
        return;
    int index = pendingLoad_;
    // Cleared before the build, so that a load requested while building is kept for the next frame
    // and not wiped afterwards.
    pendingLoad_ = -1;
    buildScene(index);
}

void Engine::queueClick(Button& b) {
    uiEvents_.push_back({&b, nullptr, false});
}
void Engine::queueToggle(Toggle& t, bool value) {
    uiEvents_.push_back({nullptr, &t, value});
}
void Engine::queuePress(Toggle& t) {
    uiEvents_.push_back({nullptr, &t, false, true});
}

// The last flag, atCentre, makes delivery test what covers the control. queueClick() leaves it
// false, so a key or pad press works a button even with a panel over it, as long as the button
// accepts presses.
void Engine::queuePointerClick(Button& b) {
    uiEvents_.push_back({&b, nullptr, false, false, true});
}
void Engine::queuePointerPress(Toggle& t) {
    uiEvents_.push_back({nullptr, &t, false, true, true});
}

bool Engine::pointerReaches(Selectable& control, bool say) {
    const GameObject& o = *control.gameObject();
    Vec2 at{0.0f};
    if (scene_ == nullptr ||
        !centreOf(*scene_, services.screenWidth, services.screenHeight, o, pickCanvases_, at)) {
        if (say)
            LOG_INFO("click on %s ignored: not on screen", o.path().c_str());
        return false;
    }
    UiPress hit;
    pickPress(*scene_, services.screenWidth, services.screenHeight, at, pickCanvases_, hit);
    // What was hit may be neither a button nor a toggle; reached is then null and can't equal the
    // control, so the press counts as taken.
    const Selectable* reached = hit.button != nullptr ? static_cast<Selectable*>(hit.button)
                                                      : static_cast<Selectable*>(hit.toggle);
    if (reached == &control)
        return true;
    if (say)
        LOG_INFO("click on %s at (%.0f, %.0f) taken by %s", o.path().c_str(),
                 static_cast<double>(at.x), static_cast<double>(at.y),
                 hit.taker != nullptr ? hit.taker->path().c_str() : "nothing (hidden)");
    return false;
}

// The button is queued, not clicked, so its handler runs inside frame() with inCallbacks_ set. A
// waiting capture ends with this one press, and the key's bound button isn't pressed.
void Engine::pressKey(Key key) {
    input.lastDevice = InputDevice::Keyboard;
    if (key == Key::None)
        return;
    if (input.capture.waiting) {
        input.capture.waiting = false;
        input.capture.key = key;
        return;
    }
    if (scene_ != nullptr) {
        if (Button* b = scene_->inputBindings().forKey(key))
            queueClick(*b);
    }
}

void Engine::pressPad(PadButton pad) {
    input.lastDevice = InputDevice::Gamepad;
    if (pad == PadButton::None)
        return;
    if (input.capture.waiting) {
        input.capture.waiting = false;
        input.capture.pad = pad;
        return;
    }
    if (scene_ != nullptr) {
        if (Button* b = scene_->inputBindings().forPad(pad))
            queueClick(*b);
    }
}

// Unlike pressKey() and pressPad(), this leaves lastDevice alone.
bool Engine::pressBack() {
    if (!input.capture.waiting)
        return false;
    input.capture.waiting = false;
    input.capture.cancelled = true;
    return true;
}

void Engine::deliverInterfaceEvents() {
    // Events queued by handlers wait for the next frame.
    std::size_t n = uiEvents_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Copied, because a handler that queues another event can make the vector reallocate.
        UiEvent e = uiEvents_[i];
        // Tested at delivery and not when queued, so a panel opened by an earlier event of the
        // same frame can already take this press.
        if (e.atCentre && !pointerReaches(e.button != nullptr ? static_cast<Selectable&>(*e.button)
                                                              : static_cast<Selectable&>(*e.toggle),
                                          true))
            continue;
        if (e.button != nullptr) {
            if (e.button->acceptsPointer()) {
                e.button->click();
            } else {
                LOG_INFO("click on %s ignored: not interactable or hidden",
                         e.button->gameObject()->path().c_str());
            }
        } else if (e.toggle != nullptr) {
            if (e.toggle->acceptsPointer()) {
                if (e.press) {
                    e.toggle->press();
                } else {
                    e.toggle->setIsOn(e.value);
                }
            } else {
                LOG_INFO("toggle %s ignored: not interactable or hidden",
                         e.toggle->gameObject()->path().c_str());
            }
        }
    }
    // Removes just the events handled above. The count n still holds here because inCallbacks_
    // keeps buildScene(), which clears the list, from running during a handler.
    uiEvents_.erase(uiEvents_.begin(), uiEvents_.begin() + static_cast<std::ptrdiff_t>(n));
}

void Engine::frame(float measuredDelta) {
    if (scene_ == nullptr) {
        LOG_ERROR("frame without a scene: load one first");
        return;
    }
    inCallbacks_ = true;
    // 1. Clock. A measured delta below zero (a clock that went back) counts as no time.
    float unscaled = time.fixedStep ? 1.0f / static_cast<float>(std::max(1, time.targetFrameRate))
                                    : std::clamp(measuredDelta, 0.0f, 1.0f / 3.0f);
    time.unscaledDeltaTime = unscaled;
    // At 60 frames a second and a timeScale of 0.5, deltaTime is 1/120 s while unscaledDeltaTime
    // stays 1/60 s. When time is measured, a stall of 2 s counts as 1/3 s.
    time.deltaTime = unscaled * time.timeScale;
    time.time += static_cast<double>(time.deltaTime);
    time.unscaledTime += static_cast<double>(unscaled);
    time.frameCount += 1;

    // 2. Input.
    input.deliver();
    deliverInterfaceEvents();

    // This reference holds through step 8, since no scene is replaced while inCallbacks_ is set.
    Scene& s = *scene_;
    s.startPending();               // 3
    s.physicsStep(time.deltaTime);  // 4
    s.updateBehaviours();           // 5
    // 6. The services' news first (transfers moved on, video notifications), so a routine that
    // waits on a request resumes in the frame its answer came.
    if (services.http != nullptr)
        services.http->poll();
    // Takes unscaled time, so a timeScale of 0 doesn't stop the video.
    services.rewardedVideo.advance(unscaled);
    s.runScheduled(time.time, time.frameCount);  // 6
    s.advanceMedia(time.deltaTime, unscaled);    // 7
    if (render)
        render(s);  // 8
    // Lowered before the loads below, which are the point where replacing the scene is allowed.
    inCallbacks_ = false;

    if (asyncLoad_ != nullptr) {
        advanceAsyncLoad();
        if (asyncLoad_ == nullptr)
            return;  // the new scene replaced this one
    }
    applyPendingLoad();
}

// Called once at the end of each frame while a load is under way. With three steps and no worker,
// progress reads 0.3, 0.6 and 0.9 after the first three frames, and the fourth builds the scene.
// With no steps, the first call shows 0.9 and the second builds.
void Engine::advanceAsyncLoad() {
    // The preparation's share of the load is 0.9; building the objects is the rest.
    constexpr float kPreparedProgress = 0.9f;
    Preparing& p = *preparing_;
    const std::size_t total = p.steps->size();
    // joinable() tells the two modes apart: a worker stays joinable after its last step, until the
    // reset below joins it.
    if (!p.worker.joinable() && p.done.load() < total) {
        // On this thread: one step at the end of each frame.
        (*p.steps)[p.done.load()]();
        p.done.fetch_add(1);
    }
    const std::size_t done = p.done.load(std::memory_order_acquire);
    asyncLoad_->progress =
        total == 0 ? kPreparedProgress
                   : kPreparedProgress * static_cast<float>(done) / static_cast<float>(total);
    if (done < total)
        return;
    // One frame at 0.9 first, so whatever follows the load sees its preparation complete.
    if (!p.readyShown) {
        p.readyShown = true;
        return;
    }
    // Asked again each frame, so a load can be held at 0.9 for as long as the caller likes.
    if (!asyncLoad_->allowSceneActivation)
        return;
    preparing_.reset();  // joins the worker, whose steps are all done
    auto op = asyncLoad_;
    const int index = asyncIndex_;
    // The load's state is cleared before the build, so a loadSceneAsync() call from the builder
    // starts a new load and isn't handed this finished one. The local op keeps the handle alive,
    // and it is marked done only once the new scene stands.
    asyncLoad_.reset();
    asyncIndex_ = -1;
    buildScene(index);
    op->progress = 1.0f;
    op->isDone = true;
}

void Engine::applicationPause(bool paused) {
    if (scene_ == nullptr)
        return;
    bool outer = inCallbacks_;
    inCallbacks_ = true;
    const std::vector<Behaviour*>& all = scene_->behaviours();
    // Goes by index and reads the size on each pass, so a callback that adds behaviours to the
    // list leaves no stale iterator.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]->isActiveAndEnabled())
            all[i]->onApplicationPause(paused);
    }
    inCallbacks_ = outer;
}

void Engine::applicationQuit() {
    if (scene_ == nullptr)
        return;
    // The old value is put back at the end, so a call from inside a frame doesn't lower the guard
    // early.
    bool outer = inCallbacks_;
    inCallbacks_ = true;
    const std::vector<Behaviour*>& all = scene_->behaviours();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]->isActiveAndEnabled())
            all[i]->onApplicationQuit();
    }
    inCallbacks_ = outer;
}

// The getters made here refer to the engine's live fields, so they read current values and the
// engine must outlive the table.
void Engine::describe(FieldTable& t) {
    auto count = [](const std::uint64_t& v) {
        return [&v](std::size_t) { return FieldTable::number(static_cast<double>(v)); };
    };
    t.add("hapticPulses", count(services.hapticPulses), {});
    t.add("memoryCollections", count(services.memoryCollections), {});
    t.add("qualityLevel", quality.level);
    t.add("skinWeights", quality.skinWeights);
    t.add("timeScale", time.timeScale);
    t.add("quitRequested", services.quitRequested);
    t.add("frameCount", count(time.frameCount), {});
    t.add("time", [this](std::size_t) { return FieldTable::number(time.time); }, {});
    // 0 keyboard, 1 mouse, 2 touch, 3 gamepad; a script sets it to see the hints of each.
    t.add(
        "inputDevice",
        [this](std::size_t) { return FieldTable::number(static_cast<double>(input.lastDevice)); },
        [this](std::size_t, std::string_view v) -> std::string {
            // Exactly one digit passes, which keeps the cast within InputDevice: "2" gives 2,
            // Touch, while "10" fails on its length. A new device needs this range widened.
            if (v.size() != 1 || v[0] < '0' || v[0] > '3')
                return "an input device is 0 (keyboard), 1 (mouse), 2 (touch) or 3 (gamepad)";
            input.lastDevice = static_cast<InputDevice>(v[0] - '0');
            return {};
        });
}

}  // namespace eng
