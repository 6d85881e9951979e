// Worn models ride their wearer's posed part: an accessory's world matrix is the wearer's world
// matrix, the wearer's part posed for its animator's state, and its own local matrix.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animator.h"
#include "platform/render_components.h"
#include "support/engine_fixture.h"

namespace {

using enginetest::Harness;

// Two parts: a body and a head on it. "Nod" lifts the body by t and the head by 2t more; any
// other state is the rest pose.
int nodModel() {
    static const int id = [] {
        eng::ModelDesc d;
        d.name = "nodding_test_frog";
        for (const char* n : {"body", "head"}) {
            eng::MeshPart p;
            p.name = n;
            p.parent = std::string(n) == "head" ? 0 : -1;
            p.vertices.resize(3);
            d.parts.push_back(p);
        }
        d.pose = [](std::string_view state, float t, std::span<eng::Mat4> local) {
            if (state != "Nod")
                return;
            local[0] = glm::translate(eng::Mat4(1.0f), eng::Vec3(0.0f, t, 0.0f));
            local[1] = glm::translate(eng::Mat4(1.0f), eng::Vec3(0.0f, 2.0f * t, 0.0f));
        };
        return eng::modelRegistry().add(std::move(d));
    }();
    return id;
}

struct WornCase {
    const char* name;
    const char* state;
    float time;
    int part;
    bool follows;
    eng::Vec3 expected;
};

class WornModel : public ::testing::TestWithParam<WornCase> {};

TEST_P(WornModel, RidesThePosedPartOfItsWearer) {
    const WornCase& c = GetParam();
    eng::MeshRenderer* hat = nullptr;
    Harness h([&](eng::Scene& s) {
        eng::GameObject& frog = s.create("Frog");
        frog.setLocalPosition({10.0f, 0.0f, 0.0f});
        auto& wearer = frog.add<eng::MeshRenderer>();
        wearer.model = nodModel();
        auto controller = std::make_shared<eng::AnimatorController>();
        controller->addState("Idle", 1.0f, true);
        controller->addState("Nod", 1.0f, false);
        auto& a = frog.add<eng::Animator>();
        a.setController(controller);
        a.play(c.state, 0, c.time);
        a.enabled = false;  // hold the time
        eng::GameObject& o = s.create("Hat", &frog);
        o.setLocalPosition({0.0f, 0.0f, 1.0f});
        hat = &o.add<eng::MeshRenderer>();
        if (c.follows)
            hat->follow = &wearer;
        hat->followPart = c.part;
    });
    std::vector<eng::Mat4> local(4), model(4);
    const eng::Mat4 w = eng::rendererWorld(*hat, local, model);
    const eng::Vec3 at(w[3]);
    EXPECT_NEAR(at.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(at.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(at.z, c.expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WornModel,
    ::testing::Values(WornCase{"head_mid_nod", "Nod", 0.5f, 1, true, {10.0f, 1.5f, 1.0f}},
                      WornCase{"body_mid_nod", "Nod", 0.5f, 0, true, {10.0f, 0.5f, 1.0f}},
                      WornCase{"head_at_rest", "Idle", 0.5f, 1, true, {10.0f, 0.0f, 1.0f}},
                      WornCase{"not_worn", "Nod", 0.5f, 1, false, {10.0f, 0.0f, 1.0f}},
                      WornCase{"no_such_part", "Nod", 0.5f, 7, true, {10.0f, 0.0f, 1.0f}}),
    [](const ::testing::TestParamInfo<WornCase>& i) { return std::string(i.param.name); });

}  // namespace
