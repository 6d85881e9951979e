// Timed routines: C++20 coroutines that wait a number of scaled seconds, or one frame, and
// resume between frames. Their frames come from a fixed pool, so starting one during a run
// allocates nothing.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>

namespace eng {

class Routine {
  public:
    enum class WaitKind { None, Seconds, Frame };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        float waitSeconds = 0.0f;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    // Hands the coroutine over to the scheduler, which destroys it when it ends or is stopped.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_{};
};

// co_await waitSeconds(0.01f): resume in the first step whose scaled time is at or past now + s.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = Routine::WaitKind::Seconds;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(float s) {
    return WaitSeconds{s};
}

// co_await nextFrame(): resume in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = Routine::WaitKind::Frame;
    }
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() {
    return {};
}

// Pool statistics, for tests and the allocation benchmark.
struct RoutinePoolStats {
    std::size_t blockSize;
    std::size_t capacity;
    std::size_t inUse;
    std::size_t overflows;  // frames that did not fit and went to the heap (logged)
};
RoutinePoolStats routinePoolStats();

}  // namespace eng
