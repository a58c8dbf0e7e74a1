// The WARP test: the ratios, the violating pairs, and the counts of strict direct
// revealed preferences on each side of the diagonal. Computed from the expenditure matrix
// alone; the result panel's texts are the writer's (reports/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/relation.h"
#include "core/block.h"

namespace kavrel::analysis {

// The WARP ratio of a cell: cost[i][j] / cost[i][i], the cost of bundle j at i's prices
// against i's own expenditure; 0 in a row whose own expenditure is exactly 0.
inline double warpRatio(double cost, double own) {
    return own != 0 ? cost / own : 0.0;
}

// The violating pairs (i, j), i < j, of the first n observations (`columns` columns), in
// the order i then j: each observation strictly cheaper at the other's prices, both
// ratios below 1 (a ratio of exactly 1, or a NaN, is no violation).
std::vector<ObservationPair> warpPairs(const core::Matrix& cost, std::ptrdiff_t columns,
                                       std::ptrdiff_t n);

// Strict direct revealed preferences on each side of the diagonal of the ratios (each
// ratio against the ratio on the diagonal of its row), and the number of pairs of
// `observations`.
struct DiagonalCounts {
    std::int64_t above = 0;
    std::int64_t below = 0;
    std::int64_t total = 0;
};
DiagonalCounts diagonalCounts(const core::Matrix& cost, std::ptrdiff_t columns, std::ptrdiff_t n,
                              double observations);

}  // namespace kavrel::analysis
