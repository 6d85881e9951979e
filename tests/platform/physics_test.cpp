// Trigger pairing, enter and exit, colliders that leave silently, the sort and sweep, rigid-body
// velocity and ray casts with layer masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/random.h"
#include "support/engine_fixture.h"

namespace {

using enginetest::Harness;
using enginetest::Recorder;

// Places colliders in a scene, steps frames and checks which trigger callbacks, contacts, bounds
// and ray hits result. Two-object tests share a fixture that keeps a collider and a recorder on
// both sides and filters their common journal down to enter and exit entries. A stepped frame runs
// the physics, so a move made between frames is seen at the next one. Where the expected result is
// not a fixed list, it is computed the plain way, by testing pairs one by one or transforming
// corners, and compared with the engine's sorted or cached answer.
enum class Shape { Box, Sphere };

// The object owns the new collider; the reference is handed back so that the caller can change its
// shape or switch it off later.
eng::Collider& addCollider(eng::GameObject& o, Shape shape, bool trigger) {
    eng::Collider* c = nullptr;
    if (shape == Shape::Box) {
        c = &o.add<eng::BoxCollider>();
    } else {
        c = &o.add<eng::SphereCollider>();
    }
    c->isTrigger = trigger;
    return *c;
}

// Two objects, each with a collider and a recorder; B starts far away along z.
struct Pair {
    // The recorders write here through a pointer, so the journal is declared before the harness
    // and outlives it. The pointers below come before it too, because its constructor fills them.
    std::vector<std::string> journal;
    eng::GameObject* a = nullptr;
    eng::GameObject* b = nullptr;
    eng::Collider* ca = nullptr;
    eng::Collider* cb = nullptr;
    Recorder* ra = nullptr;
    Recorder* rb = nullptr;
    Harness h;
    Pair(Shape sa, bool ta, Shape sb, bool tb)
        : h([&](eng::Scene& s) {
              a = &s.create("A");
              ca = &addCollider(*a, sa, ta);
              ra = &a->add<Recorder>(&journal, "A");
              b = &s.create("B");
              // Ten units apart, shapes of unit size cannot touch, so the settling frame in the
              // constructor produces no contact.
              b->setPosition({0, 0, 10});
              cb = &addCollider(*b, sb, tb);
              rb = &b->add<Recorder>(&journal, "B");
          }) {
        // This frame takes in the first start and update calls; clearing the journal afterwards
        // leaves only what a test causes.
        h.frames(1);
        journal.clear();
    }
    // Only the trigger events, in order.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& j : journal) {
            // Entries look like "A.enter:B". Matching the dot and the colon as well picks out the
            // event part and not a name that happens to contain the word.
            if (j.find(".enter:") != std::string::npos || j.find(".exit:") != std::string::npos)
                out.push_back(j);
        }
        return out;
    }
};

struct PairingCase {
    Shape sa;
    bool ta;
    Shape sb;
    bool tb;
    bool meets;
};

class Pairing : public ::testing::TestWithParam<PairingCase> {};

// B jumps half a unit from A's centre for one frame and away again for the next, so a pair that
// can meet gives exactly one enter and one exit on each side.
TEST_P(Pairing, APairMeetsOnlyWhenAtLeastOneIsATrigger) {
    const PairingCase& c = GetParam();
    Pair p(c.sa, c.ta, c.sb, c.tb);
    p.b->setPosition({0, 0, 0.5f});
    p.h.frames(1);
    p.b->setPosition({0, 0, 10});
    p.h.frames(1);
    if (c.meets) {
        // Each side hears about the other; exits follow when the overlap ends.
        EXPECT_EQ(p.events(),
                  (std::vector<std::string>{"A.enter:B", "B.enter:A", "A.exit:B", "B.exit:A"}));
    } else {
        EXPECT_TRUE(p.events().empty());
    }
}

// Box against box is tried with the trigger on either side, since the result must not depend on
// which collider comes first.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Pairing,
    ::testing::Values(PairingCase{Shape::Box, true, Shape::Box, true, true},
                      PairingCase{Shape::Box, true, Shape::Box, false, true},
                      PairingCase{Shape::Box, false, Shape::Box, true, true},
                      PairingCase{Shape::Box, false, Shape::Box, false, false},
                      PairingCase{Shape::Sphere, true, Shape::Box, false, true},
                      PairingCase{Shape::Sphere, false, Shape::Sphere, true, true},
                      PairingCase{Shape::Sphere, false, Shape::Sphere, false, false}));

struct DistanceCase {
    Shape sa;
    Shape sb;
    eng::Vec3 offset;  // of B from A; unit box (half 0.5) and sphere of radius 0.5
    bool overlaps;
};

class Overlap : public ::testing::TestWithParam<DistanceCase> {};

// Both colliders are triggers, so only the geometry decides. An overlap gives two events, one
// enter for each side.
TEST_P(Overlap, ShapesMeetOnlyWhereTheyTouch) {
    const DistanceCase& c = GetParam();
    Pair p(c.sa, true, c.sb, true);
    p.b->setPosition(c.offset);
    p.h.frames(1);
    EXPECT_EQ(p.events().size(), c.overlaps ? 2u : 0u);
}

// Spheres offset by 0.8 on two axes are 1.13 apart, more than their radii together, though their
// bounds overlap. For the box at 0.9 on two axes the nearest corner lies at {0.4, 0.4}, 0.57 from
// the sphere's centre and outside its radius of 0.5. At 0.9 on one axis the nearest face is only
// 0.4 away.
INSTANTIATE_TEST_SUITE_P(
    Offsets, Overlap,
    ::testing::Values(DistanceCase{Shape::Box, Shape::Box, {0, 0, 0.99f}, true},
                      DistanceCase{Shape::Box, Shape::Box, {0, 0, 1.01f}, false},
                      DistanceCase{Shape::Box, Shape::Box, {1.01f, 0, 0}, false},
                      DistanceCase{Shape::Sphere, Shape::Sphere, {0, 0.99f, 0}, true},
                      // Bounds overlap, spheres do not: corner to corner.
                      DistanceCase{Shape::Sphere, Shape::Sphere, {0.8f, 0.8f, 0}, false},
                      DistanceCase{Shape::Sphere, Shape::Box, {0.9f, 0.9f, 0}, false},
                      DistanceCase{Shape::Sphere, Shape::Box, {0.9f, 0, 0}, true}));

TEST(Triggers, EnterOnceWhileTheOverlapLastsAndExitOnceWhenItEnds) {
    Pair p(Shape::Box, true, Shape::Box, false);
    // B walks through A along z, 0.1 a frame.
    std::vector<std::uint64_t> enterFrames, exitFrames;
    for (int i = 0; i <= 40; ++i) {
        p.b->setPosition({0, 0, -2.0f + 0.1f * static_cast<float>(i)});
        // The count before the step marks where this frame's events begin, so each event is tied
        // to the frame that sent it.
        std::size_t before = p.events().size();
        p.h.frames(1);
        for (std::size_t e = before; e < p.events().size(); ++e) {
            if (p.events()[e] == "A.enter:B")
                enterFrames.push_back(p.h.engine.time.frameCount);
            if (p.events()[e] == "A.exit:B")
                exitFrames.push_back(p.h.engine.time.frameCount);
        }
    }
    // These stop the test when a count is wrong, because the next check reads the first element of
    // both lists.
    ASSERT_EQ(enterFrames.size(), 1u);
    ASSERT_EQ(exitFrames.size(), 1u);
    // Overlapping while |z| <= 1: from z = -1.0 (i = 10) to z = 1.0 (i = 30).
    EXPECT_NEAR(static_cast<double>(exitFrames[0] - enterFrames[0]), 21.0, 1.0);
}

// Ways for a pair to end without its shapes moving apart. The collider can be switched off by its
// own flag or through its object, on either side of the pair.
enum class Leave { DisableCollider, DeactivateObject, DeactivateTriggerObject };

class LeavingSilently : public ::testing::TestWithParam<Leave> {};

// The shapes stay in place throughout, so an event can come only from the switch. Leaving must
// drop the contact without an exit, and coming back must count as a new meeting.
TEST_P(LeavingSilently, NoExitWhenAColliderStopsTakingPartAndEnterAgainWhenItComesBack) {
    Pair p(Shape::Box, true, Shape::Box, false);
    p.b->setPosition({0, 0, 0.2f});
    p.h.frames(1);
    ASSERT_EQ(p.events().size(), 2u);
    p.journal.clear();
    // The argument is the new state: false takes the collider out and true puts it back.
    auto off = [&](bool back) {
        switch (GetParam()) {
            case Leave::DisableCollider:
                p.cb->enabled = back;
                break;
            case Leave::DeactivateObject:
                p.b->setActive(back);
                break;
            case Leave::DeactivateTriggerObject:
                p.a->setActive(back);
                break;
        }
    };
    off(false);
    // In the first two cases A's recorder is still listening, so the silence is not merely due to
    // having no one to hear an exit.
    p.h.frames(3);
    EXPECT_TRUE(p.events().empty()) << "a collider that stopped taking part sent an exit";
    off(true);
    // Two frames rather than one: the enter must come once and not be repeated while the overlap
    // lasts.
    p.h.frames(2);
    EXPECT_EQ(p.events(), (std::vector<std::string>{"A.enter:B", "B.enter:A"}));
    // One pair counts as one contact, although both of its sides were told.
    EXPECT_EQ(p.h.scene().physics().contactCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingSilently,
                         ::testing::Values(Leave::DisableCollider, Leave::DeactivateObject,
                                           Leave::DeactivateTriggerObject));

TEST(Triggers, ADisabledBehaviourHearsNothingAndTheOthersOnItsObjectStillDo) {
    std::vector<std::string> journal;
    Recorder* quiet = nullptr;
    Harness h([&](eng::Scene& s) {
        auto& a = s.create("A");
        a.add<eng::BoxCollider>().isTrigger = true;
        a.add<Recorder>(&journal, "first");
        // The silent recorder sits between the two others, so a delivery that stopped at it would
        // lose the third one's event.
        quiet = &a.add<Recorder>(&journal, "second");
        a.add<Recorder>(&journal, "third");
        s.create("B").add<eng::BoxCollider>();
    });
    quiet->setEnabled(false);
    // Drops the entries from waking and from the disabling above, which leaves those of the
    // physics frame.
    journal.clear();
    h.frames(1);
    std::vector<std::string> events;
    for (const auto& j : journal) {
        if (j.find("enter") != std::string::npos)
            events.push_back(j);
    }
    // In the order of the behaviours on the object.
    EXPECT_EQ(events, (std::vector<std::string>{"first.enter:B", "third.enter:B"}));
}

// Switches a third collider off from inside an enter callback, then on again in the same frame.
class SwitchesOther : public eng::Behaviour {
  public:
    const char* typeName() const override { return "SwitchesOther"; }
    eng::Collider* other = nullptr;
    // Runs in the middle of the delivery of a step's events, so the change can affect pairs that
    // were found in that step but not yet told.
    void onTriggerEnter(eng::Collider&) override {
        if (other != nullptr)
            other->enabled = false;
    }
};

// A pair found in a step must not count as told when its events were dropped. Otherwise the next
// step would take it for an old contact and C would never hear of it.
TEST(Triggers, AnEnterDroppedBecauseAnEarlierCallbackSwitchedTheColliderOffIsSentWhenItReturns) {
    std::vector<std::string> journal;
    eng::Collider* late = nullptr;
    Harness h([&](eng::Scene& s) {
        auto& a = s.create("A");
        a.add<eng::BoxCollider>().isTrigger = true;
        auto& sw = a.add<SwitchesOther>();
        auto& b = s.create("B");
        b.add<eng::BoxCollider>();
        auto& c = s.create("C");
        late = &c.add<eng::BoxCollider>();
        c.add<Recorder>(&journal, "C");
        sw.other = late;
    });
    h.frames(1);  // A meets B and C at once; A's callback for B switches C off first
    bool cEntered = false;
    // The journal also holds C's other callbacks, so the entry is searched for instead of
    // comparing the whole list.
    for (const auto& j : journal) cEntered = cEntered || j == "C.enter:A";
    ASSERT_FALSE(cEntered);
    late->enabled = true;  // back before the next physics step, still overlapping A
    auto* sw = h.scene().find("A")->getComponent<SwitchesOther>();
    // Left in place, this would switch C off again at A's enter for C, before C's own side is
    // told.
    sw->other = nullptr;
    h.frames(1);
    cEntered = false;
    for (const auto& j : journal) cEntered = cEntered || j == "C.enter:A";
    EXPECT_TRUE(cEntered) << "C overlaps A and never heard the enter";
}

// Compares the number of contacts with a test of all 1770 pairs that 60 colliders can form. Fixed
// seeds make a failing layout repeatable.
TEST(Triggers, SortAndSweepFindsExactlyThePairsThatOverlap) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        std::vector<eng::Collider*> colliders;
        // Declared outside the callback because the same sequence goes on to supply the moves in
        // the later steps.
        eng::Random rnd(seed);
        Harness h([&](eng::Scene& s) {
            for (int i = 0; i < 60; ++i) {
                std::string name = "C";
                name += std::to_string(i);  // GCC 12 at -O3 misreads "C" + to_string as overlapping
                auto& o = s.create(name);
                // A strip 3 wide and 20 long puts the unit shapes close enough together for both
                // overlaps and near misses.
                o.setPosition({rnd.range(-1.5f, 1.5f), 0, rnd.range(0.0f, 20.0f)});
                bool sphere = rnd.range(0, 2) == 1;
                auto& c = addCollider(o, sphere ? Shape::Sphere : Shape::Box, rnd.range(0, 3) == 0);
                // The lengths along z differ, so a long box can reach past several that start
                // after it, and the order of the starts is not that of the ends. The cast holds
                // because addCollider makes a box whenever sphere is false.
                if (!sphere)
                    static_cast<eng::BoxCollider&>(c).size = {1.0f, 1.0f, rnd.range(0.5f, 4.0f)};
                colliders.push_back(&c);
            }
        });
        for (int step = 0; step < 5; ++step) {
            // Small moves change the order along z from step to step. Pairs part as well as meet,
            // so contacts must also be removed for the count to agree.
            for (eng::Collider* c : colliders)
                c->gameObject()->translate({0, 0, rnd.range(-0.5f, 0.5f)});
            h.frames(1);
            std::size_t expected = 0;
            for (std::size_t i = 0; i < colliders.size(); ++i) {
                for (std::size_t j = i + 1; j < colliders.size(); ++j) {
                    const eng::Collider& x = *colliders[i];
                    const eng::Collider& y = *colliders[j];
                    // Two solid colliders form no contact, whatever their positions.
                    if (!x.isTrigger && !y.isTrigger)
                        continue;
                    // The shape test is the engine's own, so this checks which pairs are found and
                    // kept, not the geometry. Nothing has moved since the step, so the bounds here
                    // are the ones it used.
                    expected += eng::overlaps(x, x.worldBounds(), y, y.worldBounds()) ? 1 : 0;
                }
            }
            EXPECT_EQ(h.scene().physics().contactCount(), expected)
                << "seed " << seed << " step " << step;
        }
    }
}

// Sixty frames are one second, so the free body moves by its velocity once: y to -3 and z to 6.
// With gravity added, y would have gone lower.
TEST(Rigidbodies, VelocityIsIntegratedUnlessKinematicOrInactive) {
    eng::Rigidbody* moving = nullptr;
    eng::Rigidbody* kinematic = nullptr;
    eng::Rigidbody* asleep = nullptr;
    Harness h([&](eng::Scene& s) {
        moving = &s.create("M").add<eng::Rigidbody>();
        kinematic = &s.create("K").add<eng::Rigidbody>();
        kinematic->isKinematic = true;
        asleep = &s.create("S").add<eng::Rigidbody>();
    });
    for (auto* rb : {moving, kinematic, asleep}) rb->velocity = {0, -3.0f, 6.0f};
    asleep->gameObject()->setActive(false);
    h.frames(60);
    EXPECT_NEAR(moving->gameObject()->position().z, 6.0f, 1e-3f);
    EXPECT_NEAR(moving->gameObject()->position().y, -3.0f, 1e-3f);
    // Compared exactly: a body that is never moved keeps its zero position without rounding.
    EXPECT_EQ(kinematic->gameObject()->position(), eng::Vec3(0.0f));
    EXPECT_EQ(asleep->gameObject()->position(), eng::Vec3(0.0f));
}

// ------------------------------------------------------------------------------ ray casts

struct RayCase {
    std::uint32_t mask;
    bool hitTriggers;
    const char* expected;  // name of the object hit, or "" for none
    float distance;
};

class Raycasts : public ::testing::TestWithParam<RayCase> {};

// The objects stand in line along z, so the nearest one that passes the mask, trigger and enabled
// checks must win. The disabled box stands in front of the others and would give 1.5 if it took
// part.
TEST_P(Raycasts, NearestHitAmongTheMaskedLayers) {
    const RayCase& c = GetParam();
    eng::Collider* disabled = nullptr;
    Harness h([&](eng::Scene& s) {
        auto& near = s.create("NearTrigger");  // layer 2, a trigger, 5 ahead
        near.setLayer(2);
        near.setPosition({0, 0, 5});
        near.add<eng::BoxCollider>().isTrigger = true;
        auto& far = s.create("FarBox");  // layer 3, 10 ahead
        far.setLayer(3);
        far.setPosition({0, 0, 10});
        far.add<eng::BoxCollider>();
        auto& ball = s.create("Ball");  // layer 4, 20 ahead, radius 1
        ball.setLayer(4);
        ball.setPosition({0, 0, 20});
        ball.add<eng::SphereCollider>().radius = 1.0f;
        auto& off = s.create("Disabled");  // layer 3 but switched off, 2 ahead
        off.setLayer(3);
        off.setPosition({0, 0, 2});
        disabled = &off.add<eng::BoxCollider>();
    });
    disabled->enabled = false;
    eng::RaycastHit hit;
    // The direction has length 2 on purpose. The distance must still be in world units, 4.5 to the
    // first box and not 2.25.
    bool found =
        h.scene().physics().raycast({0, 0, 0}, {0, 0, 2}, 50.0f, c.mask, hit, c.hitTriggers);
    // In a case without a hit the test ends here, before a collider is read from a result that was
    // not filled in.
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
}

// A unit box at 5 is hit at 4.5, and the ball of radius 1 at 20 is hit at 19. With layers 2 and 4
// and triggers left out, the near box is skipped for being a trigger and the far one for its
// layer, so the ball remains.
INSTANTIATE_TEST_SUITE_P(Masks, Raycasts,
                         ::testing::Values(RayCase{0xffffffffu, true, "NearTrigger", 4.5f},
                                           RayCase{0xffffffffu, false, "FarBox", 9.5f},
                                           RayCase{1u << 3, true, "FarBox", 9.5f},
                                           RayCase{1u << 4, true, "Ball", 19.0f},
                                           RayCase{(1u << 2) | (1u << 4), false, "Ball", 19.0f},
                                           RayCase{1u << 0, true, "", 0},
                                           RayCase{0u, true, "", 0}));

// The box's front face is at 9.5, so a reach of 9.0 falls short and 9.6 arrives. A box behind the
// ray is not hit, and a direction of zero length, which cannot be normalised, is answered with no
// hit.
TEST(Raycasts, MaxDistanceAndAZeroDirection) {
    Harness h([](eng::Scene& s) {
        auto& box = s.create("Box");
        box.setPosition({0, 0, 10});
        box.add<eng::BoxCollider>();
    });
    eng::RaycastHit hit;
    EXPECT_FALSE(h.scene().physics().raycast({0, 0, 0}, {0, 0, 1}, 9.0f, ~0u, hit));
    EXPECT_TRUE(h.scene().physics().raycast({0, 0, 0}, {0, 0, 1}, 9.6f, ~0u, hit));
    EXPECT_FALSE(h.scene().physics().raycast({0, 0, 0}, {0, 0, -1}, 100.0f, ~0u, hit));
    EXPECT_FALSE(h.scene().physics().raycast({0, 0, 0}, {0, 0, 0}, 100.0f, ~0u, hit));
}

}  // namespace

namespace {

// Multiplies the local matrices up to the root without reading the engine's cached world matrix,
// so a stale cache cannot leak into the expected bounds.
eng::Mat4 worldFromScratchPhysics(const eng::GameObject& o) {
    eng::Mat4 m = o.localMatrix();
    for (const eng::GameObject* p = o.parent(); p != nullptr; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

// World bounds are cached until the object's matrix or the collider's shape changes; each
// kind of change must show in the next read.
struct BoundsChange {
    // Becomes part of the test's name through the generator, so it must be unique and free of
    // spaces.
    const char* name;
    std::function<void(eng::GameObject& parent, eng::GameObject& self, eng::BoxCollider& box,
                       eng::SphereCollider& sphere)>
        change;
};

class CachedBounds : public ::testing::TestWithParam<BoundsChange> {};

// Reads both bounds once to fill the caches, makes one change and compares the next read with
// bounds rebuilt from the present pose and shape.
TEST_P(CachedBounds, FollowTheObjectAndTheShape) {
    eng::GameObject *parent = nullptr, *self = nullptr;
    eng::BoxCollider* box = nullptr;
    eng::SphereCollider* sphere = nullptr;
    Harness h([&](eng::Scene& s) {
        parent = &s.create("Block");
        parent->setLocalPosition({0, 0, 10});
        self = &s.create("Pad", parent);
        self->setLocalPosition({1, 0, 0});
        box = &self->add<eng::BoxCollider>();
        box->size = {2, 1, 2};
        sphere = &self->add<eng::SphereCollider>();
        sphere->radius = 0.5f;
    });
    (void)box->worldBounds();
    (void)sphere->worldBounds();
    // The two reads just above matter: with empty caches, this change could go unnoticed by them
    // and the test would still pass.
    GetParam().change(*parent, *self, *box, *sphere);
    // What the bounds must be, from the pose and shape as they are now.
    const eng::Mat4 m = worldFromScratchPhysics(*self);
    // Starts inside out, so the first corner replaces both limits.
    eng::Vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        eng::Vec3 h2 = box->size * 0.5f;
        // The three low bits of i choose the sign on each axis: i = 5 is binary 101 and gives +x,
        // -y, +z. Counting from 0 to 7 visits the eight corners once each.
        eng::Vec3 corner = box->center + eng::Vec3((i & 1) ? h2.x : -h2.x, (i & 2) ? h2.y : -h2.y,
                                                   (i & 4) ? h2.z : -h2.z);
        // A fourth component of 1 makes the matrix's translation apply to the corner.
        eng::Vec3 w(m * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    const eng::Aabb b = box->worldBounds();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(b.min[k], lo[k], 1e-4f) << "box min " << k;
        EXPECT_NEAR(b.max[k], hi[k], 1e-4f) << "box max " << k;
    }
    const eng::Vec3 centre(m * glm::vec4(sphere->center, 1.0f));
    // The length of a matrix column is the scale along that axis. A sphere stays a sphere and
    // takes the largest: under a scale of {3, 1, 3} a radius of 0.5 becomes 1.5.
    const float scale = std::max(
        {glm::length(eng::Vec3(m[0])), glm::length(eng::Vec3(m[1])), glm::length(eng::Vec3(m[2]))});
    const eng::Aabb sb = sphere->worldBounds();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(sb.min[k], centre[k] - sphere->radius * scale, 1e-4f) << "sphere min " << k;
        EXPECT_NEAR(sb.max[k], centre[k] + sphere->radius * scale, 1e-4f) << "sphere max " << k;
    }
    EXPECT_NEAR(sphere->worldRadius(), sphere->radius * scale, 1e-5f);
}

// "Nothing" checks that a repeated read returns the same bounds. "Reparented" keeps the local
// position, so the centre of the shapes drops from z = 10 to 0.
INSTANTIATE_TEST_SUITE_P(
    Changes, CachedBounds,
    ::testing::Values(BoundsChange{"Nothing", [](auto&, auto&, auto&, auto&) {}},
                      BoundsChange{"ParentMoves",
                                   [](auto& parent, auto&, auto&, auto&) {
                                       parent.translate({0, 0, 5});
                                   }},
                      BoundsChange{"ParentTurnsAndScales",
                                   [](auto& parent, auto&, auto&, auto&) {
                                       // The box's half extents of 1 in x and z become 3, and the
                                       // 45 degree turn widens its bounds to about 4.24 either
                                       // side of the centre. Moving only the two extreme corners
                                       // would miss that.
                                       parent.setLocalEulerAngles({0, 45, 0});
                                       parent.setLocalScale({3, 1, 3});
                                   }},
                      BoundsChange{"SelfMoves",
                                   [](auto&, auto& self, auto&, auto&) {
                                       self.setLocalPosition({-2, 1, 0});
                                   }},
                      BoundsChange{"SizeAndCentre",
                                   [](auto&, auto&, auto& box, auto& sphere) {
                                       // Shape fields are written directly, with no call to
                                       // announce it, so the next read has to notice that they
                                       // differ. The box then spans -1 to 3 in y.
                                       box.size = {4, 4, 4};
                                       box.center = {0, 1, 0};
                                       sphere.center = {0, 0, 2};
                                   }},
                      BoundsChange{"Radius",
                                   [](auto&, auto&, auto&, auto& sphere) { sphere.radius = 2.0f; }},
                      BoundsChange{"Reparented", [](auto&, auto& self, auto&,
                                                    auto&) { self.setParent(nullptr, false); }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
