#include "content/main_scene.h"
#include "content/death_prompt_content.h"

#include <memory>
#include <string>

#include "content/panel_animation.h"
#include "content/scene_renderers.h"
#include "content/sound_bank.h"
#include "content/ui_builders.h"
#include "flow/fade_out_image.h"
#include "flow/frog_game_begin.h"
#include "persist/save_and_load.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "platform/timeline.h"
#include "platform/ui.h"
#include "run/function_calls.h"
#include "run/main_control.h"
#include "startup/variable_manager.h"
#include "store/game_center.h"
#include "world/croc_underwater.h"
#include "world/fly_trigger.h"
#include "world/player_death.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"
#include "world/river_markers.h"
#include "world/vuraz_attack.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec3;
using namespace scene_values;

namespace {

// ---- scene values (units are world units along the river unless said otherwise)

// The target frame rate of the scene; the headless clock steps 1/60 s.
constexpr int kTargetFrameRate = 60;
// The run camera sits up and behind the rig, looking down the river.
// The river's world: its origin is the frog's first pad. The run camera's holder starts (and is
// put back by every reset) at world z 24.11376, 1.5 x restartDistance = 7.5 units behind that
// pad, the same distance a revive puts it behind the frog.
constexpr float kCameraHolderStartZ = 24.11376f;
constexpr float kRiverStartZ = kCameraHolderStartZ + 7.5f;
// The run camera sits up and just ahead of its holder, 7 units behind the frog and 3.2 above
// the water, looking down the river so the frog sits in the middle of the screen.
constexpr Vec3 kMainCamPos{0.0f, 3.2f, 0.5f};
constexpr Vec3 kMainCamRot{18.0f, 0.0f, 0.0f};
// The camera's underwater pose, holder-local: 2.2 under the surface, looking slightly down.
constexpr Vec3 kUnderwaterCamPos{0.0f, -2.2f, 1.5f};
constexpr Vec3 kUnderwaterCamRot{8.0f, 0.0f, 0.0f};
// The camera may come no closer than this to the frog along z (units); at the start the camera
// is 7 units behind the frog, so the first hop has nearly 3 s at speed 2.
constexpr float kFrogCamDist = 1.5f;
// The pad-activation trigger: local z ahead of the next hop's row, and its depth (less than
// the 2.5 between rows, so rows enter it one by one).
constexpr float kLilyFloatZoneZ = 5.0f;
constexpr float kLilyFloatZoneDepth = 2.0f;
// Vuraz rests under the water just behind the camera, and stops 1.4 units short of the frog.
constexpr Vec3 kVurazRestPos{0.0f, -0.6f, -3.0f};
constexpr Vec3 kVurazOffset{0.0f, 0.1f, 1.4f};
// The scenery loops in four chunks of 128.5 units: 514 units in all.
constexpr int kSceneryChunks = 4;
constexpr float kSceneryChunkLength = 128.5f;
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
// The fall's crocodile waits this deep under the surface, and its snap lasts this long (s).
constexpr float kFallCrocDepth = -1.6f;
constexpr double kFallSnapLength = 1.5;
// The lane buttons' opacity.
constexpr float kLaneButtonAlpha = 0.22f;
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

std::shared_ptr<eng::AnimatorController> frogController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Frog";
    c->addState("Frog_Idle", 1.2f, true);
    c->addState("Frog_Jump", 0.45f, false);
    c->addState("Frog_Big_Jump", 0.55f, false);
    c->addState("Frog_Dive_In", 0.6f, false);
    c->addState("Frog_Dive", 0.8f, false);
    c->addState("Frog_Swim", 1.0f, true);
    c->addState("Frog_Fly", 0.6f, true);
    c->floatParameters = {"BlendX", "BlendY"};
    for (const char* s : {"Frog_Jump", "Frog_Big_Jump"})
        c->transitions.push_back({s, "Frog_Idle", {}, 1.0f});
    c->transitions.push_back({"Frog_Dive_In", "Frog_Swim", {}, 1.0f});
    c->defaultState = "Frog_Idle";
    return c;
}

std::shared_ptr<eng::AnimatorController> vurazController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Vuraz";
    c->addState("Swim", 1.0f, true);
    // The bite: its midpoint is when the frog disappears.
    c->addState("Swim_attack_front", 0.8f, false);
    c->boolParameters = {"attack"};
    c->transitions.push_back({"Swim", "Swim_attack_front", {{"attack", true, 0.0f, false}}, -1.0f});
    c->transitions.push_back({"Swim_attack_front", "Swim", {{"attack", false, 0.0f, false}}, 1.0f});
    c->defaultState = "Swim";
    return c;
}

std::shared_ptr<eng::AnimatorController> fallCrocController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "FallCroc";
    c->addState("Croc_Wait", 1.0f, true);
    c->addState("Croc_Snap", 0.5f, false);
    c->transitions.push_back({"Croc_Snap", "Croc_Wait", {}, 1.0f});
    c->defaultState = "Croc_Wait";
    return c;
}

std::shared_ptr<eng::AnimatorController> underwaterCrocController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "CrocUnderwater";
    c->addState("Croc_Swim", 1.2f, true);
    c->addState("Baby_Croc_Snap", 0.8f, false);
    c->defaultState = "Croc_Swim";
    return c;
}

using ui::rect;

// A label sized for its font, as the HUD's are.
eng::Text& label(eng::Scene& s, GameObject* parent, const char* name, const char* text,
                 eng::Vec2 anchor, eng::Vec2 pos, float size) {
    return ui::label(s, parent, name, text, anchor, pos, {600.0f, size * 1.4f}, size);
}

eng::Button& button(eng::Scene& s, GameObject* parent, const char* name, eng::Vec2 anchor,
                    eng::Vec2 pos, eng::Vec2 size, const char* sprite) {
    return ui::button(s, parent, name, anchor, pos, size, sprite);
}

}  // namespace

void buildLoaderScene(eng::Scene& scene) {
    // Until the splash screen lands, build index 0 opens the main scene at once.
    struct Loader : eng::Behaviour {
        const char* typeName() const override { return "Loader"; }
        void start() override { engine().loadScene("Main_Scene"); }
    };
    scene.create("Loader").add<Loader>();
}

void buildMainScene(eng::Scene& s) {
    eng::Engine& engine = s.engine();
    engine.time.targetFrameRate = kTargetFrameRate;
    s.physics().reserve(256);

    // ---------------------------------------------------------------- hubs
    GameObject& hubs = s.create("Hubs");
    auto& mc = s.create("MainControl", &hubs).add<MainControl>();
    auto& saveLoad = s.create("SaveAndLoad", &hubs).add<SaveAndLoad>();
    auto& varMan = s.create("Variable_Manager", &hubs).add<Variable_Manager>();
    auto& fgB = s.create("FrogGameBegin", &hubs).add<FrogGameBegin>();
    auto& gc = s.create("GameCenter", &hubs).add<GameCenter>();
    auto& fnMain = s.create("FunctionCalls", &hubs).add<FunctionCalls>();
    fnMain.varManager = &varMan;
    varMan.mainControl = &mc;
    saveLoad.fnCalls = &fnMain;
    mc.saveLoad = &saveLoad;
    mc.fnCalls = &fnMain;
    mc.fgB = &fgB;
    mc.gC = &gc;
    mc.frogFx = &s.create("FrogFx", &hubs).add<eng::AudioSource>();
    mc.mainTheme = &s.create("MainTheme", &hubs).add<eng::AudioSource>();
    mc.fadeTheme = &s.create("FadeTheme", &hubs).add<eng::AudioSource>();
    for (const eng::AudioClip& c : effectClips()) mc.clips.push_back(&c);
    for (const eng::AudioClip& c : themeClips()) saveLoad.gameMusicThemes.push_back(&c);
    // The start-up theme plays from the first frame.
    mc.mainTheme->clip = saveLoad.gameMusicThemes[0];
    mc.mainTheme->loop = true;
    mc.mainTheme->volume = 0.5f;
    mc.mainTheme->playOnAwake = true;

    // ---------------------------------------------------------------- river
    GameObject& world = s.create("World");
    world.setLocalPosition({0.0f, 0.0f, kRiverStartZ});
    GameObject& env = s.create("Environment", &world);
    auto& prMan = env.add<Procedural_Manager>();
    prMan.environment = &env;
    prMan.mainControl = &mc;
    mc.prMan = &prMan;

    GameObject& blocks = s.create("Blocks", &env);
    for (int j = 0; j < kBlockCount; ++j)
        prMan.generateItems.push_back(&buildBlock(s, blocks, j, mc, prMan));
    prMan.block = blocks.child(kBlockCount - 1);

    GameObject& scenery = s.create("Scenery", &env);
    for (int i = 0; i < kSceneryChunks; ++i) {
        GameObject& chunk = s.create("Chunk_" + std::to_string(i), &scenery);
        chunk.setLocalPosition({0.0f, 0.0f, kSceneryChunkLength * static_cast<float>(i)});
        // The loop marker sits at the chunk's far end, so a chunk moves on only once all of it
        // is behind the camera.
        GameObject& loop = s.create("Loop", &chunk);
        loop.setLocalPosition({0.0f, 0.0f, kSceneryChunkLength});
        loop.setTag("Respawn");
        loop.add<eng::BoxCollider>().size = {1.0f, 1.0f, 1.0f};
    }
    GameObject& startArea = s.create("StartArea", &env);
    prMan.baseEnvComp = &startArea;

    GameObject& crocPool = s.create("UnderwaterCrocs", &env);

    // The crocodile that snaps up a frog that falls into the water: it waits under the surface
    // and the fall puts it where the frog lands, turns it to the frog and plays its snap.
    GameObject& fallCroc = s.create("FallCroc", &world);
    GameObject& fallCrocBody = s.create("Croc", &fallCroc);
    fallCrocBody.setLocalPosition({0.0f, kFallCrocDepth, 0.0f});
    auto& fallCrocAnim = fallCrocBody.add<eng::Animator>();
    fallCrocAnim.setController(fallCrocController());
    auto& fallSnap = fallCroc.add<eng::Timeline>();
    fallSnap.duration = kFallSnapLength;
    fallSnap.wrap = eng::Timeline::Wrap::Hold;
    fallSnap.transforms.push_back({&fallCrocBody,
                                   {{0.0, {0.0f, kFallCrocDepth, 0.0f}, {0, 0, 0}},
                                    {0.3, {0.0f, -0.1f, -0.6f}, {-20, 0, 0}},
                                    {0.9, {0.0f, -0.1f, -0.6f}, {-20, 0, 0}},
                                    {kFallSnapLength, {0.0f, kFallCrocDepth, 0.0f}, {0, 0, 0}}}});
    fallSnap.animatorTracks.push_back({&fallCrocAnim, {{0.25, "Croc_Snap"}, {0.9, "Croc_Wait"}}});
    mc.crocHolder = &fallCroc;

    GameObject& deathFx = s.create("FrogDeathFX", &env);
    deathFx.add<eng::ParticleSystem>().rateOverTime = 40.0f;
    deathFx.setActive(false);

    // ---------------------------------------------------------------- camera rig
    GameObject& rig = s.create("CameraRig");
    rig.setLocalPosition({0.0f, 0.0f, kCameraHolderStartZ});
    prMan.mainCam = &rig;
    varMan.mainCamHolder = &rig;
    GameObject& cam = s.create("MainCamera", &rig);
    cam.setLocalPosition(kMainCamPos);
    cam.setLocalEulerAngles(kMainCamRot);
    cam.add<eng::Camera>();
    saveLoad.mainCamData = &cam.add<eng::CameraData>();
    mc.volm = &cam.add<eng::PostProcessVolume>();
    mc.mainCam = &cam;
    mc.mainCamPos = kMainCamPos;
    mc.mainCamRot = kMainCamRot;
    for (int i = 0; i < 4; ++i)
        mc.mainCmTgt.push_back(&s.create("CamTarget_" + std::to_string(i), &rig));
    // The underwater pose: below the surface, close behind the swimming frog.
    mc.mainCmTgt[3]->setLocalPosition(kUnderwaterCamPos);
    mc.mainCmTgt[3]->setLocalEulerAngles(kUnderwaterCamRot);

    GameObject& spawn = s.create("BlockSpawn", &rig);
    spawn.setLocalPosition({0.0f, 0.0f, kSpawnTriggerZ});
    auto& spawnCol = spawn.add<eng::BoxCollider>();
    spawnCol.isTrigger = true;
    spawnCol.size = {40.0f, 20.0f, 1.0f};
    spawn.add<Spawn_procedure>().prMng = &prMan;

    GameObject& vurazHolder = s.create("Vuraz", &rig);
    vurazHolder.setLocalPosition(kVurazRestPos);
    auto& vuraz = vurazHolder.add<VurazAttack>();
    GameObject& vurazModel = s.create("VurazModel", &vurazHolder);
    vurazModel.setLocalPosition(vuraz.crocStartPos);
    vurazModel.setLocalEulerAngles(vuraz.crocStartRot);
    auto& vurazAnim = vurazModel.add<eng::Animator>();
    vurazAnim.setController(vurazController());
    vurazModel.setActive(false);
    vuraz.mainVuraz = &vurazModel;
    vuraz.saveLoad = &saveLoad;
    vuraz.prMan = &prMan;
    vuraz.mC = &mc;
    vuraz.anim = &vurazAnim;
    vuraz.aS = &vurazHolder.add<eng::AudioSource>();
    vuraz.particleDeath = &deathFx;
    vuraz.offset = kVurazOffset;
    mc.mainVuraz = &vurazHolder;

    // ---------------------------------------------------------------- underwater crocodiles
    // The pool lives in the river; the zone they wander in, their destination markers and the
    // end marker that retires them travel with the camera holder, so the hunt keeps up with the
    // swim.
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
        GameObject& c = s.create("CrocUnderwater_" + std::to_string(i), &crocPool);
        c.setPosition(marker.position());
        auto& croc = c.add<CrocUnderwater>();
        croc.rB = &c.add<eng::Rigidbody>();
        croc.anim = &c.add<eng::Animator>();
        croc.anim->setController(underwaterCrocs);
        auto& sense = c.add<eng::SphereCollider>();
        sense.isTrigger = true;
        sense.radius = kCrocSenseRadius;
        croc.prMan = &prMan;
        croc.saveLoad = &saveLoad;
        croc.target = &marker;
        croc.particleDeath = &deathFx;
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

    // ---------------------------------------------------------------- frog
    GameObject& frogSystem = s.create("FrogSystem", &world);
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
    floatZone.add<FunctionCalls>().varManager = &varMan;
    prMan.lilyFloatZone = &floatCol;
    GameObject& target = s.create("UnderwaterTarget", &frogSystem);
    target.setLocalPosition({0.0f, 0.0f, kBlockLength / 2.0f});
    mc.underwaterTarget = &target;

    GameObject* firstLily = prMan.generateItems[0]->blockItems[0];
    GameObject& frog = s.create("Daz", firstLily);
    frog.setLocalEulerAngles({90.0f, 0.0f, 0.0f});  // seated on its pad, upright
    frog.setTag("Player");
    auto& frogAnim = frog.add<eng::Animator>();
    frogAnim.setController(frogController());
    auto& frogCol = frog.add<eng::BoxCollider>();
    frogCol.isTrigger = true;
    frogCol.size = {0.4f, 0.3f, 0.5f};
    // Off until the first hop switches it on, so the pad the frog sits on in the menu does not
    // count as a landing (which would make the lane buttons usable before the countdown).
    frogCol.enabled = false;
    auto& pd = frog.add<PlayerDeath>();
    pd.mainCon = &mc;
    pd.prMan = &prMan;
    pd.saveAndLoad = &saveLoad;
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
    mc.frogCroak = &frog.add<eng::AudioSource>();
    GameObject& body = s.create("Body", &frog);
    // The body marker sits up behind the frog: the death camera flies to it and looks at the
    // frog from there while the chasing crocodile comes.
    body.setLocalPosition(kBodyMarker);
    body.add<ID_2>();
    mc.player = &frog;
    mc.anim = &frogAnim;
    mc.bCol = &frogCol;
    mc.pScr = &pd;
    mc.firstLily = firstLily;
    for (Position_choice* p : mc.pChoices) p->pDeath = &pd;
    saveLoad.frogMain = &frog;
    mc.frogCamDist = kFrogCamDist;
    // No whirlpool has been reported before the first hop: without this a first tap on the left
    // lane would dive into a whirlpool that is not there.
    mc.hasRing = -9;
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

    GameObject& sun = s.create("Sun");
    sun.setLocalEulerAngles({50.0f, -30.0f, 0.0f});
    sun.add<eng::Light>();
    mc.directionalLight = &sun;

    // ---------------------------------------------------------------- interface
    GameObject& ui = s.create("UI");
    ui.add<eng::Canvas>();
    // The interface is laid out for a phone held upright; on a screen wider than tall it is
    // scaled to the height, so every panel fits.
    auto& scaler = ui.add<eng::CanvasScaler>();
    scaler.matchWidthOrHeight =
        engine.services.screenWidth > engine.services.screenHeight ? 1.0f : 0.5f;
    rect(ui, {0, 0}, {1, 1}, {0, 0}, {0, 0});

    GameObject& controls = s.create("Controls", &ui);
    // The lane buttons are the control scheme of a run on the surface: the dive (and the jetpack's
    // lift-off) hides them with the panel, and the surfacing, the landing after a flight, the
    // revives and the resets show them again. A press in the swim or while the bubble wall
    // carries the frog up would start a hop (or a dive) from under the water.
    saveLoad.controlType = &rect(controls, {0, 0}, {1, 0}, {0, 160}, {0, 320});
    mc.controlHolder = &controls;
    for (int lane = 0; lane < 3; ++lane) {
        float x = (static_cast<float>(lane) - 1.0f) * 340.0f;
        auto& b = button(s, &controls, ("Lane" + std::to_string(lane)).c_str(), {0.5f, 0.5f},
                         {x, 0}, {320, 260}, "lane");
        // See-through, so the river shows under the thumbs.
        b.gameObject()->getComponent<eng::Image>()->color = {1.0f, 1.0f, 1.0f, kLaneButtonAlpha};
        auto& calls = b.gameObject()->add<FunctionCalls>();
        calls.varManager = &varMan;
        // Each button passes its own lane digit, as bound in the scene.
        b.onClick.push_back([&calls, lane] { calls.AddTapCount(lane); });
        fgB.controlBtns.push_back(&b);
    }
    GameObject& hud = s.create("HUD", &ui);
    rect(hud, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    mc.lilyScore = &label(s, &hud, "Score", "0", {0.5f, 1.0f}, {0, -110}, 96);
    mc.highScore = &label(s, &hud, "HighScore", "0", {0.5f, 1.0f}, {0, -200}, 44);
    saveLoad.totalGemsText = &label(s, &hud, "Gems", "0", {1.0f, 1.0f}, {-160, -90}, 48);
    saveLoad.mainFliesUI = &label(s, &hud, "Flies", "0", {1.0f, 1.0f}, {-160, -160}, 48);
    pd.mainFliesAmount = saveLoad.mainFliesUI;
    GameObject& notice = s.create("PickupNotice", &hud);
    rect(notice, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {300, 120});
    auto& fade = notice.add<FadeOutImage>();
    fade.group = &notice.add<eng::CanvasGroup>();
    fade.group->alpha = 0.0f;
    for (const char* icon : {"icon_fly", "icon_gem"}) {
        GameObject& io = s.create(icon, &notice);
        rect(io, {0.5f, 0.5f}, {0.5f, 0.5f}, {-80, 0}, {100, 100});
        auto& img = io.add<eng::Image>();
        img.sprite = icon;
        img.enabled = false;
        fade.icons.push_back(&img);
    }
    fade.texts = &label(s, &notice, "Amount", "", {0.5f, 0.5f}, {60, 0}, 56);
    pd.fadeOutImage = &fade;

    buildDeathPrompt(
        s, SceneHubs{&mc, &prMan, &saveLoad, &varMan, &fgB, &fnMain, &gc, &ui, &hud, &world});

    SceneHubs hubsOut{&mc, &prMan, &saveLoad, &varMan, &fgB, &fnMain, &gc, &ui, &hud, &world};
    buildIntroAndMenu(s, hubsOut);
    wireDeathPromptWayHome(s, hubsOut);
    wireSaveAndLoad(s, hubsOut);
    attachRenderers(s);
    ui::styleInterface(s);
}

}  // namespace lily::content
