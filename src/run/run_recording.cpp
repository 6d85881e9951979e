/*
 * Gathers the frog's samples during a run, answers where it was at a time between two of them, and
 * turns the whole path into bytes and back. A sample carries no time of its own: its index divided
 * by kRate is its time, so at() and duration() are right only if add() is called at that rate.
 * encode() and decode() mirror each other through the put and get helpers, so a change to a
 * field's order or width belongs in both, along with kHeaderBytes and the format version.
 */
#include "run/run_recording.h"

#include <array>    // Required for: std::array
#include <cmath>    // Required for: std::isfinite()
#include <cstring>  // Required for: std::memcpy()

#include <zlib.h>  // Required for: crc32_z()

namespace lily {

namespace {
constexpr std::uint8_t kMagic[4] = {'L', 'H', 'G', 'R'};
constexpr std::uint16_t kFlagCut = 1;

// Writes the low byte first whatever the machine's own order: the 16-bit value 0x0102 goes out as
// 02 01. Negative numbers go out as two's complement.
template <class T>
void put(std::vector<std::uint8_t>& out, T v) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
}
void putFloat(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t u = 0;
    // Copies the bits, not the value, so a float comes back exactly as it was stored.
    std::memcpy(&u, &f, sizeof u);
    put(out, u);
}
// Checks no bounds: the caller makes sure that `at` plus the size of T stays within `b`.
template <class T>
T get(std::span<const std::uint8_t> b, std::size_t at) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint64_t(b[at + i]) << (8 * i);
    return static_cast<T>(v);
}
float getFloat(std::span<const std::uint8_t> b, std::size_t at) {
    const auto u = get<std::uint32_t>(b, at);
    float f = 0.0f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}
}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    // The inner call, with a null buffer, yields zlib's starting value.
    return static_cast<std::uint32_t>(
        ::crc32_z(::crc32_z(0, nullptr, 0), bytes.data(), bytes.size()));
}

RunRecording::RunRecording() {
    samples_.reserve(kCapacity);
}

void RunRecording::clear() {
    // The vector keeps its reserved memory, so the next run records without allocating.
    samples_.clear();
    cut_ = false;
    seed = 0;
    score = 0;
    frog = 0;
}

void RunRecording::add(eng::Vec3 position, FrogState state) {
    if (samples_.size() >= kCapacity) {
        cut_ = true;
        return;
    }
    samples_.push_back({position, state});
}

float RunRecording::duration() const {
    // n samples span n - 1 steps: 21 samples last 1 second, a single one lasts 0.
    return samples_.empty() ? 0.0f
                            : static_cast<float>(samples_.size() - 1) / static_cast<float>(kRate);
}

bool RunRecording::at(float t, RunSample& out) const {
    if (samples_.empty())
        return false;
    const float f = t * static_cast<float>(kRate);
    // Comes before the cast to an index, which is undefined for a negative number or NaN.
    if (!(f > 0.0f)) {  // before the start (or not a number)
        out = samples_.front();
        return true;
    }
    const auto i = static_cast<std::size_t>(f);
    if (i + 1 >= samples_.size()) {
        out = samples_.back();
        return true;
    }
    // At t = 0.13, f is 2.6: i is 2 and k about 0.6, so the position lies 60% of the way from
    // sample 2 to sample 3.
    const float k = f - static_cast<float>(i);
    const RunSample& a = samples_[i];
    const RunSample& b = samples_[i + 1];
    out.position = a.position + (b.position - a.position) * k;
    // States can't be blended, so the nearer sample gives its own.
    out.state = k < 0.5f ? a.state : b.state;
    return true;
}

void RunRecording::encode(std::vector<std::uint8_t>& out) const {
    out.clear();
    // Counts the header and the checksum too: 100 samples make 36 + 1300 + 4 = 1340 bytes.
    const std::size_t total = kHeaderBytes + samples_.size() * kSampleBytes + kChecksumBytes;
    out.reserve(total);
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    put<std::uint16_t>(out, kFormatVersion);
    put<std::uint16_t>(out, cut_ ? kFlagCut : 0);
    put<std::uint16_t>(out, kRate);
    put<std::uint8_t>(out, frog);
    // A spare byte that decode() requires to be 0.
    put<std::uint8_t>(out, 0);
    put<std::int64_t>(out, seed);
    put<std::int64_t>(out, score);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(samples_.size()));
    put<std::uint32_t>(out, static_cast<std::uint32_t>(total));
    for (const RunSample& s : samples_) {
        putFloat(out, s.position.x);
        putFloat(out, s.position.y);
        putFloat(out, s.position.z);
        put<std::uint8_t>(out, static_cast<std::uint8_t>(s.state));
    }
    // The checksum is computed before its own bytes are appended, so it covers everything ahead of
    // it.
    put<std::uint32_t>(out, crc32(out));
}

bool RunRecording::decode(std::span<const std::uint8_t> b, std::string& why) {
    clear();
    const auto fail = [&](std::string reason) {
        clear();
        why = std::move(reason);
        return false;
    };
    // From here on the fixed header reads stay in bounds.
    if (b.size() < kHeaderBytes + kChecksumBytes)
        return fail("cut short (" + std::to_string(b.size()) + " bytes)");
    if (std::memcmp(b.data(), kMagic, sizeof kMagic) != 0)
        return fail("not a ghost recording");
    const auto version = get<std::uint16_t>(b, 4);
    if (version != kFormatVersion) {
        return fail(std::string(version < kFormatVersion ? "an older" : "a newer") +
                    " format (version " + std::to_string(version) + ")");
    }
    const auto flags = get<std::uint16_t>(b, 6);
    const auto rate = get<std::uint16_t>(b, 8);
    const auto frogNum = get<std::uint8_t>(b, 10);
    const auto count = get<std::uint32_t>(b, 28);
    const auto total = get<std::uint32_t>(b, 32);
    // The length first, so a recording cut short is told from a damaged one.
    if (count > kCapacity)
        return fail("more samples than a run keeps (" + std::to_string(count) + ")");
    const std::size_t expected = kHeaderBytes + std::size_t(count) * kSampleBytes + kChecksumBytes;
    if (total != expected)
        return fail("its length does not match its samples");
    if (b.size() < expected)
        return fail("cut short (" + std::to_string(b.size()) + " of " + std::to_string(expected) +
                    " bytes)");
    // Past this check the size is exactly `expected`, which keeps the checksum and sample reads
    // below in bounds.
    if (b.size() > expected)
        return fail("longer than its samples (" + std::to_string(b.size()) + " bytes)");
    if (crc32(b.first(expected - kChecksumBytes)) != get<std::uint32_t>(b, expected - 4))
        return fail("damaged (checksum)");
    if (rate != kRate)
        return fail("sampled at " + std::to_string(rate) + " per second");
    if ((flags & ~kFlagCut) != 0 || b[11] != 0)
        return fail("unknown flags");
    if (frogNum >= 4)
        return fail("not a frog (" + std::to_string(frogNum) + ")");
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderBytes + i * kSampleBytes;
        const eng::Vec3 p{getFloat(b, at), getFloat(b, at + 4), getFloat(b, at + 8)};
        const std::uint8_t state = b[at + 12];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return fail("a sample is not a place");
        // Checked before the cast, so no sample holds a value outside FrogState.
        if (state >= kFrogStateCount)
            return fail("a sample has no frog state");
        samples_.push_back({p, static_cast<FrogState>(state)});
    }
    // The header's values are taken over only once every sample has passed.
    cut_ = (flags & kFlagCut) != 0;
    frog = frogNum;
    seed = get<std::int64_t>(b, 12);
    score = get<std::int64_t>(b, 20);
    return true;
}

}  // namespace lily
