// A headless engine with "Main_Scene" loaded, and handles on its hubs. Time advances only
// through frame()/seconds(), one fixed 1/60 s step at a time. A test during which the game
// logs an error fails, unless it said beforehand which error it provokes (expectError).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "app/game.h"
#include "content/main_scene.h"
#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "run/main_control.h"
#include "support/error_watch.h"
#include "support/returning_player.h"
#include "world/croc_underwater.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"
#include "world/vuraz_attack.h"

namespace lily::testing {

class MainSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        errorWatch.start();
        reset();
    }
    // A fresh engine with a freshly built scene (table-driven tests call it once per case).
    void reset() {
        eng::setLogLevel(eng::LogLevel::Error);
        enginePtr = std::make_unique<eng::Engine>(7);
        app::registerScenes(engine());
        ASSERT_TRUE(lily::testing::openAsReturningPlayer(engine()));
        scene = engine().scene();
        mc = scene->findObjectOfType<MainControl>(true);
        pm = scene->findObjectOfType<Procedural_Manager>(true);
        vuraz = scene->findObjectOfType<VurazAttack>(true);
        fgB = scene->findObjectOfType<FrogGameBegin>(true);
        ASSERT_NE(mc, nullptr);
        ASSERT_NE(pm, nullptr);
        ASSERT_NE(vuraz, nullptr);
        ASSERT_NE(fgB, nullptr);
    }
    void TearDown() override {
        errorWatch.stop();
        eng::setLogLevel(eng::LogLevel::Info);
    }
    // The test provokes an error whose line contains `part`; it fails if none comes.
    void expectError(std::string part) { errorWatch.expectError(std::move(part)); }

    eng::Engine& engine() { return *enginePtr; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame();
    }
    // Runs whole frames until `s` more scaled seconds have passed.
    void seconds(double s) {
        double end = engine().time.time + s - 1e-9;
        while (engine().time.time < end) engine().frame();
    }
    // Lets the pool finish its start-up (0.15 s plus one block per frame).
    void settlePool() { seconds(0.15 + (content::scene_values::kBlockCount + 2) / 60.0); }
    float frogZ() const { return mc->anim->gameObject()->position().z; }
    float camZ() const { return mc->mainCam->position().z; }
    // Puts the camera at world z `z`, exactly: the local z is nudged by single steps until the
    // world z read back is the value given, so threshold tests can hit a distance exactly.
    void placeCameraAt(float z) {
        eng::Vec3 p = mc->mainCam->position();
        mc->mainCam->setPosition({p.x, p.y, z});
        for (int i = 0; i < 8 && camZ() != z; ++i) {
            eng::Vec3 l = mc->mainCam->localPosition();
            l.z = std::nextafter(l.z, camZ() < z ? 1e9f : -1e9f);
            mc->mainCam->setLocalPosition(l);
        }
        ASSERT_EQ(camZ(), z);
    }

    ErrorWatch errorWatch;
    std::unique_ptr<eng::Engine> enginePtr;
    eng::Scene* scene = nullptr;
    MainControl* mc = nullptr;
    Procedural_Manager* pm = nullptr;
    VurazAttack* vuraz = nullptr;
    FrogGameBegin* fgB = nullptr;
};

// The main scene with a run under way (started as a player starts one), and lane presses as a
// player's, delivered in the next frame.
class RunningTest : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        settlePool();
        app::startRun(engine());
        frames(1);
    }
    void press(int lane) { engine().queueClick(*fgB->controlBtns[static_cast<std::size_t>(lane)]); }
};

}  // namespace lily::testing
