// A river block: its collider, its two pads and everything laid on it. Every object of a block
// is made here once; a re-lay only shows, hides, moves, scales and turns them.
//
// The block itself is scaled (kBlockScale) so that its block-local pad offsets become world
// distances. Everything that has a shape sits under a "world frame", a holder that undoes that
// scale, so models are neither stretched nor sheared when they turn, and their positions below
// are in world units from the block's origin (the second pad's row). The first pad's row is
// 2.5 units behind it, the next block's first row 2.5 units ahead: a block's own stretch of
// river runs from z -3.75 to +1.25.
#include "content/main_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/sound_bank.h"
#include "platform/animator.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "platform/timeline.h"
#include "run/main_control.h"
#include "shared/audio_slots.h"
#include "shared/river.h"
#include "world/array_holder.h"
#include "world/creature_spawn.h"
#include "world/croc_surface.h"
#include "world/croc_underwater.h"
#include "world/firefly_group.h"
#include "world/fly_control.h"
#include "world/id_0.h"
#include "world/id_1.h"
#include "world/particle_collision.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"
#include "world/rotate_item.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec3;
using namespace scene_values;

namespace {

// ---------------------------------------------------------------- scene values of a block

// Scenery: show chance in percent, size variance (a fraction of the size), yaw variance in
// degrees. Trees and large bushes stand on most passes with gaps now and then, any yaw (they
// read round from the camera). The three drifting sets use a small variance: their size walks
// by [-v, +v/2] on every pass they show, so it shrinks by v/4 on average and must stay readable
// through a long run.
constexpr float kSpawnVarianceLg = 75.0f;
constexpr float kLrgTreeItmSizeVar = 0.25f;  // trees 0.75 to 1.125 of their size
constexpr float kLrgTreeItmRotVar = 180.0f;
constexpr float kSpawnVarianceMed = 60.0f;  // small bushes: a broken hedge along the edge
constexpr float kMedItmSizeVar = 0.03f;
constexpr float kMedItmRotVar = 45.0f;
constexpr float kWtrLgSpwnVar = 50.0f;  // big lilies and fronds: every other pass
constexpr float kWtrItmLgSizeVar = 0.03f;
constexpr float kWtrItmLgRotVar = 90.0f;
constexpr float kWtrMedSpwnVar = 65.0f;  // grass, lilies, bulbs, flowers: most passes
constexpr float kWtrItmMedSizeVar = 0.03f;
constexpr float kWtrItmMedRotVar = 90.0f;

// Gems hover at the height the frog passes through between two pads (units above the water),
// half-way between the block's two rows, one candidate per lane.
constexpr float kGemHeight = 0.2f;
constexpr float kGemRowZ = -1.25f;
constexpr float kGemRadius = 0.2f;  // units: wide enough for a frog hopping along its lane
// The underwater gem's two candidates stand one above the other on the pivot, so it spins in
// place wherever its holder is put.
constexpr float kUnderwaterGemStack = 0.35f;
// Anchors of the underwater gem: lanes and depths the swimming frog reaches.
constexpr Vec3 kUnderwaterGemAnchors[] = {
    {-1.2f, -1.2f, -1.25f}, {0.0f, -1.6f, -2.5f}, {1.2f, -1.2f, 0.0f}, {0.0f, -0.9f, 1.0f}};

// The fly roams a box over the block's water, lanes and a little beyond, at the frog's head
// height plus a bit, so the tongue can reach it from a pad.
constexpr Vec3 kFlyZoneCentre{0.0f, 0.6f, -1.25f};
constexpr Vec3 kFlyZoneSize{3.0f, 0.6f, 4.0f};
constexpr float kFlySpeed = 0.5f;  // 1 unit per second at normal speed: lazy enough to catch
constexpr float kFlyRadius = 0.15f;

// The fly group: three fireflies over the lanes and a small swarm rising from the middle lane.
constexpr float kFireflyHeight = 0.8f;
constexpr float kSwarmRate = 6.0f;      // particles per second
constexpr float kSwarmLifetime = 1.2f;  // seconds: the column stays low, about the frog's height
constexpr float kSwarmSpeed = 0.35f;    // units per second upwards

// The koi swims just under the surface across the block's own stretch, clear of the banks.
constexpr eng::Vec2 kKoiRangeX{-2.2f, 2.2f};
constexpr eng::Vec2 kKoiRangeZ{-3.5f, 1.0f};
constexpr float kKoiDepth = -0.35f;

// The bubble wall spans the river from the surface down to the bed, so a swimming frog cannot
// pass it by.
constexpr Vec3 kBubbleWallSize{5.6f, 3.0f, 0.6f};
constexpr float kBubbleWallZ = -1.25f;

// The surface crocodile: its jaws reach out from the pad it waits at towards the pad it faces,
// the one the frog hops to next. A frog standing on the crocodile's pad is clear of them; one
// that leaves without the high jump (which disarms them) flies through them and is eaten. The
// jaws are part of the head, so they take part only while the head is up: every end of an
// encounter (the dive's clear-away, a revive, a restart, a re-lay) puts the head away and the
// jaws with it. Its emerge-and-snap sequence (seconds) surfaces it while the frog is still two
// pads away and snaps at about the time the frog would land.
constexpr Vec3 kCrocAttackSize{0.5f, 0.6f, 0.8f};
// Along the crocodile's facing: the jaws span 1.2 to 2.0 units ahead of its pad, inside every
// hop to the next row (2.5 to 3.5 units long) and clear of a frog seated on the pad, which sits
// up to 0.4 units ahead of the pad's centre (its seat, and the landing spots that follow it
// after a revive).
constexpr float kCrocJawsReach = 1.6f;
constexpr double kCrocEmergeEnd = 0.8;
constexpr double kCrocSnapAt = 2.0;
constexpr double kCrocSequence = 2.6;
constexpr double kCrocGrumbleAt = 0.1;
constexpr double kAlways = 1e9;  // an activation clip that never ends while the sequence holds

// ---------------------------------------------------------------- helpers

const Vec3 kUnscale{1.0f / kBlockScale.x, 1.0f / kBlockScale.y, 1.0f / kBlockScale.z};

// A holder under the block that undoes its scale; its local position is block-local.
GameObject& worldFrame(eng::Scene& s, const std::string& name, GameObject& block,
                       Vec3 blockLocal = Vec3(0.0f)) {
    GameObject& o = s.create(name, &block);
    o.setLocalPosition(blockLocal);
    o.setLocalScale(kUnscale);
    return o;
}

GameObject& item(eng::Scene& s, const std::string& name, GameObject& parent, Vec3 pos,
                 float yaw = 0.0f) {
    GameObject& o = s.create(name, &parent);
    o.setLocalPosition(pos);
    o.setLocalEulerAngles({0.0f, yaw, 0.0f});
    return o;
}

std::shared_ptr<const eng::AnimatorController> loopController(const char* name, const char* state,
                                                              float length) {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = name;
    c->addState(state, length, true);
    c->defaultState = state;
    return c;
}

std::shared_ptr<const eng::AnimatorController> gemController() {
    static const auto c = [] {
        auto g = std::make_shared<eng::AnimatorController>();
        g->name = "Gem";
        g->addState("Gem_Idle", 1.0f, true);
        // The collect state: the gem spins up from 45 % and is gone at 71 %; its speed goes
        // back to the resting value just before the state ends.
        g->addState("Gem", 1.0f, false).events.push_back({0.95f, "ResetRotate"});
        g->transitions.push_back({"Gem", "Gem_Idle", {}, 1.0f});
        g->defaultState = "Gem_Idle";
        return std::shared_ptr<const eng::AnimatorController>(g);
    }();
    return c;
}

std::shared_ptr<const eng::AnimatorController> crocController() {
    static const auto c = [] {
        auto g = std::make_shared<eng::AnimatorController>();
        g->name = "SurfaceCroc";
        g->addState("Croc_Wait", 1.0f, true);
        g->addState("Croc_Emerge", static_cast<float>(kCrocEmergeEnd), false);
        g->addState("Croc_Snap", 0.5f, false);
        g->transitions.push_back({"Croc_Emerge", "Croc_Wait", {}, 1.0f});
        g->transitions.push_back({"Croc_Snap", "Croc_Wait", {}, 1.0f});
        g->defaultState = "Croc_Wait";
        return std::shared_ptr<const eng::AnimatorController>(g);
    }();
    return c;
}

std::shared_ptr<const eng::AnimatorController> sharedLoop(int which) {
    static const std::shared_ptr<const eng::AnimatorController> loops[] = {
        loopController("Koi", "Koi_Swim", 1.6f),
        loopController("Firefly", "Firefly_Glow", 1.0f),
        loopController("FlyGroup", "Fireflies_Hover", 3.0f),
        loopController("Weed", "Weed_Sway", 2.5f),
        loopController("WhirlpoolLilies", "Lilies_Sway", 3.0f),
    };
    return loops[which];
}
enum Loop { kKoiLoop, kFireflyLoop, kGroupLoop, kWeedLoop, kLiliesLoop };

eng::Animator& animator(GameObject& o, Loop loop) {
    auto& a = o.add<eng::Animator>();
    a.setController(sharedLoop(loop));
    return a;
}

GameObject& gem(eng::Scene& s, const std::string& name, GameObject& parent, Vec3 pos) {
    GameObject& g = item(s, name, parent, pos);
    g.setTag("Gem");
    auto& col = g.add<eng::SphereCollider>();
    col.radius = kGemRadius;
    col.enabled = false;
    g.setActive(false);
    return g;
}

// The lane offsets in world units: left, middle, right.
float laneX(int lane) {
    return kLaneSpacing * static_cast<float>(lane);
}

// ---------------------------------------------------------------- parts of a block

void buildPads(eng::Scene& s, GameObject& b, Procedural_block& pb) {
    // A pad lies in its seat turned -90 degrees about x, so that a frog seated on it at (90, 0, 0)
    // stands upright; its scale and collider are given in that turned frame (local y runs along
    // the river, local z up), which keeps the pad's world scale 1 inside the scaled block.
    const Vec3 seatedPadScale{1.0f / kBlockScale.x, 1.0f / kBlockScale.z, 1.0f};
    const Vec3 padSeat{-90.0f, 0.0f, 0.0f};
    const Vec3 padCollider{0.9f, 0.9f, 0.3f};
    GameObject& padA = s.create("Lily_A", &b);
    padA.setLocalPosition({0.0f, 0.0f, Procedural_block::kRowA});
    padA.setLocalEulerAngles(padSeat);
    padA.setLocalScale(seatedPadScale);
    padA.setTag("Lilly");
    padA.add<eng::BoxCollider>().size = padCollider;
    pb.lilyItem_1 = &padA.add<ID_1>();
    GameObject& padB = s.create("Lily_B", &b);
    padB.setLocalPosition({0.0f, 0.0f, Procedural_block::kRowB});
    padB.setLocalEulerAngles(padSeat);
    padB.setLocalScale(seatedPadScale);
    padB.setTag("Lilly");
    padB.add<eng::BoxCollider>().size = padCollider;
    pb.lilyItem_0 = &padB.add<ID_0>();
    pb.blockItems = {&padA, &padB};
    pb.lilyOfBlock = &padA;
}

void buildWaterHazards(eng::Scene& s, GameObject& b, Procedural_block& pb,
                       Procedural_Manager& prMan) {
    GameObject& whirl = s.create("Whirlpool", &b);
    whirl.setLocalScale(kUnscale);
    whirl.setTag("Ring");
    whirl.add<eng::BoxCollider>().size = {1.0f, 0.3f, 1.0f};
    whirl.setActive(false);
    prMan.whrlScrpt.push_back(&s.create("WhirlpoolFX", &whirl).add<eng::WhirlpoolEffect>());
    pb.whirlpoolSpawn = &whirl;

    GameObject& bubbles =
        worldFrame(s, "BubbleWall", b, {0.0f, 0.0f, kBubbleWallZ / kBlockScale.z});
    bubbles.setTag("Bubbles");
    auto& wall = bubbles.add<eng::BoxCollider>();
    wall.isTrigger = true;
    wall.size = kBubbleWallSize;
    wall.center = {0.0f, -kBubbleWallSize.y / 2.0f, 0.0f};
    wall.enabled = false;
    bubbles.setActive(false);
    pb.bubbleWall = &bubbles;
    pb.bubbleWallTrigger = &wall;

    GameObject& lilies = worldFrame(s, "WhirlpoolLilies", b);
    pb.whirlpoolLilies = &animator(lilies, kLiliesLoop);
    item(s, "LilyDeco_0", lilies, {-2.3f, 0.0f, -2.0f}, 30.0f);
    item(s, "LilyDeco_1", lilies, {2.3f, 0.0f, 0.5f}, -60.0f);
}

void buildGems(eng::Scene& s, GameObject& b, Procedural_block& pb) {
    // Surface gems, under the surface group that hides while the frog swims.
    // The holder is the block's surface group itself (lilySpawn), which keeps the gems' colliders
    // shallow in the hierarchy: their world bounds are taken every frame.
    GameObject& gems = worldFrame(s, "LilySpawn", b, {0.0f, 0.0f, kGemRowZ / kBlockScale.z});
    pb.lilySpawn = &gems;
    auto& ri = gems.add<RotateItem>();
    ri.rotatePoint = &gems;
    ri.anim = &gems.add<eng::Animator>();
    ri.anim->setController(gemController());
    ri.gemAudio = &gems.add<eng::AudioSource>();
    ri.aC = &effectClips()[kClipGemCollect];
    for (int lane = -1; lane <= 1; ++lane) {
        pb.gemItems.push_back(
            &gem(s, "Gem_" + std::to_string(lane + 1), gems, {laneX(lane), kGemHeight, 0.0f}));
    }

    // Underwater gem: the holder jumps to one of its anchors whenever a gem is drawn.
    GameObject& anchors = worldFrame(s, "GemAnchors", b);
    GameObject& deep = worldFrame(s, "GemsUnderwater", b);
    auto& du = deep.add<RotateItem>();
    du.rotatePoint = &deep;
    du.anim = &deep.add<eng::Animator>();
    du.anim->setController(gemController());
    du.gemAudio = &deep.add<eng::AudioSource>();
    du.aC = &effectClips()[kClipGemCollect];
    int k = 0;
    for (Vec3 p : kUnderwaterGemAnchors)
        du.pointPos.push_back(&item(s, "Anchor_" + std::to_string(k++), anchors, p));
    deep.setPosition(du.pointPos[0]->position());
    for (int i = 0; i < 2; ++i) {
        pb.gemItemsUnderwater.push_back(
            &gem(s, "Gem_" + std::to_string(i), deep,
                 {0.0f, kUnderwaterGemStack * static_cast<float>(i), 0.0f}));
    }
}

void buildFlies(eng::Scene& s, GameObject& b, Procedural_block& pb, MainControl& mc) {
    // The fly zone is the block's second surface group (lilySpawn2): it hides while the frog
    // swims and holds the fly.
    Vec3 centre{kFlyZoneCentre.x, kFlyZoneCentre.y, kFlyZoneCentre.z / kBlockScale.z};
    GameObject& zone = worldFrame(s, "LilySpawn2", b, centre);
    pb.lilySpawn2 = &zone;
    zone.setTag("Zone");
    auto& zoneBox = zone.add<eng::BoxCollider>();
    zoneBox.size = kFlyZoneSize;
    zoneBox.isTrigger = true;
    zoneBox.enabled = false;  // only its bounds are read: it takes no part in contacts
    // The fly (roaming) holds its body (caught): the tongue hides the body's parent, the fly,
    // and the next re-lay shows it again.
    GameObject& flyObj = s.create("Fly", &zone);
    auto& fc = flyObj.add<Fly_control>();
    fc.mC = &mc;
    fc.blockZone = &zoneBox;
    fc.speed = kFlySpeed;
    GameObject& body = s.create("Fly", &flyObj);
    body.setTag("Fly");
    body.add<eng::SphereCollider>().radius = kFlyRadius;
    fc.flyRend = &body;
    pb.fly = &flyObj;

    // The fly group: catching one of its fireflies takes the whole group away (it is the
    // firefly's parent), until a later pass shows it again.
    GameObject& group =
        worldFrame(s, "FlyGroup", b, {0.0f, kFireflyHeight, kGemRowZ / kBlockScale.z});
    auto& fg = group.add<FireflyGroup>();
    fg.mainAnim = &animator(group, kGroupLoop);
    for (int lane = -1; lane <= 1; ++lane) {
        GameObject& ff = item(s, "Firefly_" + std::to_string(lane + 1), group,
                              {laneX(lane), 0.0f, 0.6f * static_cast<float>(lane)});
        ff.setTag("Fly");
        ff.add<eng::SphereCollider>().radius = kFlyRadius;
        fg.anims.push_back(&animator(ff, kFireflyLoop));
    }
    GameObject& swarm = item(s, "FlySwarm", group, {0.0f, -kFireflyHeight, 0.0f});
    auto& ps = swarm.add<eng::ParticleSystem>();
    ps.rateOverTime = kSwarmRate;
    ps.lifetime = kSwarmLifetime;
    ps.startSpeed = kSwarmSpeed;
    ps.startSize = 0.05f;
    ps.play();
    swarm.add<ParticleCollision>().pBlock = &pb;
    group.setActive(false);
    pb.flyGroup = &group;
}

void buildKoi(eng::Scene& s, GameObject& b, Procedural_block& pb) {
    GameObject& creatures = worldFrame(s, "Creatures", b);
    GameObject& koi = item(s, "Koi", creatures, {0.0f, kKoiDepth, -1.25f});
    GameObject& target = item(s, "KoiTarget", creatures, {0.0f, kKoiDepth, 0.0f});
    auto& cs = koi.add<CreatureSpawn>();
    cs.target = &target;
    cs.rangeX = kKoiRangeX;
    cs.rangeZ = kKoiRangeZ;
    cs.smr = &koi;
    animator(koi, kKoiLoop);
    pb.crSpwn = &cs;
}

void buildSurfaceCroc(eng::Scene& s, GameObject& b, Procedural_block& pb) {
    GameObject& frame = worldFrame(s, "CrocHolder", b);
    GameObject& holder = s.create("BabyCrocHolder", &frame);
    pb.babyCrocHolder = &holder;
    auto& croc = holder.add<CrocSurface>();
    auto& anim = holder.add<eng::Animator>();
    anim.setController(crocController());
    croc.crcAnim = &anim;
    pb.crocAudio = &holder.add<eng::AudioSource>();
    pb.crocSpawn = &croc;

    GameObject& body = s.create("CrocBody", &holder);
    body.setActive(false);
    pb.crocBody = &body;
    GameObject& head = s.create("CrocHead", &holder);
    head.setActive(false);
    pb.crocHead = &head;
    GameObject& attack = s.create("CrocAttack", &head);
    attack.setLocalPosition({0.0f, 0.0f, kCrocJawsReach});
    attack.setTag("Croc");
    auto& bite = attack.add<eng::BoxCollider>();
    bite.isTrigger = true;
    bite.size = kCrocAttackSize;
    bite.enabled = false;  // armed only while the crocodile waits at a pad
    croc.attackCollider = &bite;
    GameObject& fx = s.create("CrocBiteFX", &attack);
    fx.add<eng::ParticleSystem>().rateOverTime = 40.0f;
    fx.setActive(false);

    // Emerge, wait, snap: the body and head surface with the sequence and stay up while it
    // holds its end; the block's sound operations are its signals.
    auto& tl = holder.add<eng::Timeline>();
    tl.duration = kCrocSequence;
    tl.wrap = eng::Timeline::Wrap::Hold;
    tl.activations.push_back({&body, {{0.0, kAlways}}});
    tl.activations.push_back({&head, {{0.0, kAlways}}});
    tl.animatorTracks.push_back(
        {&anim, {{0.0, "Croc_Emerge"}, {kCrocEmergeEnd, "Croc_Wait"}, {kCrocSnapAt, "Croc_Snap"}}});
    tl.signals.push_back({kCrocGrumbleAt, &b, "PlayBabyCrocSound"});
    tl.signals.push_back({kCrocSnapAt, &b, "PlayCrocSound"});
    croc.pD = &tl;

    // The holder tables, indexed 3 * (A + 1) + (B + 1) with A the lane of the pad where the
    // crocodile waits (the block's second pad, at the holder frame's z 0) and B the lane of
    // the pad whose rise starts it, one row (2.5 units) further along the river. Each entry
    // puts the crocodile on pad A and turns it to face pad B: yaw = atan2(dx, dz) with
    // dx = 1.2 (B - A) and dz = 2.5, i.e. 0, about 25.6 or about 43.8 degrees either way.
    for (int a = -1; a <= 1; ++a) {
        for (int bl = -1; bl <= 1; ++bl) {
            float dx = laneX(bl - a);
            float yaw = glm::degrees(std::atan2(dx, kRowSpacing));
            pb.crocHolderPositions.push_back({laneX(a), 0.0f, 0.0f});
            pb.crocHolderRotations.push_back({0.0f, yaw, 0.0f});
        }
    }
}

ArrayHolder& arrayHolder(eng::Scene& s, const std::string& name, GameObject& parent) {
    GameObject& o = s.create(name, &parent);
    return o.add<ArrayHolder>();
}

void buildScenery(eng::Scene& s, GameObject& b, Procedural_block& pb) {
    pb.spawnVarianceLg = kSpawnVarianceLg;
    pb.lrgTreeItmSizeVar = kLrgTreeItmSizeVar;
    pb.lrgTreeItmRotVar = kLrgTreeItmRotVar;
    pb.spawnVarianceMed = kSpawnVarianceMed;
    pb.medItmSizeVar = kMedItmSizeVar;
    pb.medItmRotVar = kMedItmRotVar;
    pb.wtrLgSpwnVar = kWtrLgSpwnVar;
    pb.wtrItmLgSizeVar = kWtrItmLgSizeVar;
    pb.wtrItmLgRotVar = kWtrItmLgRotVar;
    pb.wtrMedSpwnVar = kWtrMedSpwnVar;
    pb.wtrItmMedSizeVar = kWtrItmMedSizeVar;
    pb.wtrItmMedRotVar = kWtrItmMedRotVar;

    GameObject& sc = worldFrame(s, "Scenery", b);
    // Along the block's own stretch (z -3.75 to 1.25), three places per bank.
    const float zs[] = {-3.1f, -1.2f, 0.7f};
    const char* trees[] = {"TreeRound", "TreePine", "BushLarge"};
    const char* waterMed[] = {"PlantGrass", "PlantFlower", "PlantBulb", "PlantReeds"};
    for (int side = -1; side <= 1; side += 2) {
        const bool left = side < 0;
        const float sx = static_cast<float>(side);
        const std::string tag = left ? "_L" : "_R";
        auto& large = left ? pb.largeTreeItemsLeft : pb.largeTreeItemsRight;
        auto& med = left ? pb.medItmLft : pb.medItmRt;
        auto& wLg = left ? pb.waterItmsLgLeft : pb.waterItmsLgRight;
        auto& wMed = left ? pb.waterItmsMedLeft : pb.waterItmsMedRight;
        for (int i = 0; i < 3; ++i) {
            // Trees at the back of the bank, staggered so the two banks do not mirror.
            large.push_back(&item(s, std::string(trees[i]) + tag, sc,
                                  {sx * (4.8f + 0.3f * float(i % 2)), 0.3f, zs[i] + 0.4f * sx}));
            // Small bushes on the land edge by the water.
            med.push_back(&item(s, "BushSmall_" + std::to_string(i) + tag, sc,
                                {sx * 3.4f, 0.2f, zs[i] - 0.5f * sx}));
        }
        // Large lilies and fronds closest to the bank.
        wLg.push_back(&item(s, "LilyLarge" + tag, sc, {sx * 2.55f, 0.0f, -2.6f}));
        wLg.push_back(&item(s, "PlantFrond" + tag, sc, {sx * 2.5f, 0.0f, -0.3f}));
        // The small water items, in the group that hides underwater.
        GameObject& grp = s.create(left ? "WaterItemsLeft" : "WaterItemsRight", &sc);
        (left ? pb.waterItemsLeftGrp : pb.waterItemsRightGrp) = &grp;
        for (int i = 0; i < 4; ++i) {
            float z = -3.4f + 1.3f * static_cast<float>(i);
            wMed.push_back(&item(s, std::string(waterMed[i]) + tag, grp,
                                 {sx * (2.1f + 0.25f * float(i % 2)), 0.0f, z}));
        }
    }

    // Bank layouts: each has the two bank edges and a feature of its own. Layout 2, the
    // quietest, is the one kept while the underwater look is on.
    struct Feature {
        const char* name;
        Vec3 pos;
        float yaw;
    };
    const Feature features[Procedural_block::kLayouts][2] = {
        {{"RockLarge_L", {-3.1f, 0.0f, -2.0f}, 20.0f}, {"PlantReeds_R", {3.0f, 0.0f, 0.2f}, 0.0f}},
        {{"SunkenLog_R", {3.1f, 0.0f, -1.5f}, 70.0f}, {"RockSmall_L", {-3.0f, 0.0f, 0.4f}, 0.0f}},
        {{"PlantReeds_L", {-3.0f, 0.0f, -2.8f}, 0.0f},
         {"PlantReeds_R", {3.0f, 0.0f, -0.6f}, 90.0f}},
    };
    for (int k = 0; k < Procedural_block::kLayouts; ++k) {
        ArrayHolder& h = arrayHolder(s, "LandSegment_" + std::to_string(k), sc);
        GameObject& o = *h.gameObject();
        item(s, "BankEdge_L", o, {-3.6f, 0.0f, -1.25f});
        item(s, "BankEdge_R", o, {3.6f, 0.0f, -1.25f}, 180.0f);
        for (const Feature& f : features[k]) item(s, f.name, o, f.pos, f.yaw);
        o.setActive(k == 0);
        pb.landSegments.push_back(&h);
    }

    // The river bed under the block, one group shown per pass while the frog swims. The weeds
    // sway only near the frog: their animators start switched off.
    const float bed = -3.0f;
    const Feature bedItems[Procedural_block::kLayouts][3] = {
        {{"RockLarge", {-1.6f, bed, -2.4f}, 10.0f},
         {"Weed_0", {0.6f, bed, -1.0f}, 0.0f},
         {"Weed_1", {1.8f, bed, 0.5f}, 0.0f}},
        {{"SunkenLog", {0.4f, bed, -2.0f}, 60.0f},
         {"Weed_0", {-1.4f, bed, 0.2f}, 0.0f},
         {"RockSmall", {1.7f, bed, -0.8f}, 0.0f}},
        {{"RockSmall_0", {-0.9f, bed, -3.0f}, 0.0f},
         {"RockSmall_1", {1.2f, bed, -1.6f}, 40.0f},
         {"Weed_0", {0.0f, bed, 0.6f}, 0.0f}},
    };
    for (int k = 0; k < Procedural_block::kLayouts; ++k) {
        ArrayHolder& h = arrayHolder(s, "UnderwaterGroup_" + std::to_string(k), sc);
        for (const Feature& f : bedItems[k]) {
            GameObject& o = item(s, f.name, *h.gameObject(), f.pos, f.yaw);
            if (std::string(f.name).rfind("Weed", 0) == 0) {
                eng::Animator& a = animator(o, kWeedLoop);
                a.enabled = false;
                h.animations.push_back(&a);
            }
        }
        h.gameObject()->setActive(false);
        pb.groupsUnderwater.push_back(&h);
    }
}

}  // namespace

Procedural_block& buildBlock(eng::Scene& s, GameObject& parent, int j, MainControl& mc,
                             Procedural_Manager& prMan) {
    GameObject& b = s.create("Block_" + std::to_string(j), &parent);
    b.setLocalPosition({0.0f, 0.0f, kBlockLength * static_cast<float>(j) + kFirstBlockZ});
    b.setLocalScale(kBlockScale);
    b.setTag("Block");
    auto& col = b.add<eng::BoxCollider>();
    col.size = {1.0f, 0.2f, 1.0f};
    auto& pb = b.add<Procedural_block>();
    pb.prMan = &prMan;
    pb.mainCon = &mc;

    buildPads(s, b, pb);
    buildWaterHazards(s, b, pb, prMan);
    buildGems(s, b, pb);
    buildFlies(s, b, pb, mc);
    buildKoi(s, b, pb);
    buildSurfaceCroc(s, b, pb);
    buildScenery(s, b, pb);
    return pb;
}

}  // namespace lily::content
