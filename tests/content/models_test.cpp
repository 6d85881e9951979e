/*
 * Builds each model, skin and pose through the content library and checks the results against
 * fixed limits. The parameterised tests run once per model and cover geometry, bounds, animation
 * safety, culling and caching; the plain tests that follow cover what belongs to particular
 * models, such as skins, sizes, accessories and key moments of an animation. Movement is measured
 * by asking for the pose of a state at a normalized time, turning it into world transforms and
 * following a rest-pose point through one part. Models come from a shared cache, so tests read
 * them by reference and copy one before changing it. The last test draws pictures, and only when
 * an environment variable names a directory.
 */
#include "content/models.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "content/model_raster.h"
#include "support/temp_dir.h"

namespace lily::content {
namespace {

// Every model is posed with every entry, including states meant for other models, so pose has to
// cope with any pairing. The last three entries are no declared state and exercise the fallback to
// the rest pose.
constexpr std::string_view kAllStates[] = {
    states::kFrogIdle,    states::kFrogJump,     states::kFrogBigJump,
    states::kFrogDiveIn,  states::kFrogDive,     states::kFrogFly,
    states::kFrogSwim,    states::kJetpackOpen,  states::kJetpackClose,
    states::kCapeFlutter, states::kCrocEmerge,   states::kCrocWait,
    states::kCrocSnap,    states::kCrocSwim,     states::kBabyCrocSnap,
    states::kVurazSwim,   states::kVurazBackOff, states::kVurazLunge,
    states::kVurazBite,   states::kGemCollect,   states::kPadBounce,
    states::kFlyFlap,     states::kKoiSwim,      states::kWhirlpoolSpin,
    states::kBubblesRise, states::kWeedSway,     "",
    "Frog_idle",          "No_Such_State"};

std::string nameOf(ModelId id) {
    return model(id).name;
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// glm matrices are indexed by column first, then row. A single NaN or infinity in any of the
// sixteen entries is enough to fail.
bool finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

// Allows 1e-6 of rounding per entry, so a pose that works out to no movement still counts as rest
// without being bit-exact.
bool isIdentity(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(m[c][r] - (c == r ? 1.0f : 0.0f)) > 1e-6f)
                return false;
    return true;
}

// Returns one matrix per part. The buffer starts as zero matrices, not identities, so a part that
// pose left unwritten cannot pass for a part at rest.
std::vector<glm::mat4> poseOf(ModelId id, std::string_view state, float t) {
    std::vector<glm::mat4> out(model(id).parts.size(), glm::mat4(0.0f));
    pose(id, state, t, out);
    return out;
}

// Model-space position of a rest-pose point carried by a part through a pose.
glm::vec3 carried(ModelId id, std::string_view state, float t, int part, glm::vec3 p) {
    // The part index must be valid: the cast to an unsigned type would turn a negative result of
    // findPart into a huge index. The 1 in the fourth component makes the translation of the
    // transform apply to the point.
    const auto world = raster::worldTransforms(model(id), poseOf(id, state, t));
    return glm::vec3(world[static_cast<std::size_t>(part)] * glm::vec4(p, 1.0f));
}

// Triangle budgets, so the whole river stays cheap on a software rasterizer.
std::size_t budgetFor(ModelId id) {
    // The ranges rest on the order of the ModelId values: frogs first, then the crocodiles up to
    // Vuraz as one run, and the accessories up to the tongue as another. A model inserted inside a
    // run takes that run's budget, and one placed outside them gets 300.
    const int i = static_cast<int>(id);
    if (i <= static_cast<int>(ModelId::FrogORerir))
        return 600;
    if (i >= static_cast<int>(ModelId::CrocSurface) && i <= static_cast<int>(ModelId::Vuraz))
        return 900;
    if (i >= static_cast<int>(ModelId::AccGlasses) && i <= static_cast<int>(ModelId::FrogTongue))
        return 200;
    return 300;
}

// Carries no state of its own; it only ties the tests below to a ModelId parameter.
class EveryModel : public ::testing::TestWithParam<ModelId> {};

TEST_P(EveryModel, GeometryIsWellFormed) {
    const ModelId id = GetParam();
    const Model& m = model(id);
    ASSERT_FALSE(m.parts.empty());
    EXPECT_FALSE(m.name.empty());
    EXPECT_LE(m.parts.size(), 32u) << "pose works on at most 32 parts";
    EXPECT_GT(triangleCount(m), 0u);
    EXPECT_LE(triangleCount(m), budgetFor(id)) << m.name;
    std::set<std::string> names;
    for (std::size_t p = 0; p < m.parts.size(); ++p) {
        const ModelPart& part = m.parts[p];
        // insert reports false for a name already in the set. Names have to be unique because
        // findPart looks parts up by name.
        EXPECT_TRUE(names.insert(part.name).second) << m.name << ": duplicate part " << part.name;
        if (p == 0) {
            EXPECT_EQ(part.parent, -1) << m.name << ": the first part is the root";
        } else {
            // A parent must come earlier in the list than its child. That rules out cycles and
            // lets one forward pass work out every part from a parent that is already done. Part
            // 3, for example, may hang from 0, 1 or 2.
            EXPECT_GE(part.parent, 0) << m.name << "/" << part.name;
            EXPECT_LT(part.parent, static_cast<int>(p)) << m.name << "/" << part.name;
        }
        EXPECT_TRUE(finite(part.pivot));
        EXPECT_EQ(part.vertices.size() % 3, 0u);
        // Writing the bound as i + 2 keeps it right for a part without vertices, where size() - 2
        // would wrap round to a huge unsigned number.
        for (std::size_t i = 0; i + 2 < part.vertices.size(); i += 3) {
            const Vertex* v = &part.vertices[i];
            for (int k = 0; k < 3; ++k) {
                // Stops the test at once, since comparisons with NaN in the checks below would
                // tell nothing useful.
                ASSERT_TRUE(finite(v[k].position) && finite(v[k].normal) && finite(v[k].color))
                    << m.name;
                EXPECT_NEAR(glm::length(v[k].normal), 1.0f, 1e-4f) << m.name;
                // Flat shading: one normal per face.
                EXPECT_LT(glm::length(v[k].normal - v[0].normal), 1e-6f) << m.name;
                // The same index serves as axis for the position and as channel for the colour.
                // The bounds get a little slack for rounding, the colour range none.
                for (int c = 0; c < 3; ++c) {
                    EXPECT_GE(v[k].position[c], m.boundsMin[c] - 1e-5f) << m.name;
                    EXPECT_LE(v[k].position[c], m.boundsMax[c] + 1e-5f) << m.name;
                    EXPECT_GE(v[k].color[c], 0.0f);
                    EXPECT_LE(v[k].color[c], 1.0f);
                }
            }
            // The normal agrees with the counter-clockwise winding.
            const glm::vec3 wound =
                glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
            // A zero-area triangle has a zero cross product, which normalize on the next line
            // would divide by, so this has to stop the test first.
            ASSERT_GT(glm::length(wound), 0.0f) << m.name << ": degenerate triangle";
            // A dot product of 0.999 allows about 2.5 degrees between the stored normal and the
            // wound one. A triangle wound the wrong way round gives about -1.
            EXPECT_GT(glm::dot(glm::normalize(wound), v[0].normal), 0.999f)
                << m.name << "/" << part.name;
        }
    }
}

TEST_P(EveryModel, BoundsAreTight) {
    const Model& m = model(GetParam());
    // The extremes start reversed so that the first vertex replaces both. The lower end of hi is
    // minus max(), because min() for a float is the smallest positive number.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const ModelPart& p : m.parts)
        for (const Vertex& v : p.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
    // The geometry test only shows that no vertex lies outside the bounds; this shows that they
    // are no larger than needed. Positions are compared without adding any pivot, so vertices are
    // stored in model space.
    EXPECT_LT(glm::length(lo - m.boundsMin), 1e-5f) << m.name;
    EXPECT_LT(glm::length(hi - m.boundsMax), 1e-5f) << m.name;
}

TEST_P(EveryModel, PosesAreFiniteForEveryStateAndTime) {
    const ModelId id = GetParam();
    const std::size_t parts = model(id).parts.size();
    // Covers times before the start, inside the cycle, at its end and well past it, as well as NaN
    // and infinity, which would otherwise spread into every matrix computed from them.
    const float times[] = {-1.0f,
                           0.0f,
                           0.1f,
                           0.25f,
                           0.5f,
                           0.71f,
                           0.99f,
                           1.0f,
                           3.7f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    for (std::string_view state : kAllStates) {
        for (float t : times) {
            const auto out = poseOf(id, state, t);
            for (const glm::mat4& m : out)
                ASSERT_TRUE(finite(m)) << nameOf(id) << " " << state << " " << t;
        }
    }
    // Unknown states give the rest pose; for everything but the jet-pack (whose rest is closed,
    // flames out) that is the identity for every part.
    const auto rest = poseOf(id, "", 0.0f);
    for (std::string_view unknown :
         {std::string_view("Frog_idle"), std::string_view("No_Such_State")}) {
        // The time differs from the one used for the rest pose, yet the matrices must match
        // exactly: the fallback may not depend on time.
        const auto got = poseOf(id, unknown, 0.4f);
        for (std::size_t i = 0; i < parts; ++i)
            EXPECT_EQ(got[i], rest[i]) << nameOf(id) << " " << unknown;
    }
    if (id != ModelId::AccJetpack) {
        for (const glm::mat4& m : rest) EXPECT_TRUE(isIdentity(m)) << nameOf(id);
    }
    // A span shorter than the part count is filled only as far as it goes; a longer one gets
    // identities past the parts.
    std::vector<glm::mat4> shortSpan(parts > 1 ? parts - 1 : 0, glm::mat4(0.0f));
    // A one-part model makes this span empty, so pose must also accept having nothing to fill. A
    // model of five parts offers four slots.
    pose(id, states::kFrogJump, 0.5f, shortSpan);
    std::vector<glm::mat4> longSpan(parts + 3, glm::mat4(0.0f));
    pose(id, states::kCrocSnap, 0.5f, longSpan);
    // The buffer was filled with zeros, so an identity found here can only have been written by
    // pose.
    for (std::size_t i = parts; i < longSpan.size(); ++i) EXPECT_TRUE(isIdentity(longSpan[i]));
}

// What a player sees: drawn with back faces culled (as the game does), every model covers as
// much of the screen as without culling, from every view the camera can take above the water.
// An inside-out part would leave holes here.
TEST_P(EveryModel, FrontFacesCoverTheSilhouette) {
    const ModelId id = GetParam();
    const Model& m = model(id);
    // Identities are used in place of the pose of an unknown state, so the jet-pack is drawn as
    // modelled here, not folded into its closed rest.
    const std::vector<glm::mat4> rest(m.parts.size(), glm::mat4(1.0f));
    for (raster::View v : {raster::View{0.0f, 25.0f}, raster::View{90.0f, 20.0f},
                           raster::View{200.0f, 30.0f}, raster::View{0.0f, 89.0f}}) {
        // The last argument switches back-face culling; both pictures otherwise share model, pose,
        // view and size, so any difference in coverage comes from faces turned away from the
        // camera.
        const raster::Image culled = raster::render(m, rest, v, 128, true);
        const raster::Image all = raster::render(m, rest, v, 128, false);
        // With only a handful of covered pixels, one pixel on an edge would decide the ratio
        // below.
        ASSERT_GT(all.covered, 20u) << m.name << " is too small to see";
        // Two percent is left for edge pixels: of 1000 covered without culling, at least 980 must
        // remain with it.
        EXPECT_GE(static_cast<double>(culled.covered), 0.98 * static_cast<double>(all.covered))
            << m.name << " from yaw " << v.yawDeg << " pitch " << v.pitchDeg;
    }
}

TEST_P(EveryModel, IsBuiltOnceAndCached) {
    const ModelId id = GetParam();
    // Compares addresses, not contents: a second call must hand back the same object, and leaving
    // out the skin must mean skin 0, not a separate copy.
    EXPECT_EQ(&model(id), &model(id));
    EXPECT_EQ(&model(id), &model(id, 0));
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModel,
                         ::testing::ValuesIn(allModels().begin(), allModels().end()),
                         [](const ::testing::TestParamInfo<ModelId>& p) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name and needs each to be unique, so "O'Rerir" becomes
                             // "ORerir". Two models whose names differ only in punctuation would
                             // clash here.
                             std::string n = model(p.param).name;
                             std::erase_if(n, [](char c) {
                                 return !std::isalnum(static_cast<unsigned char>(c));
                             });
                             return n;
                         });

TEST(ModelSkins, FrogsHaveThreeDistinctSkinsAndTheKoiFour) {
    for (ModelId id : allModels()) {
        // FrogRerir has to be tested before the general frog range, which he also falls in, or his
        // extra skin would not be counted. The range test relies on the frogs having the lowest
        // ModelId values.
        const int expected = id == ModelId::FrogRerir ? kFrogSkinCount + 1  // and his camouflage
                             : (static_cast<int>(id) < kFrogCount) ? kFrogSkinCount
                                                                   : (id == ModelId::Koi ? 4 : 1);
        ASSERT_EQ(skinCount(id), expected) << nameOf(id);
        // Compares each pair once: four skins give six pairs, and a model with a single skin gives
        // none.
        for (int a = 0; a < expected; ++a) {
            for (int b = a + 1; b < expected; ++b) {
                bool differs = false;
                // One differing slot is enough, so skins may share some of their colours.
                for (int s = 0; s < materialSlotCount(id); ++s)
                    differs |= skinColor(id, a, s) != skinColor(id, b, s);
                EXPECT_TRUE(differs) << nameOf(id) << " skins " << a << " and " << b;
                // And the baked variants really carry it: some vertex colour changes.
                const Model& ma = model(id, a);
                const Model& mb = model(id, b);
                bool vertexDiffers = false;
                // Walks both variants with the same indices, which relies on a skin changing
                // colours only and never the number of parts or vertices.
                for (std::size_t p = 0; p < ma.parts.size(); ++p)
                    for (std::size_t v = 0; v < ma.parts[p].vertices.size(); ++v)
                        vertexDiffers |=
                            ma.parts[p].vertices[v].color != mb.parts[p].vertices[v].color;
                EXPECT_TRUE(vertexDiffers) << nameOf(id) << " skins " << a << " and " << b;
            }
        }
    }
}

TEST(ModelSkins, VariantsShareGeometryAndUseOnlyTheirPalette) {
    for (ModelId id : {ModelId::FrogDaz, ModelId::FrogORerir, ModelId::Koi}) {
        for (int skin = 0; skin < skinCount(id); ++skin) {
            // Holds the colours of this one skin, so a vertex still carrying a colour found only
            // in another skin is caught.
            std::vector<glm::vec3> palette;
            for (int s = 0; s < materialSlotCount(id); ++s)
                palette.push_back(skinColor(id, skin, s));
            const Model& base = model(id, 0);
            const Model& m = model(id, skin);
            // The counts must match before the loops use indices of one model to read the other.
            ASSERT_EQ(m.parts.size(), base.parts.size());
            for (std::size_t p = 0; p < m.parts.size(); ++p) {
                ASSERT_EQ(m.parts[p].vertices.size(), base.parts[p].vertices.size());
                for (std::size_t v = 0; v < m.parts[p].vertices.size(); ++v) {
                    EXPECT_EQ(m.parts[p].vertices[v].position, base.parts[p].vertices[v].position);
                    // The match is exact: a vertex carries a palette colour just as skinColor
                    // returns it, with no shading or blending baked in.
                    EXPECT_NE(
                        std::find(palette.begin(), palette.end(), m.parts[p].vertices[v].color),
                        palette.end());
                }
            }
        }
    }
}

TEST(ModelSkins, OutOfRangeValuesAreSafe) {
    // An unknown skin gives the very object of skin 0, so no extra cache entry appears for it. The
    // lily pad has one skin, which makes 1 its first invalid number.
    EXPECT_EQ(&model(ModelId::FrogDavo, 7), &model(ModelId::FrogDavo, 0));
    EXPECT_EQ(&model(ModelId::FrogDavo, -1), &model(ModelId::FrogDavo, 0));
    EXPECT_EQ(&model(ModelId::LilyPad, 1), &model(ModelId::LilyPad, 0));
    const glm::vec3 magenta(1.0f, 0.0f, 1.0f);
    // Unlike model, skinColor does not fall back to skin 0: a skin or slot out of range gives
    // magenta, which stands out. Daz has three skins, so 3 is one past the end.
    EXPECT_EQ(skinColor(ModelId::FrogDaz, 3, 0), magenta);
    EXPECT_EQ(skinColor(ModelId::FrogDaz, 0, 99), magenta);
    EXPECT_EQ(skinColor(ModelId::FrogDaz, 0, -1), magenta);
    EXPECT_EQ(materialSlotName(ModelId::FrogDaz, 0), "skin");
    EXPECT_TRUE(materialSlotName(ModelId::FrogDaz, 99).empty());
    // Indices outside the range fall back to the first frog or the first accessory. Slots run from
    // 0 to 11, so 12 is the first one beyond them.
    EXPECT_EQ(frogModel(9), ModelId::FrogDaz);
    EXPECT_EQ(accessoryModel(12), ModelId::AccGlasses);
    EXPECT_EQ(accessoryModel(-1), ModelId::AccGlasses);
}

TEST(ModelFrogs, EachFrogHasItsOwnBuild) {
    for (int a = 0; a < kFrogCount; ++a) {
        // Frog numbers and the first ModelId values are the same, which the range tests on ModelId
        // in this code depend on.
        EXPECT_EQ(frogModel(a), static_cast<ModelId>(a));
        for (int b = a + 1; b < kFrogCount; ++b) {
            const Model& ma = model(frogModel(a));
            const Model& mb = model(frogModel(b));
            const glm::vec3 sa = ma.boundsMax - ma.boundsMin, sb = mb.boundsMax - mb.boundsMin;
            // Different proportions, not just a scale: compare the size in each axis.
            EXPECT_GT(glm::length(sa - sb), 0.02f) << ma.name << " vs " << mb.name;
            // Ratios cancel out a uniform scale. A frog twice the size of another passes the check
            // above but gives 0 here, because y/z and x/z stay the same.
            EXPECT_GT(std::abs(sa.y / sa.z - sb.y / sb.z) + std::abs(sa.x / sa.z - sb.x / sb.z),
                      0.03f)
                << ma.name << " vs " << mb.name << " differ only in scale";
        }
    }
    // The apostrophe is part of the model's name; code that builds test or file names from it has
    // to strip it.
    EXPECT_EQ(model(ModelId::FrogDaz).name, "Daz");
    EXPECT_EQ(model(ModelId::FrogORerir).name, "O'Rerir");
}

TEST(ModelFrogs, SizesMatchTheScene) {
    struct Case {
        ModelId id;
        int axis;        // 0 x, 1 y, 2 z
        float expected;  // units
        float tolerance;
    };
    const Case cases[] = {
        {ModelId::FrogDaz, 2, units::kFrogLength, 0.1f},
        {ModelId::LilyPad, 0, units::kLilyPadDiameter, 0.02f},
        {ModelId::Vuraz, 2, units::kVurazLength, 0.25f},
        {ModelId::BankLeft, 2, units::kBankChunkLength, 0.01f},
        {ModelId::BankRight, 2, units::kBankChunkLength, 0.01f},
    };
    // The size is the extent of the bounds along the chosen axis, so it does not depend on where
    // the model sits around its origin.
    for (const Case& c : cases) {
        const Model& m = model(c.id);
        EXPECT_NEAR(m.boundsMax[c.axis] - m.boundsMin[c.axis], c.expected, c.tolerance) << m.name;
    }
    // Every frog fits on a pad; the whirlpool is bigger than a pad so it is not mistaken for one.
    for (int f = 0; f < kFrogCount; ++f) {
        const Model& m = model(frogModel(f));
        // Only the width is compared with the pad; length is checked above, and for Daz alone.
        EXPECT_LT(m.boundsMax.x - m.boundsMin.x, units::kLilyPadDiameter) << m.name;
    }
    const Model& w = model(ModelId::Whirlpool);
    EXPECT_GT(w.boundsMax.x - w.boundsMin.x, units::kLilyPadDiameter);
    // The banks are mirror images: the left one lies at negative x, the right at positive.
    EXPECT_LT(model(ModelId::BankLeft).boundsMin.x, -3.0f);
    EXPECT_GT(model(ModelId::BankRight).boundsMax.x, 3.0f);
    // The outer edges must lie equally far from the middle: a left edge at -8 needs a right edge
    // at 8.
    EXPECT_NEAR(model(ModelId::BankLeft).boundsMin.x, -model(ModelId::BankRight).boundsMax.x,
                1e-4f);
}

TEST(ModelAccessories, SlotsFollowTheStoreOrderAndSitOnTheirFrog) {
    const char* const expected[kAccessoryCount] = {
        "Glasses", "Headphones", "Backpack", "Goggles", "Jetpack", "SailFin",
        "TopHat",  "Spectacles", "BowTie",   "Monocle", "Crown",   "Cape"};
    for (int slot = 0; slot < kAccessoryCount; ++slot) {
        const Model& acc = model(accessoryModel(slot));
        EXPECT_EQ(acc.name, expected[slot]);
        const AccessoryAttachment at = accessoryAttachment(slot);
        // Three slots in a row belong to each frog, so the division gives the wearer: slot 7, the
        // spectacles, goes to frog 2.
        EXPECT_EQ(at.frog, frogModel(slot / 3)) << acc.name;
        const Model& frog = model(at.frog);
        const int part = findPart(frog, at.part);
        // findPart answers with a negative number for an unknown name, which must not reach the
        // indexing below.
        ASSERT_GE(part, 0) << acc.name << " attaches to missing part " << at.part;
        // The attach point lies on (or within a hair of) the part it follows.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const Vertex& v : frog.parts[static_cast<std::size_t>(part)].vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // Gives the distance from the attach point to the part's box, axis by axis, and 0 on an
        // axis where the point is within it. With a box from 0 to 0.1 and a point at 0.12, the two
        // differences are -0.12 and 0.02, so the gap is 0.02 and passes.
        const glm::vec3 gap = glm::max(glm::max(lo - at.offset, at.offset - hi), glm::vec3(0.0f));
        EXPECT_LT(glm::length(gap), 0.03f) << acc.name << " floats off " << at.part;
        // Worn, it stays about the frog's size: no hat the size of a pad.
        const glm::vec3 size = acc.boundsMax - acc.boundsMin;
        const glm::vec3 frogSize = frog.boundsMax - frog.boundsMin;
        // Only the width is limited, to 1.3 times the frog's; a tall hat is free to be tall.
        EXPECT_LT(size.x, frogSize.x * 1.3f) << acc.name;
    }
}

TEST(ModelAccessories, JetpackOpensAndCloses) {
    const ModelId id = ModelId::AccJetpack;
    const int wing = findPart(model(id), "wing_r");
    ASSERT_GE(wing, 0);
    // A rest-pose point in model space, out along the right wing. The wing turns about its pivot,
    // so a point away from the pivot shows the swing clearly.
    const glm::vec3 tip(0.085f, 0.0f, -0.02f);
    const glm::vec3 closed = carried(id, states::kJetpackClose, 1.0f, wing, tip);
    const glm::vec3 open = carried(id, states::kJetpackOpen, 1.0f, wing, tip);
    EXPECT_GT(open.x - closed.x, 0.03f) << "the wing swings out when open";
    // Closing at time 0 must equal opening at time 1, or the wings would jump when the state
    // changes from one to the other.
    EXPECT_LT(glm::length(carried(id, states::kJetpackClose, 0.0f, wing, tip) - open), 1e-4f)
        << "closing starts from the open pose";
}

TEST(ModelPoses, FrogHopsRiseAndLand) {
    for (int f = 0; f < kFrogCount; ++f) {
        const ModelId id = frogModel(f);
        // The centre is carried by part 0, the root, so the heights below measure the whole body's
        // path and leave out the legs.
        const glm::vec3 centre = (model(id).boundsMin + model(id).boundsMax) * 0.5f;
        float jumpTop = -1.0f, bigTop = -1.0f;
        // Adding 0.05 repeatedly gathers rounding error, so the loop may stop just short of 1. It
        // is used only to find the peak; the landing is sampled separately at exactly 1.
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
            jumpTop = std::max(jumpTop, carried(id, states::kFrogJump, t, 0, centre).y - centre.y);
            bigTop = std::max(bigTop, carried(id, states::kFrogBigJump, t, 0, centre).y - centre.y);
        }
        const float landed = carried(id, states::kFrogJump, 1.0f, 0, centre).y - centre.y;
        EXPECT_GT(jumpTop, 0.25f) << model(id).name;
        // The margin is absolute: if the normal hop peaks at 0.3, the big one has to pass 0.5.
        EXPECT_GT(bigTop, jumpTop + 0.2f) << model(id).name << ": the big jump goes higher";
        EXPECT_NEAR(landed, 0.0f, 0.01f) << model(id).name << " lands back on the pad";
        // Past the end a one-shot state holds its last pose.
        EXPECT_EQ(poseOf(id, states::kFrogJump, 1.0f), poseOf(id, states::kFrogJump, 2.5f));
        // The dive ends below the water line.
        EXPECT_LT(carried(id, states::kFrogDiveIn, 1.0f, 0, centre).y, centre.y - 0.3f);
    }
}

// Distance between the tips of the upper and the lower jaw.
float gape(ModelId id, std::string_view state, float t) {
    // Takes one rest-pose point at the front of the model, 30 percent of the way up, and carries
    // it once with the head and once with the jaw. At rest both copies coincide, so their distance
    // is how far the jaws have opened. The model needs parts named "head" and "jaw".
    const Model& m = model(id);
    const int head = findPart(m, "head"), jaw = findPart(m, "jaw");
    const glm::vec3 tip(0.0f, m.boundsMin.y + (m.boundsMax.y - m.boundsMin.y) * 0.3f,
                        m.boundsMax.z);
    return glm::length(carried(id, state, t, head, tip) - carried(id, state, t, jaw, tip));
}

TEST(ModelPoses, CrocodileJawsOpenThenSnapShut) {
    struct Case {
        ModelId id;
        std::string_view state;
        float open;  // normalized time where the jaws gape
        float shut;  // normalized time by which they have closed on the frog
    };
    const Case cases[] = {
        {ModelId::CrocSurface, states::kCrocSnap, 0.35f, 0.55f},
        {ModelId::CrocUnderwater, states::kBabyCrocSnap, 0.45f, 0.6f},
        {ModelId::CrocBaby, states::kBabyCrocSnap, 0.45f, 0.6f},
        {ModelId::Vuraz, states::kVurazBite, 0.3f, 0.5f},
    };
    for (const Case& c : cases) {
        // Thresholds scale with the body, so one pair serves the baby and Vuraz alike. For a
        // length of 2 the open gape must exceed 0.16 and the shut one stay under 0.02.
        const float length = model(c.id).boundsMax.z - model(c.id).boundsMin.z;
        EXPECT_GT(gape(c.id, c.state, c.open), 0.08f * length)
            << model(c.id).name << " " << c.state;
        EXPECT_LT(gape(c.id, c.state, c.shut), 0.01f * length)
            << model(c.id).name << " " << c.state;
    }
    // Lunging, Vuraz comes with the jaws already open; backing off they are only ajar.
    EXPECT_GT(gape(ModelId::Vuraz, states::kVurazLunge, 0.3f),
              gape(ModelId::Vuraz, states::kVurazBackOff, 0.3f));
    // The surface crocodile comes up from below the water.
    const glm::vec3 back(0.0f, model(ModelId::CrocSurface).boundsMax.y, 0.0f);
    // The top of the body follows the root from the first to the last moment of the state and must
    // start at least 0.1 lower than it ends.
    EXPECT_LT(carried(ModelId::CrocSurface, states::kCrocEmerge, 0.0f, 0, back).y,
              carried(ModelId::CrocSurface, states::kCrocEmerge, 1.0f, 0, back).y - 0.1f);
}

TEST(ModelPoses, SmallAnimationsMoveAndSettle) {
    // Gem: gone (shrunk to nothing) by 0.71, where the game hides it.
    const glm::mat4 gone = poseOf(ModelId::Gem, states::kGemCollect, 0.75f)[0];
    // The first column of a transform is where the x axis goes, so its length is the scale along
    // x, whatever the rotation.
    EXPECT_LT(glm::length(glm::vec3(gone[0])), 0.01f);
    // Before vanishing the gem swells: at 0.3 it must be more than a fifth larger than at rest.
    // The first index picks the part, the second the column.
    EXPECT_GT(glm::length(glm::vec3(poseOf(ModelId::Gem, states::kGemCollect, 0.3f)[0][0])), 1.2f);
    // Pad: dips and comes back to rest.
    EXPECT_GT(std::abs(poseOf(ModelId::LilyPad, states::kPadBounce, 0.1f)[0][3].y), 0.01f);
    // Column 3 holds the translation, so its y is the pad's height offset from rest.
    EXPECT_LT(std::abs(poseOf(ModelId::LilyPad, states::kPadBounce, 1.0f)[0][3].y), 0.005f);
    // Loops move at some point of their cycle.
    struct Loop {
        ModelId id;
        std::string_view state;
    };
    for (const Loop& l :
         {Loop{ModelId::Fly, states::kFlyFlap}, Loop{ModelId::Firefly, states::kFlyFlap},
          Loop{ModelId::Koi, states::kKoiSwim}, Loop{ModelId::Whirlpool, states::kWhirlpoolSpin},
          Loop{ModelId::BubbleWall, states::kBubblesRise}, Loop{ModelId::Weed, states::kWeedSway},
          Loop{ModelId::FrogDaz, states::kFrogIdle}, Loop{ModelId::FrogDavo, states::kFrogSwim},
          Loop{ModelId::FrogRerir, states::kFrogFly},
          Loop{ModelId::CrocUnderwater, states::kCrocSwim},
          Loop{ModelId::CrocSurface, states::kCrocWait},
          Loop{ModelId::AccCape, states::kCapeFlutter}}) {
        bool moved = false;
        // Any one moving part is enough. The sample at 0.2 avoids the middle and the end of a
        // cycle, where a simple swing would be passing through rest.
        for (const glm::mat4& m : poseOf(l.id, l.state, 0.2f)) moved |= !isIdentity(m);
        EXPECT_TRUE(moved) << model(l.id).name << " " << l.state;
        // A loop ends where it starts.
        const auto a = poseOf(l.id, l.state, 0.0f), b = poseOf(l.id, l.state, 1.0f);
        // Compares the start and end of the cycle column by column for each part; a difference
        // would show as a jerk each time the loop repeats.
        for (std::size_t i = 0; i < a.size(); ++i)
            for (int c = 0; c < 4; ++c)
                EXPECT_LT(glm::length(a[i][c] - b[i][c]), 1e-4f) << model(l.id).name;
    }
}

TEST(ModelObj, WritesEveryTriangleAndReportsFailure) {
    const Model& m = model(ModelId::FrogDaz);
    lily::testing::TempDir dir("lilyhop-obj");
    const std::string path = dir.file("daz.obj");
    ASSERT_TRUE(writeObj(m, path));
    std::ifstream in(path);
    std::size_t v = 0, f = 0, g = 0;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 tests for a prefix without searching the rest of the line. The
        // space after the letter keeps other records, such as "vn" normals, out of the count.
        if (line.rfind("v ", 0) == 0)
            ++v;
        if (line.rfind("f ", 0) == 0)
            ++f;
        if (line.rfind("g ", 0) == 0)
            ++g;
    }
    EXPECT_EQ(f, triangleCount(m));
    // Each triangle writes three vertices of its own and shares none with its neighbours; ten
    // triangles give thirty "v" lines.
    EXPECT_EQ(v, triangleCount(m) * 3);
    EXPECT_EQ(g, m.parts.size());
    // The directory does not exist, so the file cannot be opened; the failure must come back as
    // false.
    EXPECT_FALSE(writeObj(m, "/nonexistent-dir-for-lilyhop/x.obj"));
}

// Not a check: with LILYHOP_MODEL_PREVIEW_DIR set, draws every model from three sides and a few
// poses into PNGs for a person to look at.
TEST(ModelPreview, WritesPicturesWhenAsked) {
    const char* dir = std::getenv("LILYHOP_MODEL_PREVIEW_DIR");
    // GTEST_SKIP returns from the test and reports it as skipped, so an ordinary run writes
    // nothing.
    if (dir == nullptr)
        GTEST_SKIP() << "set LILYHOP_MODEL_PREVIEW_DIR to draw the models";
    std::filesystem::create_directories(dir);
    for (ModelId id : allModels()) {
        for (int skin = 0; skin < skinCount(id); ++skin) {
            const Model& m = model(id, skin);
            const std::vector<glm::mat4> rest(m.parts.size(), glm::mat4(1.0f));
            std::vector<raster::Image> tiles;
            for (raster::View v : {raster::View{30.0f, 20.0f}, raster::View{90.0f, 5.0f},
                                   raster::View{0.0f, 85.0f}, raster::View{180.0f, 20.0f}})
                tiles.push_back(raster::render(m, rest, v, 256, true));
            // The skin number keeps variants of one model from overwriting each other, and
            // dropping the apostrophe gives plain file names such as "ORerir_0.png".
            std::string name = m.name + "_" + std::to_string(skin);
            std::erase_if(name, [](char c) { return c == '\''; });
            ASSERT_TRUE(raster::writePng(std::string(dir) + "/" + name + ".png", tiles));
        }
    }
    // Each frog wearing its three accessories, at rest.
    for (int f = 0; f < kFrogCount; ++f) {
        // A copy, since model returns the shared cached object and the accessories are about to be
        // added to it.
        Model dressed = model(frogModel(f));
        for (int k = 0; k < 3; ++k) {
            // The reverse of dividing a slot by three: frog 2 wears slots 6, 7 and 8.
            const AccessoryAttachment at = accessoryAttachment(f * 3 + k);
            for (const ModelPart& p : model(accessoryModel(f * 3 + k)).parts) {
                ModelPart q = p;
                // A parent index refers to the accessory's own part list and would point at some
                // unrelated frog part once appended, so each part hangs from the root instead.
                // That is enough here because the picture uses identity matrices only.
                q.parent = 0;
                // Accessories are modelled around their own origin; adding the offset puts them at
                // the attach point on the frog.
                for (Vertex& v : q.vertices) v.position += at.offset;
                dressed.parts.push_back(q);
            }
        }
        for (const ModelPart& p : dressed.parts)
            for (const Vertex& v : p.vertices) {
                // The bounds came with the bare frog and have to grow to take in whatever sticks
                // out, such as a hat or a cape.
                dressed.boundsMin = glm::min(dressed.boundsMin, v.position);
                dressed.boundsMax = glm::max(dressed.boundsMax, v.position);
            }
        const std::vector<glm::mat4> rest(dressed.parts.size(), glm::mat4(1.0f));
        std::vector<raster::Image> tiles;
        for (raster::View v : {raster::View{30.0f, 20.0f}, raster::View{90.0f, 5.0f},
                               raster::View{150.0f, 30.0f}, raster::View{200.0f, 20.0f}})
            tiles.push_back(raster::render(dressed, rest, v, 256, true));
        ASSERT_TRUE(
            raster::writePng(std::string(dir) + "/dressed_" + std::to_string(f) + ".png", tiles));
    }
    struct Shot {
        ModelId id;
        std::string_view state;
        // Four moments of one state, drawn as the tiles of a single picture so the movement can be
        // read across it.
        float times[4];
    };
    const Shot shots[] = {
        {ModelId::FrogDaz, states::kFrogJump, {0.1f, 0.3f, 0.5f, 0.9f}},
        {ModelId::FrogDavo, states::kFrogSwim, {0.0f, 0.25f, 0.5f, 0.75f}},
        {ModelId::FrogRerir, states::kFrogDiveIn, {0.2f, 0.5f, 0.8f, 1.0f}},
        {ModelId::FrogORerir, states::kFrogBigJump, {0.2f, 0.4f, 0.6f, 0.8f}},
        {ModelId::CrocSurface, states::kCrocSnap, {0.0f, 0.3f, 0.5f, 0.8f}},
        {ModelId::Vuraz, states::kVurazBite, {0.1f, 0.3f, 0.5f, 0.7f}},
        {ModelId::CrocUnderwater, states::kCrocSwim, {0.0f, 0.25f, 0.5f, 0.75f}},
        {ModelId::AccJetpack, states::kJetpackOpen, {0.0f, 0.3f, 0.6f, 1.0f}},
    };
    for (const Shot& s : shots) {
        const Model& m = model(s.id);
        std::vector<raster::Image> tiles;
        for (float t : s.times)
            tiles.push_back(
                raster::render(m, poseOf(s.id, s.state, t), raster::View{70.0f, 15.0f}, 256, true));
        // The model's number is part of the name because different models can share a state, and
        // the state alone would let one picture replace another.
        ASSERT_TRUE(raster::writePng(std::string(dir) + "/pose_" + std::string(s.state) + "_" +
                                         std::to_string(static_cast<int>(s.id)) + ".png",
                                     tiles));
    }
}

}  // namespace
}  // namespace lily::content
