#include "core/thread_count.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>

namespace kavrel::core {
namespace {

std::atomic<std::size_t> chosen{0};

// The mask of a machine with more CPUs than a cpu_set_t holds needs a larger set.
std::size_t cpusInMask() {
    for (std::size_t cpus = CPU_SETSIZE; cpus <= (std::size_t{1} << 20); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set)
            return 0;
        const std::size_t bytes = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(bytes, set);
        const bool read = sched_getaffinity(0, bytes, set) == 0;
        const int error = errno;
        const int count = read ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (read)
            return static_cast<std::size_t>(count);
        if (error != EINVAL)
            return 0;
    }
    return 0;
}

}  // namespace

std::size_t affinityCpuCount() {
    const std::size_t inMask = cpusInMask();
    if (inMask > 0)
        return inMask;
    return std::max(1u, std::thread::hardware_concurrency());
}

void setThreadCount(std::size_t n) {
    chosen.store(n, std::memory_order_relaxed);
}

std::size_t threadCount() {
    // Asked once: the mask is the one the process was started with.
    static const std::size_t byDefault = affinityCpuCount();
    const std::size_t n = chosen.load(std::memory_order_relaxed);
    return n > 0 ? n : byDefault;
}

}  // namespace kavrel::core
