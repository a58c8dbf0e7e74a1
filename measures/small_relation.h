// The direct relations of relation.h for data of at most 64 observations, one word a row
// (bit j of row i is the cell (i, j); the diagonal is left out, for no check reads it),
// and the axioms' checks and counts of axioms.h on them as word operations: the closure
// by Warshall's loop, a row at a time (n^2 word steps), each violation a bit of an AND.
// Each product e * E[i][i] is made once a row, as directlyPreferred makes it, so that
// every cell is the one relation.h gives, NaN and ties included.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "measures/axioms.h"
#include "measures/demand.h"

namespace kavrel::measures {

// The most observations a relation of one word a row holds.
inline constexpr std::ptrdiff_t kWordRelationLimit = 64;

class SmallRelation {
  public:
    using Rows = std::array<std::uint64_t, kWordRelationLimit>;

    // R0 and P0 of d at e; d.n must be at most kWordRelationLimit (fewer than 1: none).
    SmallRelation(const Demand& d, double e);

    // Whether the axiom holds at e, as holdsAt tells: `classes` are the bundle classes of
    // the data (bundleClasses; GARP reads none, and may be given none).
    bool holds(Axiom axiom, const std::vector<std::ptrdiff_t>& classes) const;
    // The same for a relation whose R0 has a cycle (acyclic() is false): what holds asks
    // after that, for callers that ask several axioms of one relation.
    bool holdsDespiteCycles(Axiom axiom, const std::vector<std::ptrdiff_t>& classes) const;
    // The violations of each axiom at e, as violationsAt counts them.
    AxiomCounts violations(const std::vector<std::ptrdiff_t>& classes) const;

    std::size_t size() const { return n_; }
    const Rows& weak() const { return weak_; }      // i R0 j
    const Rows& strict() const { return strict_; }  // i P0 j
    // Whether R0 has no cycle (and so no axiom a violation).
    bool acyclic() const;
    // R, the transitive closure of R0: bit j of row i when a chain of R0 leads from i to j
    // (bit i too when one leads back to i).
    Rows closure() const;

  private:
    std::size_t n_ = 0;
    Rows weak_{}, strict_{};
};

}  // namespace kavrel::measures
