#include "analysis/warp.h"

#include "analysis/column_reader.h"
#include "core/parallel.h"

namespace kavrel::analysis {
namespace {

std::size_t rowCount(std::ptrdiff_t n) {
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0));
}

}  // namespace

std::vector<ObservationPair> warpPairs(const core::Matrix& cost, std::ptrdiff_t columns,
                                       std::ptrdiff_t n) {
    // Pairs i < j: row i against column i, each range of rows with a reader of its own.
    return core::collectRowRanges<ObservationPair>(
        rowCount(n), core::kRowsPerThread, [&](std::size_t first, std::size_t last, auto& pairs) {
            ColumnReader byColumn(cost, columns, n);
            const double* own = byColumn.diagonal();
            for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(first) + 1;
                 i <= static_cast<std::ptrdiff_t>(last) && i < n; ++i) {
                const double* costs = core::rowStart(cost, columns, i);
                const double* back = byColumn.column(i);  // back[j - 1] = cost[j][i]
                for (std::ptrdiff_t j = i + 1; j <= n; ++j)
                    if (warpRatio(costs[j - 1], own[i - 1]) < 1 &&
                        warpRatio(back[j - 1], own[j - 1]) < 1)
                        pairs.push_back(
                            {static_cast<std::int32_t>(i), static_cast<std::int32_t>(j)});
            }
        });
}

DiagonalCounts diagonalCounts(const core::Matrix& cost, std::ptrdiff_t columns, std::ptrdiff_t n,
                              double observations) {
    DiagonalCounts counts;
    counts.total = static_cast<std::int64_t>(observations * (observations - 1) / 2);
    // Counted by ranges of rows, then added: whole numbers, so the order does not matter.
    std::vector<DiagonalCounts> parts = core::collectRowRanges<DiagonalCounts>(
        rowCount(n), core::kRowsPerThread, [&](std::size_t first, std::size_t last, auto& found) {
            DiagonalCounts part;
            for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(first) + 1;
                 i <= static_cast<std::ptrdiff_t>(last); ++i) {
                const double* costs = core::rowStart(cost, columns, i);
                const double ownCost = costs[i - 1];
                const double own = warpRatio(ownCost, ownCost);
                for (std::ptrdiff_t j = 1; j < i; ++j)
                    if (warpRatio(costs[j - 1], ownCost) < own)
                        ++part.below;
                for (std::ptrdiff_t j = i + 1; j <= n; ++j)
                    if (own > warpRatio(costs[j - 1], ownCost))
                        ++part.above;
            }
            found.push_back(part);
        });
    for (const DiagonalCounts& part : parts) {
        counts.above += part.above;
        counts.below += part.below;
    }
    return counts;
}

}  // namespace kavrel::analysis
