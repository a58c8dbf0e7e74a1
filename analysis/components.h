// Strongly connected components of a relation held as bit rows, in O(n^2 / 64) word
// steps: the observations that reach one another through it. Two observations i != j lie
// in one component exactly when the transitive closure relates i to j and j to i, so the
// GARP violations (i revealed preferred to j, j strictly directly revealed preferred to i)
// are exactly the strict direct relations inside a component, found without the closure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/relation.h"
#include "core/bit_relation.h"
#include "core/block.h"

namespace kavrel::analysis {

struct Components {
    // The component of each observation (from 0): a component reaches only itself and
    // components of larger numbers, so the numbers run in a topological order of the
    // relation between components.
    std::vector<std::int32_t> of;
    std::vector<std::int32_t> sizes;  // observations of each component
    std::size_t count() const { return sizes.size(); }
};

// The components of the first n observations of `relation`. Depth-first searches that
// take the unvisited observations of a row a word at a time (Kosaraju's two passes, the
// second over the transpose): each row is read once in each pass. std::bad_alloc when the
// transpose cannot be had.
Components strongComponents(const core::BitRelation& relation, std::size_t n);

// The observations of each component, in increasing order, one component after another:
// those of component c are observations[start[c]] to observations[start[c + 1] - 1].
struct ComponentMembers {
    std::vector<std::size_t> start;  // of each component, and the end of the last
    std::vector<std::int32_t> observations;
};
ComponentMembers membersOf(const Components& components);

// The GARP violations of the first n observations of `cost` from the components of their
// direct relation (directRelation over `own`): the pairs (i, j) of one component with
// own[j - 1] > cost[j][i], in the order i = 1..n then j = 1..n, as violatingPairs finds
// them over the closure.
std::vector<ObservationPair> violatingPairsOfComponents(const Components& components,
                                                        const core::Matrix& cost,
                                                        std::ptrdiff_t columns, std::ptrdiff_t n,
                                                        const double* own);
// The same pairs for at most 64 observations (a row of `direct`, their direct relation, in
// one word): the closure by Warshall's loop on the words, without the components.
std::vector<ObservationPair> violatingPairsInOneWord(const core::BitRelation& direct,
                                                     const core::Matrix& cost,
                                                     std::ptrdiff_t columns, std::ptrdiff_t n,
                                                     const double* own);
// Whether there is any of them.
bool anyViolatingPairInOneWord(const core::BitRelation& direct, const core::Matrix& cost,
                               std::ptrdiff_t columns, std::ptrdiff_t n, const double* own);
// Whether there is any such pair.
bool anyViolatingPairOfComponents(const Components& components, const core::Matrix& cost,
                                  std::ptrdiff_t columns, std::ptrdiff_t n, const double* own);

}  // namespace kavrel::analysis
