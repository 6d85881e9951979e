// Scene objects: re-parenting that keeps the world pose, Euler angles, component lookup, and
// the order of awake, onEnable, onDisable and start.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "support/engine_fixture.h"

namespace {

using enginetest::Harness;
using enginetest::Recorder;

// Builds small object trees through the harness, changes them and compares what the engine reports
// with values worked out by hand or recomputed by walking up the parents. Pose tests record or
// derive the world pose, write or re-parent, then read back within a tolerance. Activation tests
// let recorders append their callbacks to a shared journal and compare it as an exact sequence,
// clearing it between steps. The scene callback runs before anything wakes, so state set inside it
// counts as the built state, while later changes take effect on a live scene.
void expectNear(eng::Vec3 a, eng::Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Same rotation whatever the sign of the quaternion.
void expectSameRotation(eng::Quat a, eng::Quat b) {
    // For unit quaternions the dot product is the cosine of half the angle between them. A
    // tolerance of 1e-5 therefore lets the two rotations differ by about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

// The pose given to the new parent and the scale above it. The child's own world pose is the same
// in the cases, apart from its turn.
struct ParentCase {
    const char* name;
    eng::Vec3 parentPos;
    eng::Vec3 parentEuler;
    eng::Vec3 parentScale;
    eng::Vec3 grandScale;     // of the parent's own parent
    bool childTurned = true;  // a turned child under a non-uniform scale would need a skew
};

class Reparent : public ::testing::TestWithParam<ParentCase> {};

// Records the child's world pose while it is a root, then moves it under the parent and out again.
// Both moves must rewrite the local pose so that the recorded world pose still holds.
TEST_P(Reparent, KeepsTheWorldPoseUnderTheNewParentAndBack) {
    const ParentCase& c = GetParam();
    eng::GameObject* child = nullptr;
    eng::GameObject* parent = nullptr;
    Harness h([&](eng::Scene& s) {
        auto& grand = s.create("Grand");
        grand.setLocalScale(c.grandScale);
        // An offset on the grandparent keeps the parent's local position different from its world
        // position, so mixing up the two spaces shows.
        grand.setLocalPosition({1, 2, 3});
        parent = &s.create("Pad", &grand);
        parent->setLocalPosition(c.parentPos);
        parent->setLocalEulerAngles(c.parentEuler);
        parent->setLocalScale(c.parentScale);
        child = &s.create("Frog");
    });
    child->setPosition({4.0f, -1.0f, 12.5f});
    if (c.childTurned)
        child->setEulerAngles({10, 30, 0});
    // The scale is uniform, so the child's own turn adds no skew; whether one is needed depends on
    // the parents alone.
    child->setLocalScale({2, 2, 2});
    const eng::Vec3 pos = child->position();
    const eng::Quat rot = child->rotation();
    const eng::Vec3 scale = child->lossyScale();

    // Without a second argument the world pose is kept. In the "scaled" case the parent stands at
    // {1, 2, 8}, so the child's local position becomes {1.5, -6, 1.5} and its local scale {1, 4,
    // 0.667}.
    child->setParent(parent);
    EXPECT_EQ(child->parent(), parent);
    expectNear(child->position(), pos, 1e-4f, "position under the parent");
    expectSameRotation(child->rotation(), rot);
    expectNear(child->lossyScale(), scale, 1e-4f, "scale under the parent");

    child->setParent(nullptr);
    expectNear(child->position(), pos, 1e-4f, "position back at the root");
    expectSameRotation(child->rotation(), rot);
    expectNear(child->lossyScale(), scale, 1e-4f, "scale back at the root");
    // A path of one name is looked up among the roots, so this shows that the child was listed
    // there again and not merely cut off from its parent.
    EXPECT_EQ(h.scene().find("Frog"), child);
}

// A frog sent to a spot far down the river, under its pad (turned and scaled inside a scaled
// block), reads back at that spot: the arrival on a pad is a vector equality, and a frog that
// never compares equal to its target never lands.
TEST(WorldPosition, WrittenUnderAParentReadsBackEqualFarDownTheRiver) {
    eng::GameObject* frog = nullptr;
    eng::GameObject* block = nullptr;
    Harness h([&](eng::Scene& s) {
        auto& env = s.create("Environment");
        env.setLocalPosition({0.0f, 0.0f, 0.0f});
        block = &s.create("Block", &env);
        block->setLocalScale({3.0f, 1.0f, 5.0f});
        auto& pad = s.create("Pad", block);
        // The block's scale turns this offset into {1.2, 0, -2.5}. With the block at z + 2.5 the
        // pad lies at {1.2, 0, z}, and the spot below is 0.365 further along z.
        pad.setLocalPosition({0.4f, 0.0f, -0.5f});
        pad.setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        // The pad's turn swaps its y and z axes against the block's. Its y scale of 1/5 meets the
        // block's z scale of 5, and 1/3 meets 3, so the frog sees a net scale of 1.
        pad.setLocalScale({1.0f / 3.0f, 1.0f / 5.0f, 1.0f});
        frog = &s.create("Frog", &pad);
        // This turn undoes the pad's, which leaves the frog upright in the world.
        frog->setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    });
    int missed = 0;
    for (int row = 0; row < 2000; ++row) {
        // Multiples of 2.5 are exact in a float at this size; the added fraction is not, so
        // rounding really takes part. Near z = 5000 neighbouring floats lie about 0.0005 apart.
        const float z = 2.5f * static_cast<float>(row) + 0.11376f;
        block->setLocalPosition({0.0f, 0.0f, z + 2.5f});
        const eng::Vec3 spot{1.2f, 0.0f, z + 0.365f};
        frog->setPosition(spot);
        // The write is converted to a local position and the read back to a world one, so both
        // roundings are in the value compared here. Misses are counted, which gives one failure
        // with a total instead of thousands.
        if (!eng::approxEqual(frog->position(), spot))
            ++missed;
    }
    EXPECT_EQ(missed, 0) << "rows up to z 5000 where the frog never arrives";
}

// A turned child needs a net parent scale that is uniform. In the scaled block the quarter turn
// pairs 1/3 with 3, 0.2 with 5 and 1 with 1, so the product is 1 on each axis. The "scaled" case
// has no such balance and leaves the child unturned.
INSTANTIATE_TEST_SUITE_P(
    Parents, Reparent,
    ::testing::Values(
        ParentCase{"plain", {0, 0, 5}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}},
        ParentCase{"rotated", {3, 0, 5}, {0, 90, 0}, {1, 1, 1}, {1, 1, 1}},
        ParentCase{"tilted", {3, 1, 5}, {20, 45, 10}, {1, 1, 1}, {1, 1, 1}},
        ParentCase{"scaled", {0, 0, 5}, {0, 0, 0}, {2, 0.5f, 3}, {1, 1, 1}, false},
        ParentCase{
            "turned in a scaled block", {0, 0, 5}, {-90, 0, 0}, {1.0f / 3, 0.2f, 1}, {3, 1, 5}},
        ParentCase{"rotated and scaled", {-2, 0, 7}, {0, 135, 0}, {1.5f, 1.5f, 1.5f}, {1, 1, 1}},
        ParentCase{
            "under a scaled grandparent", {1, 1, 1}, {0, -60, 0}, {0.5f, 0.5f, 0.5f}, {2, 2, 2}}));

TEST(Reparent, WithoutKeepingTheWorldPoseTheLocalPoseStays) {
    eng::GameObject* child = nullptr;
    eng::GameObject* parent = nullptr;
    Harness h([&](eng::Scene& s) {
        parent = &s.create("P");
        parent->setPosition({0, 0, 10});
        child = &s.create("C");
        child->setPosition({1, 0, 0});
    });
    // With false the local numbers stay and the object jumps in the world: {1, 0, 0} under a
    // parent at z = 10 ends up at {1, 0, 10}.
    child->setParent(parent, false);
    expectNear(child->localPosition(), {1, 0, 0}, 1e-6f, "local");
    expectNear(child->position(), {1, 0, 10}, 1e-5f, "world");
}

// Either move would close a loop in the parent chain, and a walk up the parents would then never
// reach a root. A refused call logs one error and leaves the tree as it was.
TEST(Reparent, UnderItselfOrItsOwnChildIsRefused) {
    enginetest::LogCapture logs;
    eng::GameObject* a = nullptr;
    eng::GameObject* b = nullptr;
    Harness h([&](eng::Scene& s) {
        a = &s.create("A");
        b = &s.create("B", a);
    });
    a->setParent(b);
    a->setParent(a);
    EXPECT_EQ(logs.errors(), 2u);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

struct EulerCase {
    eng::Vec3 euler;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// Converts angles to a quaternion and back. The input may lie outside one turn, but the angles
// read back must lie in [0, 360), so the input is wrapped before comparing.
TEST_P(EulerRoundTrip, ReadsBackWhatWasSet) {
    eng::Vec3 e = GetParam().euler;
    eng::Vec3 back = eng::toEulerDegrees(eng::fromEulerDegrees(e));
    auto wrapped = [](float d) {
        // fmod keeps the sign of its first argument: -20 stays -20 and needs a full turn added to
        // become 340.
        float w = std::fmod(d, 360.0f);
        return w < 0 ? w + 360.0f : w;
    };
    for (int i = 0; i < 3; ++i) {
        float diff = std::abs(wrapped(e[i]) - back[i]);
        // Measured around the circle, because 0 may read back as 359.999: the plain difference is
        // 359.999, the distance around only 0.001.
        EXPECT_LT(std::min(diff, 360.0f - diff), 1e-2f) << "axis " << i;
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
    }
}

// The x angles stay within 90 degrees of level (350 counts as -10). Beyond that another triple
// describes the same rotation and could be read back instead, and at exactly 90 the y and z turns
// act about the same axis. 89 comes close to that point without reaching it.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{0, 90, 0}},
                                           EulerCase{{0, 180, 0}}, EulerCase{{0, 270, 0}},
                                           EulerCase{{30, 0, 0}}, EulerCase{{0, 0, 45}},
                                           EulerCase{{10, 20, 30}}, EulerCase{{350, 200, 5}},
                                           EulerCase{{-20, -90, 0}}, EulerCase{{60, 300, 330}},
                                           EulerCase{{89, 10, 0}}));

TEST(Euler, TheOrderIsZThenXThenY) {
    // Roll then pitch then yaw: x = 90 turns forward (+z) down to -y, then y = 90 leaves it there.
    eng::Quat q = eng::fromEulerDegrees({90, 90, 0});
    // The opposite order would give {1, 0, 0}: yaw takes forward to +x first, and a turn about x
    // then leaves it alone.
    expectNear(q * eng::Vec3(0, 0, 1), {0, -1, 0}, 1e-5f, "forward");
    // Yaw alone turns forward to +x.
    expectNear(eng::fromEulerDegrees({0, 90, 0}) * eng::Vec3(0, 0, 1), {1, 0, 0}, 1e-5f, "yaw");
}

TEST(Euler, ObjectsReadAndWriteWorldAndLocalAngles) {
    eng::GameObject* child = nullptr;
    Harness h([&](eng::Scene& s) {
        auto& p = s.create("P");
        p.setLocalEulerAngles({0, 90, 0});
        child = &s.create("C", &p);
    });
    child->setLocalEulerAngles({0, 45, 0});
    // Both turns are about y, so they simply add up: 90 from the parent and 45 of its own.
    EXPECT_NEAR(child->eulerAngles().y, 135.0f, 1e-3f);
    child->setEulerAngles({0, 10, 0});
    // A world yaw of 10 under a parent at 90 needs a local yaw of -80, which reads back as 280.
    EXPECT_NEAR(child->localEulerAngles().y, 280.0f, 1e-3f);
    expectNear(child->forward(), eng::fromEulerDegrees({0, 10, 0}) * eng::Vec3(0, 0, 1), 1e-5f,
               "forward");
}

// ------------------------------------------------------------------------------ components

class Marker : public eng::Behaviour {
  public:
    explicit Marker(int v) : value(v) {}
    // findComponentByType looks a behaviour up by this string, so the lookup in PathsAndFind
    // depends on its spelling.
    const char* typeName() const override { return "Marker"; }
    int value;
};

// The hidden branch is created first and holds marker 1; the visible one holds marker 2. Which
// marker comes back therefore tells whether the inactive branch was searched.
TEST(Components, InChildrenDepthFirstAndInactiveOnlyWhenAsked) {
    eng::GameObject* root = nullptr;
    eng::GameObject* hidden = nullptr;
    Harness h([&](eng::Scene& s) {
        root = &s.create("Block");
        hidden = &s.create("CrocHolder", root);
        auto& deep = s.create("Croc", hidden);
        deep.add<Marker>(1);
        deep.add<eng::BoxCollider>();
        auto& shown = s.create("Pad", root);
        shown.add<Marker>(2);
    });
    hidden->setActive(false);
    ASSERT_NE(root->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Marker>()->value, 2);
    // With inactive objects included, the search goes down through CrocHolder to Croc before it
    // looks at Pad, although Pad is nearer to the root.
    EXPECT_EQ(root->getComponentInChildren<Marker>(true)->value, 1);
    EXPECT_EQ(root->getComponentInChildren<eng::BoxCollider>(), nullptr);
    EXPECT_NE(root->getComponentInChildren<eng::BoxCollider>(true), nullptr);
    std::vector<Marker*> all;
    root->getComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 2u);
    // Emptied so that the second count stands alone, whether or not the call clears the list it is
    // given.
    all.clear();
    root->getComponentsInChildren(all);
    EXPECT_EQ(all.size(), 1u);
    // An inactive object itself finds nothing unless asked.
    EXPECT_EQ(hidden->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(hidden->getComponentInChildren<Marker>(true)->value, 1);
    // The search over the whole scene skips inactive objects by default too, or it would meet
    // marker 1 first.
    EXPECT_EQ(h.scene().findObjectOfType<Marker>()->value, 2);
}

// Lookups that fail must return null without a crash, whether they go by type, by path or by child
// index, so callers can test the result.
TEST(Components, WhatIsMissingIsNull) {
    eng::GameObject* o = nullptr;
    Harness h([&](eng::Scene& s) { o = &s.create("Empty"); });
    EXPECT_EQ(o->getComponent<Marker>(), nullptr);
    EXPECT_EQ(o->getComponentInParent<eng::BoxCollider>(), nullptr);
    EXPECT_EQ(o->getComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(h.scene().findObjectOfType<Marker>(true), nullptr);
    EXPECT_EQ(h.scene().find("Empty/Nope"), nullptr);
    EXPECT_EQ(h.scene().find(""), nullptr);
    EXPECT_EQ(o->find("a/b"), nullptr);
    EXPECT_EQ(h.scene().findComponentByType("MainControl"), nullptr);
    EXPECT_EQ(o->child(3), nullptr);
}

TEST(Components, PathsAndFind) {
    Harness h([&](eng::Scene& s) {
        auto& ui = s.create("UI");
        auto& menu = s.create("Menu", &ui);
        s.create("Play", &menu).add<Marker>(7);
    });
    eng::GameObject* play = h.scene().find("UI/Menu/Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->path(), "UI/Menu/Play");
    // A path given to an object starts below it, while a path given to the scene starts with the
    // name of a root.
    EXPECT_EQ(h.scene().find("UI")->find("Menu/Play"), play);
    // The marker sits on the object itself, so the search through the parents includes its
    // starting point.
    EXPECT_EQ(play->getComponentInParent<Marker>()->value, 7);
    EXPECT_TRUE(play->isChildOf(h.scene().find("UI")));
    EXPECT_EQ(h.scene().findComponentByType("Marker"), play->getComponent<Marker>());
}

// ------------------------------------------------------------------------------ activation

TEST(Activation, AtBuildActiveBehavioursWakeInOrderAndStartBeforeTheirFirstUpdate) {
    // Recorders keep a pointer to the journal. It is declared before the harness so that it
    // outlives them and can still take entries while the scene is torn down.
    std::vector<std::string> j;
    Harness h([&](eng::Scene& s) {
        s.create("A").add<Recorder>(&j, "a");
        auto& off = s.create("B");
        off.add<Recorder>(&j, "b");
        off.setActive(false);
        auto& c = s.create("C").add<Recorder>(&j, "c");
        // A disabled behaviour on an active object still gets awake and misses only onEnable; an
        // inactive object, such as B, holds back both.
        c.setEnabled(false);
        s.create("D").add<Recorder>(&j, "d");
        // This entry comes first in the journal, which proves that nothing wakes while the
        // callback is still running.
        j.push_back("built");
    });
    EXPECT_EQ(j, (std::vector<std::string>{"built", "a.awake", "a.onEnable", "c.awake", "d.awake",
                                           "d.onEnable"}));
    j.clear();
    h.frames(1);
    // All pending starts run before the first update, so an update may rely on what another
    // behaviour set up in its start.
    EXPECT_EQ(j, (std::vector<std::string>{"a.start", "d.start", "a.update", "d.update"}));
    j.clear();
    // These callbacks run inside the calls, before a frame is stepped. C has been awake since the
    // build and hears only onEnable.
    h.scene().find("B")->setActive(true);
    h.scene().find("C")->getComponent<Recorder>()->setEnabled(true);
    EXPECT_EQ(j, (std::vector<std::string>{"b.awake", "b.onEnable", "c.onEnable"}));
    j.clear();
    h.frames(1);
    // Updates follow the order of creation, not of waking: B and C woke last but still run between
    // A and D.
    EXPECT_EQ(j, (std::vector<std::string>{"b.start", "c.start", "a.update", "b.update", "c.update",
                                           "d.update"}));
}

TEST(Activation, DeactivatingAParentDisablesTheActiveSubtreeOnly) {
    std::vector<std::string> j;
    eng::GameObject* parent = nullptr;
    Harness h([&](eng::Scene& s) {
        parent = &s.create("P");
        parent->add<Recorder>(&j, "p");
        s.create("Child", parent).add<Recorder>(&j, "child");
        auto& off = s.create("OffChild", parent);
        off.add<Recorder>(&j, "off");
        off.setActive(false);
    });
    h.frames(1);
    j.clear();
    parent->setActive(false);
    // The parent is told before its child. OffChild was never active and so has nothing to be
    // told.
    EXPECT_EQ(j, (std::vector<std::string>{"p.onDisable", "child.onDisable"}));
    EXPECT_FALSE(h.scene().find("P/Child")->activeInHierarchy());
    // Only the parent's own flag was cleared. The child keeps its own, which is why it comes back
    // when the parent does.
    EXPECT_TRUE(h.scene().find("P/Child")->activeSelf());
    j.clear();
    parent->setActive(false);  // no change, no callbacks
    h.frames(1);
    EXPECT_TRUE(j.empty());
    parent->setActive(true);
    // Neither behaviour wakes a second time, and OffChild stays silent because its own flag is
    // still off.
    EXPECT_EQ(j, (std::vector<std::string>{"p.onEnable", "child.onEnable"}));
}

// Deactivates another object while it wakes, as a menu that hides its panels might.
class Hider : public eng::Behaviour {
  public:
    const char* typeName() const override { return "Hider"; }
    eng::GameObject* target = nullptr;
    void awake() override {
        // A behaviour added to a live scene wakes inside add, before its caller can set a target,
        // so null must do nothing. During a build the target is set before the waking begins.
        if (target != nullptr)
            target->setActive(false);
    }
};

// Menu is created first and so wakes first. By the time Panel's turn comes it is inactive, and an
// onDisable without an earlier onEnable would reach a behaviour that was never set up.
TEST(Activation, AnObjectHiddenByAnEarlierAwakeGetsNoDisableBeforeItWakes) {
    std::vector<std::string> j;
    Harness h([&](eng::Scene& s) {
        auto& hider = s.create("Menu").add<Hider>();
        auto& panel = s.create("Panel");
        panel.add<Recorder>(&j, "panel");
        hider.target = &panel;
    });
    EXPECT_TRUE(j.empty()) << "panel heard " << (j.empty() ? "" : j.front());
    h.scene().find("Panel")->setActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"panel.awake", "panel.onEnable"}));
}

TEST(Activation, AnObjectThatHidesItselfInAwakeIsNotEnabled) {
    std::vector<std::string> j;
    Harness h([&](eng::Scene& s) {
        auto& o = s.create("Popup");
        auto& hider = o.add<Hider>();
        o.add<Recorder>(&j, "popup");
        hider.target = &o;
    });
    // The hider runs first and hides the object: the recorder wakes only when it is shown.
    EXPECT_TRUE(j.empty());
    h.frames(1);
    EXPECT_TRUE(j.empty());
    // The hider does not wake again here. If it did, it would hide the object once more and the
    // recorder would never reach its update.
    h.scene().find("Popup")->setActive(true);
    h.frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"popup.awake", "popup.onEnable", "popup.start",
                                           "popup.update"}));
}

TEST(Activation, ABehaviourAddedAfterTheBuildWakesAtOnceAndStartsNextFrame) {
    std::vector<std::string> j;
    eng::GameObject* o = nullptr;
    Harness h([&](eng::Scene& s) { o = &s.create("O"); });
    h.frames(1);
    o->add<Recorder>(&j, "late");
    // Both callbacks happen inside add; start waits for the next frame, where it comes before the
    // first update.
    EXPECT_EQ(j, (std::vector<std::string>{"late.awake", "late.onEnable"}));
    h.frames(1);
    EXPECT_EQ(j.back(), "late.update");
    EXPECT_EQ(j[2], "late.start");
}

}  // namespace

namespace {

// The world pose worked out from scratch, walking up the parents: what the cached one must be.
eng::Mat4 worldFromScratch(const eng::GameObject& o) {
    eng::Mat4 m = o.localMatrix();
    // Each parent is multiplied in on the left, so a leaf ends up as Root * Mid * Leaf and a point
    // goes through the leaf's own matrix first.
    for (const eng::GameObject* p = o.parent(); p != nullptr; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

// Multiplies the local rotations alone. Under a non-uniform scale the world matrix can hold a
// skew, and a rotation taken from it would not match this product.
eng::Quat rotationFromScratch(const eng::GameObject& o) {
    eng::Quat q = o.localRotation();
    for (const eng::GameObject* p = o.parent(); p != nullptr; p = p->parent())
        q = p->localRotation() * q;
    return q;
}

// A write somewhere in a chain Root / Mid / Leaf (and Other, a root of its own), made after
// every pose has been read once, so each cache is warm when the write lands.
struct PoseWrite {
    // The generator below turns this into the name of the test, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(eng::GameObject& root, eng::GameObject& mid, eng::GameObject& leaf,
                       eng::GameObject& other)>
        write;
    bool leafMoves = true;  // whether the leaf's world matrix changes with the write
};

class CachedPose : public ::testing::TestWithParam<PoseWrite> {};

// Fills the caches, applies one write and compares the four objects with a fresh walk up their
// parents. A write that fails to mark a descendant as stale shows up as an old matrix or rotation.
TEST_P(CachedPose, EveryReadAfterAWriteSeesTheWriteWhereverItWasMade) {
    eng::GameObject *root = nullptr, *mid = nullptr, *leaf = nullptr, *other = nullptr;
    Harness h([&](eng::Scene& s) {
        root = &s.create("Root");
        root->setLocalPosition({1, 2, 3});
        root->setLocalEulerAngles({0, 30, 0});
        mid = &s.create("Mid", root);
        mid->setLocalPosition({0, 0, 5});
        mid->setLocalScale({2, 1, 2});
        leaf = &s.create("Leaf", mid);
        leaf->setLocalPosition({1, 0, 0});
        leaf->setLocalEulerAngles({10, 0, 0});
        other = &s.create("Other");
        other->setLocalPosition({-4, 0, 0});
    });
    // Without these reads the caches would still be empty and the later reads correct even if a
    // write marked nothing.
    for (eng::GameObject* o : {root, mid, leaf, other}) {
        (void)o->localToWorld();
        (void)o->worldToLocal();
        (void)o->rotation();
    }
    // Taken after the warming reads, so a change in it can come only from the write.
    const std::uint64_t leafVersion = leaf->worldVersion();
    GetParam().write(*root, *mid, *leaf, *other);
    for (eng::GameObject* o : {root, mid, leaf, other}) {
        SCOPED_TRACE(o->name());
        const eng::Mat4 expected = worldFromScratch(*o);
        const eng::Mat4& world = o->localToWorld();
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(world[c][r], expected[c][r]);
        }
        // The inverse is cached as well; its product with the world matrix must be the identity,
        // which a stale inverse would not give.
        const eng::Mat4 roundTrip = o->worldToLocal() * world;
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(roundTrip[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
        }
        expectSameRotation(o->rotation(), rotationFromScratch(*o));
        // The fourth column of the matrix holds the translation.
        expectNear(o->position(), eng::Vec3(expected[3]), 1e-5f, "position");
    }
    // A collider's cache follows the version: it moves exactly when the leaf's matrix may have.
    EXPECT_EQ(leaf->worldVersion() != leafVersion, GetParam().leafMoves);
}

INSTANTIATE_TEST_SUITE_P(Writes, CachedPose,
                         ::testing::Values(PoseWrite{"RootMoves",
                                                     [](auto& root, auto&, auto&, auto&) {
                                                         root.translate({0, 0, 7});
                                                     }},
                                           PoseWrite{"RootTurns",
                                                     [](auto& root, auto&, auto&, auto&) {
                                                         root.setEulerAngles({0, 90, 0});
                                                     }},
                                           PoseWrite{"MidScales",
                                                     [](auto&, auto& mid, auto&, auto&) {
                                                         mid.setLocalScale({1, 3, 1});
                                                     }},
                                           PoseWrite{"LeafMovesInTheWorld",
                                                     [](auto&, auto&, auto& leaf, auto&) {
                                                         leaf.setPosition({9, 9, 9});
                                                     }},
                                           PoseWrite{"MidThenRootTwice",
                                                     [](auto& root, auto& mid, auto&, auto&) {
                                                         // The second write to the root finds the objects
                                                         // below it already out of date, and it must still
                                                         // count: the root ends at x = 6, not 5.
                                                         mid.setLocalPosition({0, 1, 0});
                                                         root.setLocalPosition({5, 5, 5});
                                                         root.setLocalPosition({6, 5, 5});
                                                     }},
                                           PoseWrite{"ReadBetweenWrites",
                                                     [](auto& root, auto& mid, auto& leaf, auto&) {
                                                         // The reads after this write refresh the leaf. The
                                                         // turn of the root then has to make it stale a
                                                         // second time.
                                                         mid.setLocalPosition({0, 1, 0});
                                                         (void)leaf.localToWorld();
                                                         (void)leaf.rotation();
                                                         root.setLocalEulerAngles({0, 0, 45});
                                                     }},
                                           PoseWrite{"MidMovesUnderOther",
                                                     [](auto&, auto& mid, auto&, auto& other) {
                                                         // The local pose is kept, so the leaf lands at {-2,
                                                         // 0, 5}: Other's x of -4 plus the leaf's x of 1
                                                         // scaled by Mid's 2, and Mid's z of 5.
                                                         mid.setParent(&other, false);
                                                     }},
                                           PoseWrite{"OtherMoves",
                                                     [](auto&, auto&, auto&, auto& other) {
                                                         // The leaf does not hang under Other, so its version
                                                         // must stay the same; a needless change would make
                                                         // dependent caches recompute.
                                                         other.translate({1, 0, 0});
                                                     },
                                                     false}),
                         [](const auto& p) { return std::string(p.param.name); });

// activeInHierarchy is kept rather than walked: it must match the walk after every kind of
// change, before and after the build.
bool activeFromScratch(const eng::GameObject& o) {
    // The walk starts at the object itself, so its own flag counts as much as those above it.
    for (const eng::GameObject* p = &o; p != nullptr; p = p->parent()) {
        if (!p->activeSelf())
            return false;
    }
    return true;
}

// Changes flags and parents one at a time and compares the kept state with the walk for the whole
// list after each step, so a failure names the step that broke it.
TEST(Activation, ActiveInHierarchyFollowsEveryChangeOfStateAndParent) {
    std::vector<eng::GameObject*> all;
    Harness h([&](eng::Scene& s) {
        auto& a = s.create("A");
        auto& b = s.create("B", &a);
        b.setActive(false);           // before the build
        auto& c = s.create("C", &b);  // created under an inactive parent
        auto& d = s.create("D");
        all = {&a, &b, &c, &d};
    });
    auto check = [&](const char* step) {
        for (eng::GameObject* o : all)
            EXPECT_EQ(o->activeInHierarchy(), activeFromScratch(*o)) << step << ": " << o->name();
    };
    check("built");
    // These refer to the objects and not to slots of the vector, so the push_back below may move
    // its storage without harm.
    eng::GameObject &a = *all[0], &b = *all[1], &c = *all[2], &d = *all[3];
    b.setActive(true);
    check("B shown");
    EXPECT_TRUE(c.activeInHierarchy());
    a.setActive(false);
    check("A hidden");
    EXPECT_FALSE(c.activeInHierarchy());
    // B is still hidden through A. The move to D alone must make C active, although no flag has
    // changed.
    c.setParent(&d);
    check("C moved under an active root");
    EXPECT_TRUE(c.activeInHierarchy());
    // C comes along under D without being named in the call, so the state has to be passed on to
    // the objects further down.
    d.setParent(&b);
    check("D moved under a hidden subtree");
    EXPECT_FALSE(c.activeInHierarchy());
    auto& e = h.scene().create("E", &c);
    all.push_back(&e);
    check("E created under it");
    // The chain is now A, B, D, C, E: one change at the top has to reach an object four levels
    // below it.
    a.setActive(true);
    check("A shown again");
    EXPECT_TRUE(e.activeInHierarchy());
}

// A behaviour that hides its object's child when it is disabled, and reports what it saw.
class HidesChildOnDisable : public eng::Behaviour {
  public:
    const char* typeName() const override { return "HidesChildOnDisable"; }
    std::vector<std::string>* seen = nullptr;
    void onDisable() override {
        seen->push_back(std::string("self active ") +
                        (gameObject()->activeInHierarchy() ? "yes" : "no"));
        // Needs at least one child on the object. The hide is nested inside the parent's own,
        // which is still going on at this point.
        gameObject()->child(0)->setActive(false);
        seen->push_back(std::string("child active ") +
                        (gameObject()->child(0)->activeInHierarchy() ? "yes" : "no"));
    }
};

TEST(Activation, CallbacksOfAHidingSubtreeStillSeeItActive) {
    std::vector<std::string> seen;
    eng::GameObject* top = nullptr;
    eng::GameObject* child = nullptr;
    Harness h([&](eng::Scene& s) {
        top = &s.create("Top");
        auto& mid = s.create("Mid", top);
        mid.add<HidesChildOnDisable>().seen = &seen;
        child = &s.create("Child", &mid);
    });
    top->setActive(false);
    // Two entries mean that onDisable ran once. It still saw its object as active, yet its own
    // call to hide the child took effect at once.
    EXPECT_EQ(seen, (std::vector<std::string>{"self active yes", "child active no"}));
    EXPECT_FALSE(child->activeSelf());
    top->setActive(true);
    // The child was hidden by its own flag during the callback, so showing Top again does not
    // bring it back.
    EXPECT_FALSE(child->activeInHierarchy());
}

}  // namespace
