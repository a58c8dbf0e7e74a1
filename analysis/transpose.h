// The transpose of a relation held as bit rows, for the scans that need cell (j, i) while
// they walk row i: reading it down the rows would touch one cache line per cell.
#pragma once

#include <cstddef>

#include "core/bit_relation.h"

namespace kavrel::analysis {

// Writes the transpose of the first n rows and columns of `relation` into `transposed`
// (which must be n wide): bit (j, i) of it is bit (i, j) of the relation. 64 x 64 blocks at
// a time, the blocks shared out among the cores.
void transposeBits(const core::BitRelation& relation, std::size_t n, core::BitRelation& transposed);

}  // namespace kavrel::analysis
