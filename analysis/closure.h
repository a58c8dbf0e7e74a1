// Transitive closure of a relation held as a square matrix of 0.0 and 1.0.
#pragma once

#include <cstddef>

#include "core/block.h"

namespace kavrel::analysis {

// Closes the relation in the first n rows and columns of `relation` (a matrix of `columns`
// columns, columns >= n) in place: afterwards cell (i, j) is 1.0 when j can be reached from
// i through cells whose value is greater than 0; every other cell keeps its value. For a
// relation of 0.0 and 1.0 this is exactly the matrix of Warshall's triple loop with the
// intermediate observation outermost; it is computed row by row on bit sets.
void closeRelation(core::Matrix& relation, std::ptrdiff_t columns, std::ptrdiff_t n);
// The same for a matrix of exactly n columns.
inline void closeRelation(core::Matrix& relation, long n) {
    closeRelation(relation, n, n);
}

}  // namespace kavrel::analysis
