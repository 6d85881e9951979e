// The game's 3D models, all built by our own code at start-up: flat-shaded, blocky, low-poly and
// bright enough to read on a phone. Every hazard (crocodiles, whirlpools, bubble walls) is told
// apart by its silhouette as well as by its colour.
//
// Conventions the renderer can rely on:
// - y is up, +z is forward (the way the frog hops), x is across the river with the left lane at
//   negative x, as the game logic places it; parts named "_l" sit at negative x. (A right-handed
//   view looking along +z shows -x on the right; the renderer mirrors x in its view if it wants
//   the left lane on the left of the screen, and then flips its front-face rule with it.)
//   A model's origin is where it stands or floats: the frog's origin is on the ground under its
//   belly, a pad's on the water line at its centre.
// - Triangles are not indexed; three vertices per triangle, counter-clockwise seen from the front,
//   and every vertex of a triangle carries that face's normal (flat shading).
// - Vertices are stored in model space at the rest pose. A part's transform from `pose` is local
//   to its parent: world(part) = world(parent) * local(part), with the root's parent being the
//   model's placement. At rest every local transform is the identity, so a pose that bends a part
//   about its pivot is T(pivot) * R * T(-pivot).
// - Skins are pre-coloured variants: `model(id, skin)` returns the same geometry with the skin's
//   colours baked into the vertices, so an instanced renderer keeps one vertex buffer per skin and
//   needs no per-instance material. The material table (`skinColor`) is there for the store's
//   swatches and for tests.
#pragma once

#include <glm/glm.hpp>  // Required for: glm::vec3, glm::mat4

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/frogs.h"

namespace lily::content {

// Scene scale. The renderer and the scene builder place models with these, so the pieces line up.
namespace units {
// Distance between two pad rows along +z (two rows per block): the landing spots move this far.
inline constexpr float kPadRowSpacing = 2.5f;
// World distance between neighbouring lanes across x (left -1.2, middle 0, right +1.2).
inline constexpr float kLaneSpacing = 1.2f;
// Half the width of open water, in units from the river's centre line to each bank's edge: three
// lanes of pads plus a margin so the outer pads never touch the bank.
inline constexpr float kRiverHalfWidth = 2.8f;
// Length of one bank chunk along +z, in units: five blocks, so chunks line up with block seams.
inline constexpr float kBankChunkLength = 25.0f;
// Across the widest part of a lily pad, in units.
inline constexpr float kLilyPadDiameter = 0.9f;
// Nose to rump of Daz, the reference frog, in units (the others differ a little by build).
inline constexpr float kFrogLength = 0.5f;
// Snout to tail tip of Vuraz, the chasing crocodile, in units.
inline constexpr float kVurazLength = 4.0f;
// Depth of the river bed below the water line, in units: the underwater scenery stands on it.
inline constexpr float kRiverBedDepth = 3.0f;
// How far above the water line a frog sitting on a pad has its feet, in units (the pad's top).
inline constexpr float kPadTopHeight = 0.05f;
}  // namespace units

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec3 color;
};

struct ModelPart {
    std::string name;
    int parent =
        -1;  // index of the parent part, always below this part's own index; -1 for the root
    glm::vec3 pivot{0.0f};  // model-space point the part bends about (a hinge, a shoulder, a neck)
    std::vector<Vertex> vertices;
};

struct Model {
    std::string name;
    std::vector<ModelPart> parts;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    // Fireflies glow: the renderer should draw these colours without the sun's shading or fog.
    bool glows = false;
};

enum class ModelId : int {
    // The four frogs, in frog-number order (0 Daz, 1 Davo, 2 Rerir, 3 O'Rerir).
    FrogDaz,
    FrogDavo,
    FrogRerir,
    FrogORerir,
    // The twelve accessories, in slot order: slot = frog number * 3 + k.
    AccGlasses,
    AccHeadphones,
    AccBackpack,
    AccGoggles,
    AccJetpack,
    AccSailFin,
    AccTopHat,
    AccSpectacles,
    AccBowTie,
    AccMonocle,
    AccCrown,
    AccCape,
    FrogTongue,
    // River.
    LilyPad,
    Whirlpool,
    BubbleWall,
    PlantReeds,
    PlantFrond,
    PlantGrass,
    PlantFlower,
    PlantBulb,
    // Crocodiles.
    CrocSurface,
    CrocUnderwater,
    CrocBaby,
    Vuraz,
    // Small creatures and pick-ups.
    Koi,
    Fly,
    Firefly,
    Gem,
    // Banks and the start.
    TreeRound,
    TreePine,
    BushLarge,
    BushSmall,
    BankLeft,
    BankRight,
    StartArea,
    // Underwater scenery.
    RockSmall,
    RockLarge,
    Weed,
    SunkenLog,
    // Guides for the eye: the arrow over a frog far ahead of the camera, the glowing eyes
    // that an underwater crocodile shows through the murk, and the ring on the pad a lane's
    // hop lands on.
    FrogMarker,
    CrocEyes,
    HopMark,
    Count
};

inline constexpr int kModelCount = static_cast<int>(ModelId::Count);
inline constexpr int kAccessoryCount = kSlotCount;
inline constexpr int kFrogSkinCount = kSlotsPerFrog;
// Rerir's model has one skin more than the store sells: his camouflage, worn while it runs.
inline constexpr int kRerirCamouflageSkin = kFrogSkinCount;

// Every model, in enum order, for tables over all of them.
std::span<const ModelId> allModels();

// The model at its first skin. Built once on first use and cached for the program's life.
const Model& model(ModelId id);
// The model in one of its skins (frogs have three, the koi four, everything else one). An
// out-of-range skin gives the first skin, so a bad save value never shows a hole.
const Model& model(ModelId id, int skin);

int skinCount(ModelId id);
// Number of material slots of the model's palette (body, belly, eyes, ...).
int materialSlotCount(ModelId id);
// The material table: colour of a slot in a skin. Out-of-range values give magenta, which is loud
// on purpose so a wrong index shows on screen.
glm::vec3 skinColor(ModelId id, int skin, int slot);
// Display name of a material slot, e.g. "body", "belly".
std::string_view materialSlotName(ModelId id, int slot);

// Frog of a frog number 0..3; out-of-range numbers give Daz.
ModelId frogModel(int frogNumber);
// The accessory of a slot 0..11 (slot = frog number * 3 + k); out-of-range slots give the glasses.
ModelId accessoryModel(int slot);

// Where an accessory sits on its frog. The accessory's model origin goes to `offset`, a
// model-space point of the frog at rest; the accessory then follows the frog part named `part`:
// world(accessory) = world(frog) * world(frog part) * translate(offset).
struct AccessoryAttachment {
    ModelId frog;
    std::string_view part;
    glm::vec3 offset;
};
AccessoryAttachment accessoryAttachment(int slot);

// Index of a part by name, or -1.
int findPart(const Model& m, std::string_view partName);

// Where a crocodile's jaws meet: a model-space point of its "head" part at rest, half way along
// the snout between the upper and lower teeth. A bite closes on it. Not a crocodile: the origin.
glm::vec3 crocJawPoint(ModelId id);
// A model-space point of part `partName` at rest, carried to where the pose of an animator state
// at a normalized time puts it (in model space). A part the model lacks: the point unchanged.
glm::vec3 posedPoint(ModelId id, std::string_view partName, std::string_view animatorState,
                     float normalizedTime, glm::vec3 restPoint);

// Animator state names the poses know. Every other name gives the rest pose.
namespace states {
inline constexpr std::string_view kFrogIdle = "Frog_Idle";
// One pass of "Frog_Idle" is this many breaths.
inline constexpr float kBreathsPerIdle = 6.0f;
inline constexpr std::string_view kFrogJump = "Frog_Jump";
inline constexpr std::string_view kFrogBigJump = "Frog_Big_Jump";
inline constexpr std::string_view kFrogDiveIn = "Frog_Dive_In";
inline constexpr std::string_view kFrogDive = "Frog_Dive";
inline constexpr std::string_view kFrogFly = "Jump_Fly";
inline constexpr std::string_view kFrogSwim = "Frog_Swim";
inline constexpr std::string_view kJetpackOpen = "jetpack_open";
inline constexpr std::string_view kJetpackClose = "jetpack_close";
inline constexpr std::string_view kCapeFlutter = "Cape_Flutter";
inline constexpr std::string_view kCrocEmerge = "Croc_Emerge";
inline constexpr std::string_view kCrocWait = "Croc_Wait";
inline constexpr std::string_view kCrocSnap = "Croc_Snap";
inline constexpr std::string_view kCrocSwim = "Croc_Swim";
inline constexpr std::string_view kBabyCrocSnap = "Baby_Croc_Snap";
inline constexpr std::string_view kVurazSwim = "Swim";
inline constexpr std::string_view kVurazBackOff = "Swim_back";
inline constexpr std::string_view kVurazLunge = "Swim_lunge";
inline constexpr std::string_view kVurazBite = "Swim_attack_front";
inline constexpr std::string_view kGemCollect = "Gem";
inline constexpr std::string_view kPadBounce = "Lilly_bounce";
inline constexpr std::string_view kFlyFlap = "Fly_Flap";
inline constexpr std::string_view kKoiSwim = "Koi_Swim";
inline constexpr std::string_view kWhirlpoolSpin = "Whirlpool_Spin";
inline constexpr std::string_view kBubblesRise = "Bubbles_Rise";
inline constexpr std::string_view kWeedSway = "Weed_Sway";
}  // namespace states

// Fills one local transform per part (relative to its parent) for an animator state at a
// normalized time (looping states wrap, one-shot states hold their end past 1). A span shorter
// than the part count gets only its first entries; unknown states give the rest pose: the
// identity for every part, except that the jet-pack rests closed with its flames out.
// Allocates nothing, so it can run every frame.
void pose(ModelId id, std::string_view animatorState, float normalizedTime,
          std::span<glm::mat4> partLocalTransforms);

// Triangle count of a model (all parts).
std::size_t triangleCount(const Model& m);

// Writes a Wavefront OBJ (with per-vertex colours after the positions, as many viewers read them)
// of the rest pose, one group per part. Returns false, and logs why, if the file cannot be written.
bool writeObj(const Model& m, const std::string& path);

}  // namespace lily::content
