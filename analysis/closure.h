// Transitive closure of a relation held as bit rows.
#pragma once

#include <cstddef>

#include "core/bit_relation.h"

namespace kavrel::analysis {

using core::BitRelation;

// Replaces the relation by its transitive closure: afterwards i is related to j when a
// chain of related observations leads from i to j. The closure is unique, so it is the
// relation Warshall's triple loop with the intermediate observation outermost leaves; it
// is computed 64 intermediate observations at a time, the rows shared out among the cores.
void closeBits(BitRelation& relation);
// The same over the first n observations only (the loops count to NumObs when the file
// holds fewer lines than described): rows and columns beyond n keep their bits; an n
// beyond the size closes the whole relation.
void closeBits(BitRelation& relation, std::size_t n);

}  // namespace kavrel::analysis
