// The GARP test: the revealed-preference relation, its transitive closure and the
// violating pairs. Computed from the expenditure matrix alone; the result panel's texts,
// the count and the GARP pair list are the writer's (reports/).
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/relation.h"
#include "core/bit_relation.h"
#include "core/block.h"

namespace kavrel::analysis {

// The own expenditures cost[i][i] of the first n observations, in order.
std::vector<double> ownExpenditures(const core::Matrix& cost, std::ptrdiff_t columns,
                                    std::ptrdiff_t n);

// The GARP violations of a relation: the pairs (i, j), in the order i then j, where j is
// strictly directly revealed preferred to i, which is revealed preferred to j.
struct GarpViolations {
    std::vector<ObservationPair> pairs;
    // The relation holds the direct relation, and its closure over every observation is
    // owed (closeBits makes it); otherwise it holds the closure over the first `closed`.
    bool closureOwed = false;
};

// Fills `relation` (n observations wide) with the direct relation of the first n
// observations of `cost` (`columns` columns) and finds the violations when chains run
// through the first `closed` of them. Closed over every observation, the violations are
// the strict relations inside the components, and the closure, which no violation needs,
// is left owed; over fewer, the relation is closed over them and scanned.
GarpViolations garpViolations(const core::Matrix& cost, std::ptrdiff_t columns, std::ptrdiff_t n,
                              std::ptrdiff_t closed, core::BitRelation& relation);

}  // namespace kavrel::analysis
