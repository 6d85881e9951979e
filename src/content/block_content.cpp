// A river block: its collider, its two pads and the holders of everything laid on it.
#include "content/main_scene.h"

#include <string>

#include "platform/media.h"
#include "platform/physics.h"
#include "run/main_control.h"
#include "world/procedural_block.h"
#include "world/procedural_manager.h"
#include "world/river_markers.h"

namespace lily::content {

using eng::GameObject;
using eng::Vec3;
using namespace scene_values;

Procedural_block& buildBlock(eng::Scene& s, GameObject& parent, int j, MainControl& mc, Procedural_Manager& prMan) {
    GameObject& b = s.create("Block_" + std::to_string(j), &parent);
    b.setLocalPosition({0.0f, 0.0f, kBlockLength * static_cast<float>(j) + kFirstBlockZ});
    b.setLocalScale(kBlockScale);
    b.setTag("Block");
    auto& col = b.add<eng::BoxCollider>();
    col.size = {1.0f, 0.2f, 1.0f};
    auto& pb = b.add<Procedural_block>();
    pb.prMan = &prMan;
    pb.mainCon = &mc;

    // The two pads keep world scale 1 inside the scaled block.
    const Vec3 padScale{1.0f / kBlockScale.x, 1.0f, 1.0f / kBlockScale.z};
    // A pad lies in its seat turned -90 degrees about x, so that a frog seated on it at (90, 0, 0)
    // stands upright; its scale and collider are given in that turned frame (local y runs along
    // the river, local z up), which keeps the pad's world scale 1 inside the scaled block.
    const Vec3 seatedPadScale{1.0f / kBlockScale.x, 1.0f / kBlockScale.z, 1.0f};
    const Vec3 padSeat{-90.0f, 0.0f, 0.0f};
    const Vec3 padCollider{0.9f, 0.9f, 0.3f};
    GameObject& padA = s.create("Lily_A", &b);
    padA.setLocalPosition({0.0f, 0.0f, -0.5f});
    padA.setLocalEulerAngles(padSeat);
    padA.setLocalScale(seatedPadScale);
    padA.setTag("Lilly");
    padA.add<eng::BoxCollider>().size = padCollider;
    padA.add<ID_1>();
    GameObject& padB = s.create("Lily_B", &b);
    padB.setLocalPosition({0.0f, 0.0f, 0.0f});
    padB.setLocalEulerAngles(padSeat);
    padB.setLocalScale(seatedPadScale);
    padB.setTag("Lilly");
    padB.add<eng::BoxCollider>().size = padCollider;
    padB.add<ID_0>();
    pb.blockItems = {&padA, &padB};

    GameObject& whirl = s.create("Whirlpool", &b);
    whirl.setLocalScale(padScale);
    whirl.setTag("Ring");
    whirl.add<eng::BoxCollider>().size = {1.0f, 0.3f, 1.0f};
    whirl.setActive(false);
    prMan.whrlScrpt.push_back(&s.create("WhirlpoolFX", &whirl).add<eng::WhirlpoolEffect>());
    pb.whirlpoolSpawn = &whirl;
    GameObject& bubbles = s.create("BubbleWall", &b);
    bubbles.setActive(false);
    pb.bubbleWall = &bubbles;
    GameObject& flies = s.create("FlyGroup", &b);
    flies.setActive(false);
    pb.flyGroup = &flies;
    // Holders that the block's population fills: gems, scenery, the surface crocodile.
    s.create("Gems", &b);
    s.create("Scenery", &b);
    s.create("CrocHolder", &b);
    return pb;
}

}  // namespace lily::content
