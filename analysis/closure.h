// Transitive closure of a relation, held as bit rows or as a square matrix of 0.0 and 1.0.
#pragma once

#include <cstddef>

#include "core/bit_relation.h"
#include "core/block.h"

namespace kavrel::analysis {

using core::BitRelation;

// Replaces the relation by its transitive closure: afterwards i is related to j when a
// chain of related observations leads from i to j. The closure is unique, so it is the
// relation Warshall's triple loop with the intermediate observation outermost leaves; it
// is computed 64 intermediate observations at a time, the rows shared out among the cores.
void closeBits(BitRelation& relation);
// The same over the first n observations only (n at most its size): rows and columns
// beyond n keep their bits.
void closeBits(BitRelation& relation, std::size_t n);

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
