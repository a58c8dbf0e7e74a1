// The pieces the GARP test and the GARPe iteration share: the direct revealed-preference
// relation of an expenditure matrix and the scan for GARP violations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/column_reader.h"
#include "core/bit_relation.h"
#include "core/block.h"

namespace kavrel::analysis {

// Two observations, numbered from 1, in the order a test names them.
struct ObservationPair {
    std::int32_t i = 0;
    std::int32_t j = 0;
    bool operator==(const ObservationPair&) const = default;
};

// The direct relation of the first n observations of `cost` (`columns` columns) with the
// own expenditures `own` (own[i - 1] for observation i): i is related to j when own[i - 1]
// >= cost[i][j] (bundle j cost no more than i spent at i's prices); a NaN relates nothing.
// `relation` must be n observations wide and start empty.
void directRelation(const core::Matrix& cost, std::ptrdiff_t columns, std::ptrdiff_t n,
                    const double* own, core::BitRelation& relation);

// The pairs (i, j), in the order i = 1..n then j = 1..n, that violate GARP: i is related to
// j (revealed preferred) while own[j - 1] > cost[j][i] (bundle i was strictly cheaper
// than j's own at j's prices). The rows are shared out among the cores.
std::vector<ObservationPair> violatingPairs(const core::BitRelation& relation,
                                            const core::Matrix& cost, std::ptrdiff_t columns,
                                            std::ptrdiff_t n, const double* own);
// Whether there is any such pair; stops at the first.
bool anyViolatingPair(const core::BitRelation& relation, const core::Matrix& cost,
                      std::ptrdiff_t columns, std::ptrdiff_t n, const double* own);

}  // namespace kavrel::analysis
