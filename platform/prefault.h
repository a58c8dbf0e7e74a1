// Memory that a pass is about to fill, made ready in one request: the system then sets up
// its pages together instead of stopping the program once for each page it first
// touches. Only a saving: where the system cannot do it, nothing happens.
#pragma once

#include <cstddef>

namespace kavrel::platform {

// The whole pages within `bytes` bytes from `data` (memory the caller owns), made present
// and writable.
void prefault(void* data, std::size_t bytes) noexcept;

}  // namespace kavrel::platform
