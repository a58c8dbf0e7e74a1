// Transitive closure of a relation held as bit rows.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The closure of a relation of at most 64 observations, a word a row (bit j of rows[i]:
// i related to j), in place: Warshall's loop on the words, n^2 word steps.
inline void closeWords(std::uint64_t* rows, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint64_t through = rows[k];
        for (std::size_t i = 0; i < n; ++i)
            rows[i] |= through & (std::uint64_t{0} - ((rows[i] >> k) & 1u));
    }
}

}  // namespace kavrel::analysis
