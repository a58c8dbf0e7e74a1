#include "platform/prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace kavrel::platform {

void prefault(void* data, std::size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
    // Worth a call only for a good many pages.
    constexpr std::size_t kAtLeast = 1 << 20;
    if (data == nullptr || bytes < kAtLeast)
        return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + bytes) / page * page;
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace kavrel::platform
