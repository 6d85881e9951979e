// The frog's section of "Main_Scene": the frog system that carries the landing spots, the lane
// probes and the pad-activation trigger; the frog itself, seated on its first pad, with its
// tongue, jaw, fly sensor, particles and voice; and the run controller's tuning.
#include <memory>
#include <string>

#include "content/main_scene_sections.h"
#include "content/models.h"
#include "persist/save_and_load.h"
#include "platform/animator.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "shared/frogs.h"
#include "shared/lanes.h"
#include "startup/variable_manager.h"
#include "world/disable_script.h"
#include "world/fly_trigger.h"
#include "world/id_2.h"
#include "world/player_death.h"
#include "world/position_choice.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec3;
using namespace scene_values;

namespace {

// The camera may come no closer than this to the frog along z (units); at the start the camera
// is 7 units behind the frog, so the first hop has nearly 3 s at speed 2.
constexpr float kFrogCamDist = 1.5f;
// The pad-activation trigger: local z ahead of the next hop's row, and its depth (less than
// the 2.5 between rows, so rows enter it one by one).
constexpr float kLilyFloatZoneZ = 5.0f;
constexpr float kLilyFloatZoneDepth = 2.0f;
// How tight the swim steering is: a drag across the whole screen moves the target this many
// swim steps. Higher is more sensitive.
constexpr float kFrogSwimAccuracy = 6.0f;
// The swim target stays within the river (units either side of the middle) and between the
// river bed and just under the surface (target-local y).
constexpr float kBlockSize = 2.4f;
constexpr float kUnderwaterMin = -2.4f;
constexpr float kUnderwaterMax = -0.4f;
// The flight stays between treetop and cloud height.
constexpr float kSkyMin = 1.0f;
constexpr float kSkyMax = 3.0f;
// The flight target trails the camera by this much before the steering's forward push.
constexpr float kForwardPos = -22.0f;
// Steering and movement speed factor; Davo's swim achievement doubles it.
constexpr int kUnderwaterSpeed = 1;
// The frog's tongue reaches from the mouth; the jaw drops to open it (frog-local units).
constexpr Vec3 kTongueRest{0.0f, 0.12f, 0.22f};
constexpr Vec3 kJawClosed{0.0f, 0.08f, 0.18f};
constexpr Vec3 kJawOpen{0.0f, 0.03f, 0.18f};
// Where the frog's body marker sits, frog-local (up and behind), units.
constexpr Vec3 kBodyMarker{0.0f, 1.3f, -2.4f};
// Flies within this distance of the frog (units) draw its tongue.
constexpr float kTongueReach = 1.1f;
// Spawn chances, out of 100 (a thing appears when a draw in [0, 100) is above the chance, so
// the lower the chance the likelier it is; the pad crocodile's is the other way round). A koi
// swims in about 40% of the blocks; a gem lies on about 30% of them, an underwater crocodile
// waits in about 25% of them while the frog swims; from score 26 a crocodile waits at about one
// rising pad in five.
constexpr int kSpawnKoiChance = 60;
constexpr int kSpawnItemChance = 70;
constexpr int kSpawnCrocUnderwaterChance = 75;
constexpr int kSpawnCrocChance = 20;
// The frog roster, in frog-number order.
constexpr int kFrogRoster = kFrogCount;
constexpr const char* kFrogRosterNames[kFrogRoster] = {"Daz", "Davo", "Rerir", "O'Rerir"};

}  // namespace

std::shared_ptr<eng::AnimatorController> frogController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Frog";
    // Six breaths of 1.2 s to a pass; half way through the frog croaks (heard in the menu).
    c->addState("Frog_Idle", 1.2f * states::kBreathsPerIdle, true)
        .events.push_back({0.5f, "FrogCroak"});
    c->addState("Frog_Jump", 0.45f, false);
    c->addState("Frog_Big_Jump", 0.55f, false);
    c->addState("Frog_Dive_In", 0.6f, false);
    c->addState("Frog_Dive", 0.8f, false);
    c->addState("Frog_Swim", 1.0f, true);
    c->addState("Jump_Fly", 0.6f, true);
    c->floatParameters = {"BlendX", "BlendY"};
    for (const char* s : {"Frog_Jump", "Frog_Big_Jump"})
        c->transitions.push_back({s, "Frog_Idle", {}, 1.0f});
    c->transitions.push_back({"Frog_Dive_In", "Frog_Swim", {}, 1.0f});
    c->defaultState = "Frog_Idle";
    return c;
}

void buildFrog(eng::Scene& s, SceneHubs& h) {
    MainControl& mc = *h.mainControl;
    Procedural_Manager& prMan = *h.prMan;
    SaveAndLoad& saveLoad = *h.saveLoad;
    GameObject& frogSystem = s.create("FrogSystem", h.world);
    GameObject& jumpPoints = s.create("JumpPoints", &frogSystem);
    jumpPoints.setLocalPosition({0.0f, 0.0f, kBlockLength / 2.0f});
    mc.jumpPoints = &jumpPoints;
    prMan.jumpPts = &jumpPoints;
    for (int lane = 0; lane < 3; ++lane) {
        float x = kLaneSpacing * static_cast<float>(lane - 1);
        GameObject& spot = s.create("Spot_" + std::to_string(lane), &jumpPoints);
        spot.setLocalPosition({x, 0.0f, 0.0f});
        mc.gridSpotsTemp.push_back(&spot);
        // The lane probe rides with the landing spots and meets the pad (raised or still
        // below the surface) of the row the next hop reaches.
        GameObject& probe = s.create(std::to_string(lane), &jumpPoints);
        probe.setLocalPosition({x, -1.0f, 0.0f});
        auto& pc = probe.add<eng::BoxCollider>();
        pc.isTrigger = true;
        pc.size = {0.6f, 3.0f, 0.6f};
        auto& choice = probe.add<Position_choice>();
        choice.mainCon = &mc;
        mc.pChoices.push_back(&choice);
    }
    // The pad-activation trigger rides with the landing spots, two rows ahead of the row the
    // next hop reaches, so each landing raises one more row (and decides its crocodile) before
    // the frog gets there, however far ahead of the camera it is.
    GameObject& floatZone = s.create("LilyFloatZone", &jumpPoints);
    floatZone.setLocalPosition({0.0f, 0.0f, kLilyFloatZoneZ});
    auto& floatCol = floatZone.add<eng::BoxCollider>();
    floatCol.isTrigger = true;
    floatCol.size = {10.0f, 6.0f, kLilyFloatZoneDepth};
    floatZone.add<FunctionCalls>().varManager = h.varManager;
    prMan.lilyFloatZone = &floatCol;
    GameObject& target = s.create("UnderwaterTarget", &frogSystem);
    target.setLocalPosition({0.0f, 0.0f, kBlockLength / 2.0f});
    mc.underwaterTarget = &target;

    GameObject* firstLily = prMan.generateItems[0]->blockItems[0];
    // The four frogs sit on the first pad, each its own model with its own animator, collider,
    // collision handler, tongue and croak; the frog of the roster in view is the one active.
    for (int f = 0; f < kFrogRoster; ++f) {
        GameObject& frog = s.create(kFrogRosterNames[f], firstLily);
        frog.setLocalEulerAngles({90.0f, 0.0f, 0.0f});  // seated on its pad, upright
        frog.setTag("Player");
        auto& frogAnim = frog.add<eng::Animator>();
        frogAnim.setController(frogController());
        auto& frogCol = frog.add<eng::BoxCollider>();
        frogCol.isTrigger = true;
        frogCol.size = {0.4f, 0.3f, 0.5f};
        // Off until the first hop switches it on, so the pad the frog sits on in the menu does
        // not count as a landing (which would make the lane buttons usable before the
        // countdown).
        frogCol.enabled = false;
        auto& pd = frog.add<PlayerDeath>();
        pd.mainCon = &mc;
        pd.prMan = &prMan;
        pd.saveAndLoad = &saveLoad;
        h.frogDeaths[static_cast<std::size_t>(f)] = &pd;
        GameObject& tongue = s.create("Tongue", &frog);
        tongue.setLocalPosition(kTongueRest);
        GameObject& jaw = s.create("Jaw", &frog);
        jaw.setLocalPosition(kJawClosed);
        pd.frogTongue = &tongue;
        pd.frogTongueSMR = &tongue;
        pd.frogJaw = &jaw;
        pd.frogJawClosePos = kJawClosed;
        pd.frogJawOpenPos = kJawOpen;
        // The fly sensor: a fly that comes within the tongue's reach is the one it goes for.
        GameObject& flySensor = s.create("FlySensor", &frog);
        auto& sensorCol = flySensor.add<eng::SphereCollider>();
        sensorCol.isTrigger = true;
        sensorCol.radius = kTongueReach;
        flySensor.add<FlyTrigger>().pD = &pd;
        auto& disable = frog.add<DisableScript>();
        disable.anim = &frogAnim;
        disable.prMan = &prMan;
        auto& croak = frog.add<eng::AudioSource>();
        GameObject& body = s.create("Body", &frog);
        // The body marker sits up behind the frog: the death camera flies to it and looks at
        // the frog from there while the chasing crocodile comes.
        body.setLocalPosition(kBodyMarker);
        body.add<ID_2>();
        if (f != 0) {
            frog.setActive(false);
            continue;
        }
        // Daz is the frog in play until the roster or the load picks another.
        // 0 and 1: the jetpack's flames; 2 to 5: the bubbles of a swim.
        for (int i = 0; i < 6; ++i) {
            auto& ps =
                s.create(i < 2 ? "Flame_" + std::to_string(i) : "Bubbles_" + std::to_string(i - 2),
                         &frog)
                    .add<eng::ParticleSystem>();
            ps.rateOverTime = 0.0f;
            ps.play();
            mc.psHolder.push_back(&ps);
        }
        mc.frogCroak = &croak;
        mc.player = &frog;
        mc.anim = &frogAnim;
        mc.bCol = &frogCol;
        mc.pScr = &pd;
        for (Position_choice* p : mc.pChoices) p->pDeath = &pd;
        saveLoad.frogMain = &frog;
        h.playerDeath = &pd;
    }
    mc.firstLily = firstLily;
    mc.frogCamDist = kFrogCamDist;
    // No whirlpool has been reported before the first hop: without this a first tap on the left
    // lane would dive into a whirlpool that is not there.
    mc.hasRing = kNoWhirlpool;
    mc.frogSwimAccuracy = kFrogSwimAccuracy;
    mc.blockSize = kBlockSize;
    mc.underwaterMin = kUnderwaterMin;
    mc.underwaterMax = kUnderwaterMax;
    mc.skyMin = kSkyMin;
    mc.skyMax = kSkyMax;
    mc.forwardPos = kForwardPos;
    mc.underwaterSpeed = kUnderwaterSpeed;
    mc.spawnKoiChance = kSpawnKoiChance;
    mc.spawnItemChance = kSpawnItemChance;
    mc.spawnCrocUnderwaterChance = kSpawnCrocUnderwaterChance;
    mc.spawnCrocChance = kSpawnCrocChance;
}

}  // namespace lily::content
