#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/models.h"
#include "platform/animator.h"
#include "support/main_scene_fixture.h"

namespace lily::testing {
namespace {

using ChasingCrocodile = MainSceneTest;

// Vuraz's model as the renderer poses it now: its animator's state and time, its object's
// world matrix.
struct PosedVuraz {
    eng::Mat4 world;
    std::string state;
    float time;

    explicit PosedVuraz(const VurazAttack& v)
        : world(v.mainVuraz->localToWorld()),
          state(v.anim->currentStateName(0)),
          time(v.anim->normalizedTime(0)) {}

    eng::Vec3 jaws() const {
        using namespace content;
        return eng::Vec3(world * glm::vec4(posedPoint(ModelId::Vuraz, "head", state, time,
                                                      crocJawPoint(ModelId::Vuraz)),
                                           1.0f));
    }
    // The highest point of any part (world y): what shows above the water.
    float top() const {
        using namespace content;
        const Model& m = model(ModelId::Vuraz);
        float y = -1e9f;
        for (const ModelPart& p : m.parts) {
            for (const Vertex& v : p.vertices) {
                eng::Vec3 w = eng::Vec3(
                    world *
                    glm::vec4(posedPoint(ModelId::Vuraz, p.name, state, time, v.position), 1.0f));
                y = std::max(y, w.y);
            }
        }
        return y;
    }
};

// A frog that never hops is caught. Vuraz's jaws shut on the frog, not short of it under the
// water, when the frog vanishes; and once the bite is over Vuraz is back under the surface, so
// no head of it stays at the empty pad while the death prompt shows.
TEST_F(ChasingCrocodile, TheBiteClosesOnTheFrogAndVurazSinksAfterIt) {
    settlePool();
    app::startRun(engine());
    int guard = 0;
    while (!mc->died && guard++ < 3000) frames(1);
    ASSERT_TRUE(mc->died);
    const eng::Vec3 frog = mc->player->position();
    PosedVuraz atBite(*vuraz);
    ASSERT_EQ(atBite.state, content::states::kVurazBite);
    // The frog's middle, a little above its feet; half a unit is inside a closing pair of jaws
    // four units of crocodile long.
    EXPECT_LT(glm::distance(atBite.jaws(), frog + eng::Vec3(0.0f, 0.12f, 0.0f)), 0.25f)
        << "jaws at " << atBite.jaws().x << ", " << atBite.jaws().y << ", " << atBite.jaws().z;
    EXPECT_GT(atBite.top(), 0.3f);  // it has reared out of the water to bite

    seconds(1.5);
    EXPECT_TRUE(vuraz->mainVuraz->activeSelf());  // still shown, as the attack leaves it
    PosedVuraz after(*vuraz);
    EXPECT_LT(after.top(), 0.0f) << "state " << after.state << " at " << after.time;
}

TEST_F(ChasingCrocodile, SpeedClimbsToNineAtTheTwentyFourthStep) {
    settlePool();
    vuraz->offset = {0.0f, 0.0f, 50.0f};  // aim far behind the frog: it never gets close
    vuraz->StartCrocAttack();
    for (int step = 1; step <= 30; ++step) {
        frames(1);
        float want = std::min(9.0f, -3.0f + 0.5f * static_cast<float>(step));
        ASSERT_FLOAT_EQ(vuraz->speed, want) << "step " << step;
        if (step == 23) {
            EXPECT_LT(vuraz->speed, 9.0f);
        }
    }
    // Never within 2.3 units: no bite, and it keeps following at full speed.
    seconds(3.0);
    EXPECT_FALSE(vuraz->anim->getBool("attack"));
    EXPECT_TRUE(vuraz->isRoutineRunning("CrocAttack"));
    EXPECT_FALSE(mc->died);
}

TEST_F(ChasingCrocodile, ResetDuringTheAttackPutsItBackAtRest) {
    settlePool();
    eng::Vec3 restHolder = vuraz->gameObject()->localPosition();
    vuraz->StartCrocAttack();
    frames(10);
    EXPECT_NE(vuraz->gameObject()->localPosition(), restHolder);
    vuraz->StopAllRoutinesCroc();
    vuraz->ResetMainVuraz();
    EXPECT_FALSE(vuraz->isRoutineRunning("CrocAttack"));
    EXPECT_FLOAT_EQ(vuraz->speed, -3.0f);
    EXPECT_FALSE(vuraz->mainVuraz->activeSelf());
    EXPECT_TRUE(eng::approxEqual(vuraz->gameObject()->localPosition(), restHolder));
    EXPECT_TRUE(eng::approxEqual(vuraz->mainVuraz->localPosition(), vuraz->crocStartPos));
    seconds(2.0);
    EXPECT_FALSE(mc->died);
    EXPECT_TRUE(mc->player->activeSelf());
}

TEST_F(ChasingCrocodile, DisablingStopsAndResets) {
    settlePool();
    vuraz->StartCrocAttack();
    frames(5);
    vuraz->setEnabled(false);
    EXPECT_FALSE(vuraz->isRoutineRunning("CrocAttack"));
    EXPECT_FLOAT_EQ(vuraz->speed, -3.0f);
    EXPECT_FALSE(vuraz->mainVuraz->activeSelf());
}

TEST_F(ChasingCrocodile, BiteSoundFollowsTheSourceName) {
    struct Case {
        const char* name;
        int slot;
    };
    const Case cases[] = {
        {"Vuraz_intro", 7}, {"Vuraz_intro2", 16}, {"BabyCroc", 15}, {"Vuraz", 16}};
    for (const Case& c : cases) {
        eng::GameObject& o = scene->create(c.name);
        auto& src = o.add<eng::AudioSource>();
        mc->PlayCrocSound(&src);
        EXPECT_EQ(src.lastOneShot(), mc->clips[c.slot]) << c.name;
    }
}

}  // namespace
}  // namespace lily::testing
