// The frog's path as a run records it: the buffer is sized once, a run past its end is cut, the
// stored form reads back exactly, and a stored form that is damaged, cut short or of another
// version is refused with a reason and leaves nothing half-read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "run/main_control.h"
#include "run/run_recording.h"

namespace lily::testing {
namespace {

// Checks a recording in memory, its stored bytes, and the frog state that each sample carries.
// pathOf builds a recording with known contents, encode turns it into bytes, and expectSame
// compares it with what decode gives back. The refusal test starts from the same good bytes,
// changes one thing per case and uses reseal where the checksum would otherwise hide the change.
// The remaining tests cover the fixed buffer, lookup by time, the checksum and the run
// controller's flags.
RunRecording pathOf(std::size_t n, bool cut = false) {
    RunRecording r;
    // Negative and too large for 32 bits, so a seed stored too narrowly or without its sign would
    // not read back.
    r.seed = -1234567890123LL;
    r.score = 77;
    r.frog = 2;
    for (std::size_t i = 0; i < n; ++i) {
        const float f = static_cast<float>(i);
        // Each sample gets a different place, and the states cycle through all of them.
        r.add({std::sin(f) * 1.2f, -0.5f * f, 2.5f * f},
              static_cast<FrogState>(i % kFrogStateCount));
    }
    r.setCut(cut);
    return r;
}

void expectSame(const RunRecording& a, const RunRecording& b) {
    // Sizes must match before the loop, which indexes both recordings by a's size.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.frog, b.frog);
    EXPECT_EQ(a.cut(), b.cut());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared without tolerance: the stored form has to keep floats exactly.
        EXPECT_EQ(a[i].position, b[i].position) << i;
        EXPECT_EQ(a[i].state, b[i].state) << i;
    }
}

TEST(RunRecording, RoundTripsExactly) {
    struct Case {
        std::size_t samples;
        bool cut;
    };
    // No samples, one, a count that needs more than one byte (257), and the cut flag set on a
    // buffer that is not full.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{257, false}, Case{40, true}}) {
        SCOPED_TRACE(c.samples);
        const RunRecording r = pathOf(c.samples, c.cut);
        std::vector<std::uint8_t> bytes;
        r.encode(bytes);
        EXPECT_EQ(bytes.size(), RunRecording::kHeaderBytes +
                                    c.samples * RunRecording::kSampleBytes +
                                    RunRecording::kChecksumBytes);
        RunRecording back;
        std::string why;
        ASSERT_TRUE(back.decode(bytes, why)) << why;
        expectSame(r, back);
    }
}

TEST(RunRecording, ARunLongerThanTheBufferIsCutAndNeverReallocates) {
    RunRecording r;
    r.add({0, 0, 0}, FrogState::Landed);
    // The address of the first sample shows whether the buffer moved while it filled.
    const RunSample* first = &r[0];
    // Starts at 1 because one sample is already in, so the loop ends exactly at kCapacity: full
    // but not yet cut. Only the next add is dropped and sets the flag.
    for (std::size_t i = 1; i < RunRecording::kCapacity; ++i) r.add({0, 0, 1}, FrogState::Hopping);
    EXPECT_FALSE(r.cut());
    r.add({0, 0, 2}, FrogState::Hopping);
    EXPECT_TRUE(r.cut());
    EXPECT_EQ(r.size(), RunRecording::kCapacity);
    EXPECT_EQ(&r[0], first) << "the buffer moved";
    r.clear();
    EXPECT_FALSE(r.cut());
}

TEST(RunRecording, PlacesBetweenSamplesAreInterpolatedInTheRunsTime) {
    RunRecording r;
    r.add({0, 0, 0}, FrogState::Landed);
    r.add({1, 0, 2}, FrogState::Hopping);
    r.add({1, 0, 4}, FrogState::Landed);
    const float step = 1.0f / RunRecording::kRate;
    struct Case {
        float t;
        eng::Vec3 at;
        FrogState state;
    };
    // Sample i lies at i * step. At 1.4 steps the place is 0.4 of the way from z 2 to z 4, so 2.8,
    // and the state is that of sample 1, the nearer one.
    const Case cases[] = {
        {-1.0f, {0, 0, 0}, FrogState::Landed},  // before the start: the first
        {0.25f * step, {0.25f, 0, 0.5f}, FrogState::Landed},
        {0.75f * step, {0.75f, 0, 1.5f}, FrogState::Hopping},  // the nearer sample's state
        {1.4f * step, {1, 0, 2.8f}, FrogState::Hopping},
        {10.0f, {1, 0, 4}, FrogState::Landed},  // past the end: the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        RunSample s;
        ASSERT_TRUE(r.at(c.t, s));
        EXPECT_NEAR(s.position.x, c.at.x, 1e-5f);
        EXPECT_NEAR(s.position.z, c.at.z, 1e-5f);
        EXPECT_EQ(s.state, c.state);
    }
    // Three samples span two steps: the duration counts the gaps, not the samples.
    EXPECT_FLOAT_EQ(r.duration(), 2.0f * step);
    RunSample none;
    // With no samples there is no place to give, so at reports false.
    EXPECT_FALSE(RunRecording().at(0.0f, none));
}

// The checksum is the standard CRC-32 (zip's, PNG's), so recordings already stored still read:
// its check value and the empty input's.
TEST(RunRecording, ChecksumIsTheStandardCrc32) {
    const std::string check = "123456789";
    EXPECT_EQ(crc32(std::span<const std::uint8_t>(
                  reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
    // CRC-32 starts from all ones and inverts at the end, so with no bytes the two cancel to 0.
    EXPECT_EQ(crc32({}), 0u);
}

// Puts a fresh checksum on a stored form that a test changed, so only the change is refused.
void reseal(std::vector<std::uint8_t>& b) {
    // The checksum covers everything before its own four bytes, which are stored lowest byte
    // first: 0xCBF43926 becomes 26 39 F4 CB. The buffer must hold at least those four bytes.
    const std::uint32_t c = crc32(std::span<const std::uint8_t>(b).first(b.size() - 4));
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<std::uint8_t>(c >> (8 * i));
}

TEST(RunRecording, DamagedShortOrOtherVersionsAreRefusedWithAReason) {
    std::vector<std::uint8_t> good;
    pathOf(10).encode(good);
    const std::size_t firstSample = RunRecording::kHeaderBytes;
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> change;
        const char* reason;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Cases without reseal fix the order of the checks: size and leading bytes are judged before
    // the checksum, or these would all be reported as checksum errors. Only the flipped bit is
    // meant to get that far.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "cut short"},
        {"cut in the header", [](auto& b) { b.resize(20); }, "cut short"},
        {"cut in the samples", [](auto& b) { b.resize(b.size() - 20); }, "cut short"},
        {"a byte more", [](auto& b) { b.push_back(0); }, "longer"},
        {"a flipped bit", [=](auto& b) { b[firstSample + 3] ^= 0x10; }, "checksum"},
        {"not ours", [](auto& b) { b[0] = 'X'; }, "not a ghost"},
        {"an older format",
         [](auto& b) {
             b[4] = 0;
             reseal(b);
         },
         "older format"},
        {"a newer format",
         [](auto& b) {
             b[4] = 9;
             reseal(b);
         },
         "newer format"},
        {"too many samples",
         [](auto& b) {
             // Sets all four bytes of the sample count, giving 4294967295, which must be refused
             // as a count.
             b[28] = b[29] = b[30] = b[31] = 0xFF;
             reseal(b);
         },
         "more samples"},
        {"a length that disagrees",
         [](auto& b) {
             // Only the length changes; the count still says ten samples, so the two no longer
             // agree.
             b[32] += 13;
             reseal(b);
         },
         "length"},
        {"a place that is not a number",
         [=](auto& b) {
             // Overwrites the x of the first sample; the checksum is valid again, so only the
             // check on the value can refuse it.
             std::memcpy(&b[firstSample], &nan, 4);
             reseal(b);
         },
         "not a place"},
        {"a state past the last",
         [=](auto& b) {
             // The state byte follows three 4-byte floats. States run from 0 to kFrogStateCount -
             // 1, so this is the first invalid value.
             b[firstSample + 12] = kFrogStateCount;
             reseal(b);
         },
         "no frog state"},
        {"another frog",
         [](auto& b) {
             b[10] = 4;
             reseal(b);
         },
         "not a frog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> b = good;
        c.change(b);
        // Starts out filled, with score 77, so the empty and zero checks below prove that a failed
        // decode clears old contents.
        RunRecording r = pathOf(3);  // what was there before goes
        std::string why;
        EXPECT_FALSE(r.decode(b, why));
        // Looks for a part of the message only, so the rest of its wording can change.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_TRUE(r.empty());
        EXPECT_EQ(r.score, 0);
    }
}

TEST(RunRecording, TheFrogsStateComesFromTheRunControllersFlags) {
    struct Case {
        const char* name;
        void (*set)(MainControl&);
        FrogState state;
    };
    // The flags overlap, so the cases fix which one wins: died over all others, isFlying over
    // isMoving. With setUnderwater on, isUnderwater separates swimming from diving, even while
    // isMoving is set.
    const Case cases[] = {
        {"sitting", [](MainControl&) {}, FrogState::Landed},
        {"hopping", [](MainControl& m) { m.isMoving = true; }, FrogState::Hopping},
        {"diving",
         [](MainControl& m) {
             m.isMoving = true;
             m.setUnderwater = true;
         },
         FrogState::Diving},
        {"swimming",
         [](MainControl& m) {
             m.setUnderwater = true;
             m.isUnderwater = true;
             m.isMoving = true;
         },
         FrogState::Swimming},
        {"flying",
         [](MainControl& m) {
             m.isFlying = true;
             m.isMoving = true;
         },
         FrogState::Flying},
        {"dead while hopping",
         [](MainControl& m) {
             m.isMoving = true;
             m.died = true;
         },
         FrogState::Dead},
        {"dead underwater",
         [](MainControl& m) {
             m.setUnderwater = true;
             m.isUnderwater = true;
             m.died = true;
         },
         FrogState::Dead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh controller for each case, so no flag carries over; the sitting case relies on
        // the defaults alone giving Landed.
        MainControl mc;
        c.set(mc);
        EXPECT_EQ(frogStateOf(mc), c.state);
    }
}

}  // namespace
}  // namespace lily::testing
