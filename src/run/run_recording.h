// The frog's path through one run, sampled at a fixed rate: where it was and what it was doing.
// A run's recording is the ghost the next run on the same river races against. The buffer is
// sized once for the longest run it keeps; a longer run stops recording and is marked cut.
//
// Its stored form (docs/save-format.md, "Ghost recordings") is versioned, carries its own
// length and a checksum, and is read back only when all of them agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"

namespace lily {

class MainControl;

// What the frog is doing in a sample. The stored numbers are part of the recording's format.
enum class FrogState : std::uint8_t {
    Landed = 0,    // sitting on a pad
    Hopping = 1,   // on its way to the next pad
    Diving = 2,    // took a whirlpool, on its way down
    Swimming = 3,  // at the bottom of the dive, swimming
    Flying = 4,    // on the jetpack
    Dead = 5,
};
inline constexpr std::uint8_t kFrogStateCount = 6;

// The frog's state, read off the run controller's flags. The one place that decides it, so the
// ghost, the replay and the tests agree.
FrogState frogStateOf(const MainControl& mc);

struct RunSample {
    eng::Vec3 position{0.0f};
    FrogState state = FrogState::Landed;
};

class RunRecording {
  public:
    // Samples per second of the run's time: fast enough that a hop (about a quarter of a
    // second) gets several samples, so the ghost's hop reads as a hop.
    static constexpr std::uint16_t kRate = 20;
    // The longest run kept: ten minutes, far past where the camera's rising speed ends a run;
    // 12000 samples of 13 bytes, about 156 KB stored.
    static constexpr std::size_t kCapacity = 10u * 60u * kRate;
    static constexpr std::uint16_t kFormatVersion = 1;
    // Bytes of the stored form around the samples, and of one sample.
    static constexpr std::size_t kHeaderBytes = 36;
    static constexpr std::size_t kSampleBytes = 13;
    static constexpr std::size_t kChecksumBytes = 4;

    // Reserves the whole buffer: nothing grows while a run records.
    RunRecording();

    void clear();
    // Appends a sample; once the buffer is full the run stops recording and is marked cut.
    void add(eng::Vec3 position, FrogState state);
    std::size_t size() const { return samples_.size(); }
    bool empty() const { return samples_.empty(); }
    bool cut() const { return cut_; }
    const RunSample& operator[](std::size_t i) const { return samples_[i]; }
    // The run's time the recording covers, in seconds.
    float duration() const;
    // Where the frog was at run time `t` (seconds), between the two samples around it; the
    // last sample past the end, the first before the start. False when there is no sample.
    bool at(float t, RunSample& out) const;

    // Who ran it and how well: kept with the path so a stored ghost says whose run it is.
    std::int64_t seed = 0;
    std::int64_t score = 0;
    std::uint8_t frog = 0;

    // The stored form (little-endian; see docs/save-format.md).
    void encode(std::vector<std::uint8_t>& out) const;
    // Reads a stored form into this recording. On any fault (short, long, damaged, another
    // format or version, out-of-range values) answers false with the reason in `why`, and the
    // recording is left empty.
    bool decode(std::span<const std::uint8_t> bytes, std::string& why);

    // Samples as a copy for tests and the replay of a stored path.
    void setCut(bool cut) { cut_ = cut; }

  private:
    std::vector<RunSample> samples_;
    bool cut_ = false;
};

// CRC-32 of `bytes`, zlib's (the polynomial of zip, PNG and gzip): the recording's checksum.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace lily
