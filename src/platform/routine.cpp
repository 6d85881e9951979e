#include "platform/routine.h"

#include <array>
#include <cstdint>
#include <new>

#include "platform/log.h"

namespace eng {
namespace {

// A routine frame holds its locals and the awaiter state; the game's routines are short loops
// over a few ints and floats, well inside 1 KiB. 256 of them can be alive at once.
constexpr std::size_t kBlockSize = 1024;
constexpr std::size_t kBlocks = 256;

struct Pool {
    alignas(std::max_align_t) std::array<std::byte, kBlockSize * kBlocks> storage;
    std::array<std::uint16_t, kBlocks> freeList;
    std::size_t freeCount = kBlocks;
    std::size_t overflows = 0;

    Pool() {
        for (std::size_t i = 0; i < kBlocks; ++i) {
            freeList[i] = static_cast<std::uint16_t>(kBlocks - 1 - i);
        }
    }
    bool owns(const void* p) const {
        auto* b = static_cast<const std::byte*>(p);
        return b >= storage.data() && b < storage.data() + storage.size();
    }
};

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    Pool& p = pool();
    if (size <= kBlockSize && p.freeCount > 0) {
        std::uint16_t block = p.freeList[--p.freeCount];
        return p.storage.data() + static_cast<std::size_t>(block) * kBlockSize;
    }
    ++p.overflows;
    LOG_WARN("routine frame of %zu bytes taken from the heap (pool block %zu, %zu free)", size,
             kBlockSize, p.freeCount);
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* ptr, std::size_t) noexcept {
    Pool& p = pool();
    if (p.owns(ptr)) {
        auto offset = static_cast<std::size_t>(static_cast<std::byte*>(ptr) - p.storage.data());
        p.freeList[p.freeCount++] = static_cast<std::uint16_t>(offset / kBlockSize);
        return;
    }
    ::operator delete(ptr);
}

RoutinePoolStats routinePoolStats() {
    Pool& p = pool();
    return {kBlockSize, kBlocks, kBlocks - p.freeCount, p.overflows};
}

}  // namespace eng
