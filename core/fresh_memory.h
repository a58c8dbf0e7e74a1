// Zeroed memory for the large blocks (matrices, relations): obtained from the C library's
// calloc, which takes a large block fresh from the system, already zero, so that no
// thread writes its zeros; and, where the system has them, backed by huge pages. The
// system zeroes every page it hands out at its first touch: in pages of 2 MB instead of
// 4 kB, a pass that fills a matrix of hundreds of megabytes waits a fraction of the time
// for them, and the relation's walks miss the address cache less. Where huge pages are
// not to be had the advice is refused and the block is made of ordinary pages.
#pragma once

#include <cstddef>

namespace kavrel::core {

// `count` zeroed values of `size` bytes each, to be given back with std::free; null when
// the memory cannot be had (or the size overflows).
void* obtainZeroed(std::size_t count, std::size_t size) noexcept;

}  // namespace kavrel::core
