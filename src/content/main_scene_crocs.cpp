// The underwater crocodiles' section of "Main_Scene". The pool lives in the river; the zone they
// wander in, their destination markers and the end marker that retires them travel with the
// camera holder, so the hunt keeps up with the swim.
#include <memory>
#include <string>

#include "content/main_scene_sections.h"
#include "platform/animator.h"
#include "platform/physics.h"
#include "run/main_control.h"
#include "world/croc_min_attack.h"
#include "world/croc_underwater.h"
#include "world/procedural_manager.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec3;
using namespace scene_values;

namespace {

// The underwater crocodiles wander a zone ahead of the camera holder (holder-local centre and
// size), between the river bed and a little under the surface, and give up a chase that leaves
// it; behind the camera the end marker retires them.
constexpr Vec3 kCrocZoneCentre{0.0f, -1.6f, 20.0f};
constexpr Vec3 kCrocZoneSize{5.0f, 2.2f, 30.0f};
constexpr float kCrocFinishZ = -2.0f;
// Speeds in units per second, the turn as a slerp factor per second. The frog swims along at
// about the river's underwater speed of 2: a crocodile that chases at 2.4 catches a frog that
// swims straight on, but it turns slowly, so a frog that swerves across the river gets away.
constexpr float kCrocWanderSpeed = 1.0f;
constexpr float kCrocChaseSpeed = 2.4f;
constexpr float kCrocTurnRate = 1.6f;
constexpr float kCrocSenseRadius = 3.0f;  // units: the frog is noticed this close
constexpr float kCrocJawReach = 1.0f;     // units ahead of the crocodile's centre
// Physics layer of what blocks a crocodile's way (rocks and sunken logs).
constexpr int kObstacleLayer = 8;

std::shared_ptr<eng::AnimatorController> underwaterCrocController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "CrocUnderwater";
    c->addState("Croc_Swim", 1.2f, true);
    // A baby crocodile's call as it bites (its voice: content/croc_voice.h).
    c->addState("Baby_Croc_Snap", 0.8f, false).events.push_back({0.3f, "PlayCrocSound"});
    c->defaultState = "Croc_Swim";
    return c;
}

}  // namespace

void buildUnderwaterCrocs(eng::Scene& s, SceneHubs& h) {
    MainControl& mc = *h.mainControl;
    Procedural_Manager& prMan = *h.prMan;
    GameObject& rig = *h.cameraRig;
    GameObject& zone = s.create("CrocZone", &rig);
    zone.setLocalPosition(kCrocZoneCentre);
    zone.setTag("Zone");
    auto& zoneBox = zone.add<eng::BoxCollider>();
    zoneBox.isTrigger = true;
    zoneBox.size = kCrocZoneSize;
    GameObject& finish = s.create("CrocFinish", &rig);
    finish.setLocalPosition({0.0f, kCrocZoneCentre.y, kCrocFinishZ});
    finish.setTag("Finish");
    auto& finishBox = finish.add<eng::BoxCollider>();
    finishBox.isTrigger = true;
    finishBox.size = {kCrocZoneSize.x, kCrocZoneSize.y, 1.0f};
    auto underwaterCrocs = underwaterCrocController();
    for (int i = 0; i < kUnderwaterCrocs; ++i) {
        GameObject& marker = s.create("CrocTarget_" + std::to_string(i), &rig);
        marker.setLocalPosition({kLaneSpacing * static_cast<float>(i % 3 - 1), kCrocZoneCentre.y,
                                 kCrocZoneCentre.z + 4.0f * static_cast<float>(i)});
        GameObject& c = s.create("CrocUnderwater_" + std::to_string(i), h.crocPool);
        c.setPosition(marker.position());
        auto& croc = c.add<CrocUnderwater>();
        croc.rB = &c.add<eng::Rigidbody>();
        croc.anim = &c.add<eng::Animator>();
        croc.anim->setController(underwaterCrocs);
        auto& sense = c.add<eng::SphereCollider>();
        sense.isTrigger = true;
        sense.radius = kCrocSenseRadius;
        croc.prMan = &prMan;
        croc.saveLoad = h.saveLoad;
        croc.target = &marker;
        croc.particleDeath = h.deathFx;
        croc.crocZone = &zoneBox;
        croc._layerMask = 1u << kObstacleLayer;
        croc._speedMax = kCrocWanderSpeed;
        croc._chaseSpeed = kCrocChaseSpeed;
        croc._rotationSpeed = kCrocTurnRate;
        croc._speed = kCrocWanderSpeed;
        GameObject& jaws = s.create("Jaws", &c);
        jaws.setLocalPosition({0.0f, 0.0f, kCrocJawReach});
        auto& jawBox = jaws.add<eng::BoxCollider>();
        jawBox.isTrigger = true;
        jawBox.size = {0.5f, 0.4f, 0.5f};
        auto& bite = jaws.add<CrocMinAttack>();
        bite.crcUnrwtr = &croc;
        bite.mC = &mc;
        prMan.crcUndwtr.push_back(&croc);
        c.setActive(false);  // woken once shortly after start, then placed by the blocks
    }
    mc.crocsUnderwaterSet.assign(kUnderwaterCrocs, false);
}

}  // namespace lily::content
