// Scene objects: re-parenting that keeps the world pose, Euler angles, component lookup, and
// the order of awake, onEnable, onDisable and start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/physics.h"

namespace {

using enginetest::Harness;
using enginetest::Recorder;

// The label is printed on failure, which tells apart the several checks made within one test.
void expectNear(eng::Vec3 a, eng::Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Same rotation whatever the sign of the quaternion.
void expectSameRotation(eng::Quat a, eng::Quat b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

// One parent chain to move a child into. Positions, angles and scales are local, and the
// grandparent also sits at a fixed offset of (1, 2, 3).
struct ParentCase {
    const char* name;
    eng::Vec3 parentPos;
    eng::Vec3 parentEuler;
    eng::Vec3 parentScale;
    eng::Vec3 grandScale;     // of the parent's own parent
    bool childTurned = true;  // a turned child under a non-uniform scale would need a skew
};

class Reparent : public ::testing::TestWithParam<ParentCase> {};

// The child's world pose is recorded while it is a root, then compared after it moves under the
// parent and again after it returns to the root. Going back matters because it shows that the
// local values written under the parent lost nothing.
TEST_P(Reparent, KeepsTheWorldPoseUnderTheNewParentAndBack) {
    const ParentCase& c = GetParam();
    eng::GameObject* child = nullptr;
    eng::GameObject* parent = nullptr;
    Harness h([&](eng::Scene& s) {
        auto& grand = s.create("Grand");
        grand.setLocalScale(c.grandScale);
        grand.setLocalPosition({1, 2, 3});
        parent = &s.create("Pad", &grand);
        parent->setLocalPosition(c.parentPos);
        parent->setLocalEulerAngles(c.parentEuler);
        parent->setLocalScale(c.parentScale);
        child = &s.create("Frog");
    });
    child->setPosition({4.0f, -1.0f, 12.5f});
    // Position, rotation and scale cannot express a skew. The case with a parent scale of (2, 0.5,
    // 3) therefore leaves the child unturned, as its world pose could not be kept otherwise.
    if (c.childTurned)
        child->setEulerAngles({10, 30, 0});
    child->setLocalScale({2, 2, 2});
    const eng::Vec3 pos = child->position();
    const eng::Quat rot = child->rotation();
    const eng::Vec3 scale = child->lossyScale();

    // With no second argument setParent keeps the world pose, so it has to rewrite the local
    // position, rotation and scale.
    child->setParent(parent);
    EXPECT_EQ(child->parent(), parent);
    expectNear(child->position(), pos, 1e-4f, "position under the parent");
    expectSameRotation(child->rotation(), rot);
    expectNear(child->lossyScale(), scale, 1e-4f, "scale under the parent");

    child->setParent(nullptr);
    expectNear(child->position(), pos, 1e-4f, "position back at the root");
    expectSameRotation(child->rotation(), rot);
    expectNear(child->lossyScale(), scale, 1e-4f, "scale back at the root");
    // A lookup by bare name finds roots, so this shows the child is registered as a root again.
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
        // The scales cancel out. The pad's -90 degree turn about x lays its y axis along the
        // block's z, so 1/5 meets 5, 1/3 meets 3 and 1 meets 1. The frog's own 90 degrees then
        // undo the pad's turn, which leaves it upright and unscaled in the world.
        block = &s.create("Block", &env);
        block->setLocalScale({3.0f, 1.0f, 5.0f});
        auto& pad = s.create("Pad", block);
        pad.setLocalPosition({0.4f, 0.0f, -0.5f});
        pad.setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        pad.setLocalScale({1.0f / 3.0f, 1.0f / 5.0f, 1.0f});
        frog = &s.create("Frog", &pad);
        frog->setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    });
    int missed = 0;
    // The pad's local z of -0.5 becomes -2.5 in a block scaled by 5, so placing the block at z +
    // 2.5 puts the pad at z. Its x is 0.4 * 3 = 1.2, the same as the spot's. The last row, 1999,
    // has z near 4997.6.
    for (int row = 0; row < 2000; ++row) {
        const float z = 2.5f * static_cast<float>(row) + 0.11376f;
        block->setLocalPosition({0.0f, 0.0f, z + 2.5f});
        const eng::Vec3 spot{1.2f, 0.0f, z + 0.365f};
        // Writing converts the world spot into the pad's space and reading converts it back. Both
        // round, and the error grows with z, so approxEqual needs a tolerance that grows with the
        // coordinates.
        frog->setPosition(spot);
        if (!eng::approxEqual(frog->position(), spot))
            ++missed;
    }
    EXPECT_EQ(missed, 0) << "rows up to z 5000 where the frog never arrives";
}

// The "turned in a scaled block" case may keep a turned child although its scales are uneven,
// because (1/3, 0.2, 1) after the -90 degree turn cancels (3, 1, 5) and no skew is left. "scaled"
// is the one case that sets childTurned to false.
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

// Passing false leaves the local values alone, so the child moves in the world: local (1, 0, 0)
// under a parent at z = 10 becomes (1, 0, 10).
TEST(Reparent, WithoutKeepingTheWorldPoseTheLocalPoseStays) {
    eng::GameObject* child = nullptr;
    eng::GameObject* parent = nullptr;
    Harness h([&](eng::Scene& s) {
        parent = &s.create("P");
        parent->setPosition({0, 0, 10});
        child = &s.create("C");
        child->setPosition({1, 0, 0});
    });
    child->setParent(parent, false);
    expectNear(child->localPosition(), {1, 0, 0}, 1e-6f, "local");
    expectNear(child->position(), {1, 0, 10}, 1e-5f, "world");
}

// Either call would make a loop in the parent chain, and a walk up to the root would then never
// end. A refused call logs one error and leaves both links as they were.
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

// Inputs may be negative, but what is read back lies in [0, 360). The input is wrapped the same
// way first, so -20 is compared as 340.
TEST_P(EulerRoundTrip, ReadsBackWhatWasSet) {
    eng::Vec3 e = GetParam().euler;
    eng::Vec3 back = eng::toEulerDegrees(eng::fromEulerDegrees(e));
    auto wrapped = [](float d) {
        float w = std::fmod(d, 360.0f);
        return w < 0 ? w + 360.0f : w;
    };
    for (int i = 0; i < 3; ++i) {
        float diff = std::abs(wrapped(e[i]) - back[i]);
        // Takes the shorter way round the circle, so 359.999 read back for 0 counts as 0.001 off
        // and not as 359.999.
        EXPECT_LT(std::min(diff, 360.0f - diff), 1e-2f) << "axis " << i;
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
    }
}

// The x angles stay within 90 degrees of level (350 is the same as -10). At exactly 90, yaw and
// roll turn about the same axis and the original split cannot be recovered, so 89 is the steepest
// case.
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
    // The other order would give a different answer: yaw first takes forward to +x, and the turn
    // about x would then leave it there.
    expectNear(q * eng::Vec3(0, 0, 1), {0, -1, 0}, 1e-5f, "forward");
    // Yaw alone turns forward to +x.
    expectNear(eng::fromEulerDegrees({0, 90, 0}) * eng::Vec3(0, 0, 1), {1, 0, 0}, 1e-5f, "yaw");
}

// World yaw is the parent's plus the child's: 90 + 45 = 135. Writing a world yaw of 10 under the
// same parent stores 10 - 90 = -80, which reads back as 280.
TEST(Euler, ObjectsReadAndWriteWorldAndLocalAngles) {
    eng::GameObject* child = nullptr;
    Harness h([&](eng::Scene& s) {
        auto& p = s.create("P");
        p.setLocalEulerAngles({0, 90, 0});
        child = &s.create("C", &p);
    });
    child->setLocalEulerAngles({0, 45, 0});
    EXPECT_NEAR(child->eulerAngles().y, 135.0f, 1e-3f);
    child->setEulerAngles({0, 10, 0});
    EXPECT_NEAR(child->localEulerAngles().y, 280.0f, 1e-3f);
    expectNear(child->forward(), eng::fromEulerDegrees({0, 10, 0}) * eng::Vec3(0, 0, 1), 1e-5f,
               "forward");
}

// ------------------------------------------------------------------------------ components

class Marker : public eng::Behaviour {
  public:
    // The value tells the tests which of several markers a search returned.
    explicit Marker(int v) : value(v) {}
    // findComponentByType looks components up by this string.
    const char* typeName() const override { return "Marker"; }
    int value;
};

// Croc is deeper than Pad but sits under the first child, so a depth-first search that includes
// inactive objects meets marker 1 first. By default the whole CrocHolder subtree is skipped,
// although Croc itself was not switched off, and marker 2 is found.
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
    EXPECT_EQ(root->getComponentInChildren<Marker>(true)->value, 1);
    EXPECT_EQ(root->getComponentInChildren<eng::BoxCollider>(), nullptr);
    EXPECT_NE(root->getComponentInChildren<eng::BoxCollider>(true), nullptr);
    std::vector<Marker*> all;
    root->getComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 2u);
    // Emptied by hand so that the next size counts the second search alone, whether or not the
    // call clears its output.
    all.clear();
    root->getComponentsInChildren(all);
    EXPECT_EQ(all.size(), 1u);
    // An inactive object itself finds nothing unless asked.
    EXPECT_EQ(hidden->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(hidden->getComponentInChildren<Marker>(true)->value, 1);
    EXPECT_EQ(h.scene().findObjectOfType<Marker>()->value, 2);
}

// A failed lookup gives null, also for an empty path or a child index out of range, so callers
// have to test the result before using it.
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
    // Scene paths start at a root, while find() on an object starts below that object, so its own
    // name is left out of the path.
    EXPECT_EQ(h.scene().find("UI")->find("Menu/Play"), play);
    // The search upwards begins with the object itself: the marker sits on Play, not on a parent.
    EXPECT_EQ(play->getComponentInParent<Marker>()->value, 7);
    EXPECT_TRUE(play->isChildOf(h.scene().find("UI")));
    EXPECT_EQ(h.scene().findComponentByType("Marker"), play->getComponent<Marker>());
}

// ------------------------------------------------------------------------------ activation

TEST(Activation, AtBuildActiveBehavioursWakeInOrderAndStartBeforeTheirFirstUpdate) {
    std::vector<std::string> j;
    // Adding components inside the builder wakes nothing, which is why "built" comes first in the
    // journal. Waking waits until the lambda has returned, so the builder can still set fields and
    // switch objects off.
    Harness h([&](eng::Scene& s) {
        s.create("A").add<Recorder>(&j, "a");
        auto& off = s.create("B");
        off.add<Recorder>(&j, "b");
        off.setActive(false);
        auto& c = s.create("C").add<Recorder>(&j, "c");
        c.setEnabled(false);
        s.create("D").add<Recorder>(&j, "d");
        j.push_back("built");
    });
    // A disabled behaviour on an active object (c) still gets awake, but no onEnable. One on an
    // inactive object (b) gets neither.
    EXPECT_EQ(j, (std::vector<std::string>{"built", "a.awake", "a.onEnable", "c.awake", "d.awake",
                                           "d.onEnable"}));
    j.clear();
    h.frames(1);
    // Every pending start runs before the first update of the frame, so an update can rely on what
    // the other behaviours set up in start.
    EXPECT_EQ(j, (std::vector<std::string>{"a.start", "d.start", "a.update", "d.update"}));
    j.clear();
    // Activating and enabling call back at once, inside the call. c was woken at build time, so it
    // gets onEnable without a second awake.
    h.scene().find("B")->setActive(true);
    h.scene().find("C")->getComponent<Recorder>()->setEnabled(true);
    EXPECT_EQ(j, (std::vector<std::string>{"b.awake", "b.onEnable", "c.onEnable"}));
    j.clear();
    h.frames(1);
    // The newcomers start first, then updates run in the order the objects were created and not in
    // the order they woke.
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
    // Lets the first start and update happen now, so that the journal cleared below holds just the
    // callbacks of the deactivation.
    h.frames(1);
    j.clear();
    parent->setActive(false);
    // The parent hears first, then its children. OffChild was already inactive and was never
    // enabled, so it has nothing to be told.
    EXPECT_EQ(j, (std::vector<std::string>{"p.onDisable", "child.onDisable"}));
    // The child's own flag stays true while its place in the hierarchy makes it inactive. Because
    // of that, it comes back with the parent and OffChild does not.
    EXPECT_FALSE(h.scene().find("P/Child")->activeInHierarchy());
    EXPECT_TRUE(h.scene().find("P/Child")->activeSelf());
    j.clear();
    parent->setActive(false);  // no change, no callbacks
    h.frames(1);
    EXPECT_TRUE(j.empty());
    parent->setActive(true);
    // Coming back repeats onEnable but not awake, which a behaviour gets once.
    EXPECT_EQ(j, (std::vector<std::string>{"p.onEnable", "child.onEnable"}));
}

// Deactivates another object while it wakes, as a menu that hides its panels might.
class Hider : public eng::Behaviour {
  public:
    const char* typeName() const override { return "Hider"; }
    // Set by the builder after add(). That is early enough because awake runs when the build is
    // over.
    eng::GameObject* target = nullptr;
    void awake() override {
        if (target != nullptr)
            target->setActive(false);
    }
};

// Objects wake in creation order, so Menu hides Panel before Panel's turn. Panel was never
// enabled, so an onDisable would have no matching onEnable. Its first callbacks come when it is
// shown.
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

// Whether the object is active has to be checked again before each of its components wakes. One
// check per object would still wake the recorder after the hider had switched the object off.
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
    h.scene().find("Popup")->setActive(true);
    h.frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"popup.awake", "popup.onEnable", "popup.start",
                                           "popup.update"}));
}

// Once the scene is built, add() runs awake and onEnable before it returns, so fields set on the
// returned behaviour come too late for its awake. Its start waits for the next frame and comes
// before its first update.
TEST(Activation, ABehaviourAddedAfterTheBuildWakesAtOnceAndStartsNextFrame) {
    std::vector<std::string> j;
    eng::GameObject* o = nullptr;
    Harness h([&](eng::Scene& s) { o = &s.create("O"); });
    h.frames(1);
    o->add<Recorder>(&j, "late");
    EXPECT_EQ(j, (std::vector<std::string>{"late.awake", "late.onEnable"}));
    h.frames(1);
    EXPECT_EQ(j.back(), "late.update");
    EXPECT_EQ(j[2], "late.start");
}

}  // namespace
