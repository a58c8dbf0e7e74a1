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

// Fills `relation` (n observations wide) with the direct relation of the first n
// observations of `cost` (`columns` columns) and closes it over the first `closed` of
// them; returns the pairs (i, j) that violate GARP, in the order i then j: j is strictly
// directly revealed preferred to i, which is revealed preferred to j.
std::vector<ObservationPair> garpViolations(const core::Matrix& cost, std::ptrdiff_t columns,
                                            std::ptrdiff_t n, std::ptrdiff_t closed,
                                            core::BitRelation& relation);

}  // namespace kavrel::analysis
