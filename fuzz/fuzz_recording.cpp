// The ghost recording's decoder on arbitrary bytes: nothing may crash, a refused input leaves
// the recording empty with a reason, and what it accepts encodes back to the very same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "run/run_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lily::RunRecording rec;  // the buffer is sized once, as in the game
    std::string why;
    const bool ok = rec.decode(std::span<const std::uint8_t>(data, size), why);
    if (!ok) {
        CHECK(rec.empty());
        CHECK(!why.empty());
        return 0;
    }
    std::vector<std::uint8_t> again;
    rec.encode(again);
    CHECK(again.size() == size);
    CHECK(std::equal(again.begin(), again.end(), data));
    lily::RunSample s;
    if (!rec.empty()) {
        CHECK(rec.at(rec.duration() * 0.5f, s));
        CHECK(static_cast<std::uint8_t>(s.state) < lily::kFrogStateCount);
    }
    return 0;
}
