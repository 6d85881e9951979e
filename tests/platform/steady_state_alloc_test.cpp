// A steady-state frame allocates nothing: a scene whose behaviours invoke, start routines, meet
// triggers and play animations every frame runs 1000 frames with no heap allocation after
// warm-up. The counting operator new forwards to malloc, so the other tests run as before.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/timeline.h"
#include "support/engine_fixture.h"

namespace {
std::atomic<std::size_t> gAllocations{0};
}

// Under AddressSanitizer the sanitizer owns operator new (libraries such as the GL driver's
// compiler mix its aligned and plain forms), so the count is taken only in ordinary builds.
#if defined(__SANITIZE_ADDRESS__)
#define LILYHOP_COUNT_ALLOCATIONS 0
#else
#define LILYHOP_COUNT_ALLOCATIONS 1
#endif

#if LILYHOP_COUNT_ALLOCATIONS
// GCC's inliner takes free() inside a replaced operator delete for a mismatch; it is not one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

class Busy : public eng::Behaviour {
  public:
    const char* typeName() const override { return "Busy"; }
    int ticks = 0;
    int steps = 0;
    int events = 0;
    int enters = 0;
    Busy() {
        registerCall("Tick", [this] {
            cancelInvoke("Tick");
            ++ticks;
        });
        registerCall("Step", [this] { ++events; });
        registerRoutine("Burst", [this] { return burst(); });
    }
    void update() override {
        invoke("Tick", 0.001f);
        invoke("Tick", 0.002f);
        startRoutine("Burst");
        gameObject()->translate({0, 0, 0.05f});
        if (gameObject()->position().z > 20.0f)
            gameObject()->translate({0, 0, -20.0f});
    }
    void onTriggerEnter(eng::Collider&) override { ++enters; }
    eng::Routine burst() {
        for (int i = 0; i < 3; ++i) {
            ++steps;
            co_await eng::waitSeconds(0.001f);
        }
    }
};

TEST(SteadyState, AThousandBusyFramesAllocateNothingAfterWarmUp) {
    if (!LILYHOP_COUNT_ALLOCATIONS)
        GTEST_SKIP() << "allocations are counted only without AddressSanitizer";
    std::vector<Busy*> busy;
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->addState("Swim", 0.25f, true).events.push_back({0.5f, "Step"});
    enginetest::Harness h([&](eng::Scene& s) {
        for (int i = 0; i < 20; ++i) {
            auto& o = s.create("Mover");
            o.setPosition({0, 0, static_cast<float>(i)});
            auto& c = o.add<eng::BoxCollider>();
            c.isTrigger = i % 2 == 0;
            busy.push_back(&o.add<Busy>());
            o.add<eng::Animator>().setController(controller);
            auto& tl = o.add<eng::Timeline>();
            tl.duration = 1.0;
            tl.wrap = eng::Timeline::Wrap::Loop;
            tl.signals.push_back({0.5, &o, "Step"});
            tl.play();
        }
    });
    h.frames(120);
    const std::size_t before = gAllocations.load();
    h.frames(1000);
    const std::size_t allocations = gAllocations.load() - before;
    EXPECT_EQ(allocations, 0u);
    // The frames did the work they were meant to.
    // Tick cancels the calls its own update has just scheduled, so it runs every other frame.
    EXPECT_GT(busy[0]->ticks, 450);
    EXPECT_GT(busy[0]->steps, 2900);
    EXPECT_GT(busy[0]->events, 40);
    int enters = 0;
    for (Busy* b : busy) enters += b->enters;
    EXPECT_GT(enters, 0);
}

}  // namespace
