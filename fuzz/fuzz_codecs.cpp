// The save entries' codecs, readers and scrambler on arbitrary texts: nothing may crash, and a
// value that decodes encodes back to a text that decodes to the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "persist/encryptor_decryptor.h"
#include "persist/save_codec.h"
#include "persist/save_entries.h"
#include "persist/save_reading.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first two bytes are a scrambling key; the rest, taken in pairs, a text of 16-bit units
    // (the store's own form). A text of plain bytes is tried too, as hand-edited files hold them.
    if (size < 2)
        return 0;
    const std::int32_t key = data[0] | (data[1] << 8);
    std::u16string text;
    for (std::size_t i = 2; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    std::u16string bytes;
    for (std::size_t i = 2; i < size; ++i) bytes.push_back(static_cast<char16_t>(data[i]));

    for (const std::u16string& t : {text, bytes}) {
        // The scrambler undoes itself.
        CHECK(lily::EncryptorDecryptor::EncryptDecrypt(
                  key, lily::EncryptorDecryptor::EncryptDecrypt(key, t)) == t);

        if (const auto v = lily::decodeInt32(t))
            CHECK(lily::decodeInt32(lily::encodeInteger(*v)) == v);
        if (const auto v = lily::decodeInt64(t)) {
            CHECK(lily::decodeInt64(lily::encodeInteger(*v)) == v);
            // The canonical text of a value is what the value encodes to.
            if (lily::encodeInteger(*v) == t)
                CHECK(lily::decodeInt64(t) == v);
        }
        if (const auto v = lily::decodeFloat(t)) {
            // Seven significant digits: what is read back differs from the value by no more
            // than the rounding of the seventh digit (NaN and the infinities come back as such).
            const std::u16string once = lily::encodeFloat(*v);
            const auto again = lily::decodeFloat(once);
            CHECK(again.has_value());
            if (std::isfinite(*v)) {
                CHECK(std::fabs(*again - *v) <= std::fabs(*v) * 1e-6f);
            } else {
                CHECK(lily::encodeFloat(*again) == once);
            }
        }
        std::vector<bool> flags(12, false);
        const std::size_t n = lily::decodeFlagList(t, flags);
        CHECK(n <= flags.size());
        std::vector<bool> back(12, true);
        CHECK(lily::decodeFlagList(lily::encodeFlagList(flags), back) == flags.size());
        CHECK(back == flags);
        if (const auto d = lily::decodeDate(t))
            CHECK(lily::parseHttpDate(lily::formatHttpDate(*d)) == d);
        (void)lily::decodeFlag(t);
        (void)lily::decodeLabelText(t);
        for (std::size_t i = 0; i < lily::kEntryCount; ++i)
            (void)lily::readEntry(static_cast<lily::EntryIndex>(i), t);
        (void)lily::readFrogNumber(t);
    }
    return 0;
}
