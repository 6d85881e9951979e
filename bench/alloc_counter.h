// A counting global operator new for the benchmarks: steady-state frames must allocate nothing.
#pragma once

#include <cstdint>

namespace bench {
std::uint64_t allocationCount();
}
