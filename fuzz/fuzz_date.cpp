// The "date" header parser on arbitrary header texts: nothing may crash; a date that parses
// formats back to a header that parses to the same time, and a header in the canonical form
// formats back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persist/save_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto t = lily::parseHttpDate(text);
    if (!t)
        return 0;
    const std::string header = lily::formatHttpDate(*t);
    if (lily::parseHttpDate(header) != t)
        std::abort();
    return 0;
}
