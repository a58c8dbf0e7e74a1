#include "core/fresh_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace kavrel::core {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this a block is left to ordinary pages: the huge pages it could hold are few.
constexpr std::size_t kHugeFrom = 4 * kHugePage;

// Asks for huge pages over the whole huge pages inside the block. The block has not been
// touched yet (calloc's large blocks are fresh from the system), so its first touches
// fault in huge pages.
void adviseHugePages(void* data, std::size_t bytes) noexcept {
#ifdef MADV_HUGEPAGE
    if (bytes < kHugeFrom)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace

void* obtainZeroed(std::size_t count, std::size_t size) noexcept {
    if (size != 0 && count > static_cast<std::size_t>(-1) / size)
        return nullptr;
    void* const data = std::calloc(count, size);
    if (data)
        adviseHugePages(data, count * size);
    return data;
}

}  // namespace kavrel::core
