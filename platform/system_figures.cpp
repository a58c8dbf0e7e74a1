#include "platform/system_figures.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>

#include <fstream>
#include <string>

namespace kavrel::platform {

std::uint64_t systemFreeMemoryBytes() {
    // MemAvailable counts what can be had without swapping, page cache included.
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit)
        if (key == "MemAvailable:")
            return kilobytes * 1024;
    struct sysinfo info {};
    if (sysinfo(&info) == 0)
        return static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
    return 0;
}

DiskFree systemFreeDisk() {
    struct statvfs fs {};
    if (statvfs(".", &fs) != 0)
        return {};
    return DiskFree{static_cast<std::uint64_t>(fs.f_bavail), 1,
                    static_cast<std::uint64_t>(fs.f_frsize)};
}

}  // namespace kavrel::platform
