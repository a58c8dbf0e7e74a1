// Figures of the running system that both implementations report the same way.
#pragma once

#include <cstdint>

#include "platform/provider.h"

namespace kavrel::platform {

// Bytes of memory the system can still give to a program (0 when it cannot tell).
std::uint64_t systemFreeMemoryBytes();
// The free-space record of the file system that holds the current directory.
DiskFree systemFreeDisk();

}  // namespace kavrel::platform
