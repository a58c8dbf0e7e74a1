// Transitive closure of a relation held as a square matrix of 0.0 and 1.0.
#pragma once

#include "core/block.h"

namespace kavrel::analysis {

// Closes the relation in the first n rows and columns of `relation` (n columns) in place:
// afterwards cell (i, j) is 1.0 when j can be reached from i through cells whose value is
// greater than 0. Gives the same matrix as Warshall's triple loop with the intermediate
// observation outermost, row by row on bit sets.
void closeRelation(core::Matrix& relation, long n);

}  // namespace kavrel::analysis
