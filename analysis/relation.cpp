#include "analysis/relation.h"

#include <atomic>

#include "analysis/column_reader.h"
#include "core/parallel.h"

namespace kavrel::analysis {
namespace {

std::size_t rowCount(std::ptrdiff_t n) {
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0));
}

// Calls found(i, j) for the violating pairs of rows first..last - 1 (from 0), in order,
// until it answers false; false when it did.
template <typename Found>
bool scanRows(const core::BitRelation& relation, const core::Matrix& cost, std::ptrdiff_t columns,
              std::ptrdiff_t n, const double* own, std::size_t first, std::size_t last,
              Found&& found) {
    ColumnReader costs(cost, columns, n);
    for (std::size_t i = first; i < last; ++i) {
        const double* bundleI = costs.column(static_cast<std::ptrdiff_t>(i) + 1);  // cost[j][i]
        const std::uint64_t* related = relation.row(i);
        for (std::size_t w = 0; w * core::BitRelation::kWordBits < rowCount(n); ++w)
            for (std::uint64_t bits = related[w]; bits != 0; bits &= bits - 1) {
                const std::size_t j = w * core::BitRelation::kWordBits +
                                      static_cast<std::size_t>(__builtin_ctzll(bits));
                if (j != i && own[j] > bundleI[j] &&
                    !found(static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(j + 1)))
                    return false;
            }
    }
    return true;
}

}  // namespace

void directRelation(const core::Matrix& cost, std::ptrdiff_t columns, std::ptrdiff_t n,
                    const double* own, core::BitRelation& relation) {
    core::forRowRanges(rowCount(n), core::kRowsPerThread, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            const double* costs = core::rowStart(cost, columns, static_cast<std::ptrdiff_t>(i) + 1);
            std::uint64_t* related = relation.row(i);
            // A whole word at a time: the rows of other threads never share one.
            const double spent = own[i];
            for (std::size_t w = 0; w * core::BitRelation::kWordBits < rowCount(n); ++w) {
                std::uint64_t bits = 0;
                const std::size_t from = w * core::BitRelation::kWordBits;
                const std::size_t to = std::min(from + core::BitRelation::kWordBits, rowCount(n));
                for (std::size_t j = from; j < to; ++j)
                    bits |= static_cast<std::uint64_t>(spent >= costs[j]) << (j - from);
                related[w] = bits;
            }
            // The diagonal compares the own expenditure with itself.
            const std::uint64_t self = std::uint64_t{1} << (i % core::BitRelation::kWordBits);
            std::uint64_t& word = related[i / core::BitRelation::kWordBits];
            word = spent >= spent ? word | self : word & ~self;
        }
    });
}

std::vector<ObservationPair> violatingPairs(const core::BitRelation& relation,
                                            const core::Matrix& cost, std::ptrdiff_t columns,
                                            std::ptrdiff_t n, const double* own) {
    return core::collectRowRanges<ObservationPair>(
        rowCount(n), core::kRowsPerThread, [&](std::size_t first, std::size_t last, auto& found) {
            scanRows(relation, cost, columns, n, own, first, last,
                     [&](std::int32_t i, std::int32_t j) {
                         found.push_back({i, j});
                         return true;
                     });
        });
}

bool anyViolatingPair(const core::BitRelation& relation, const core::Matrix& cost,
                      std::ptrdiff_t columns, std::ptrdiff_t n, const double* own) {
    std::atomic<bool> any{false};
    core::forRowRanges(rowCount(n), core::kRowsPerThread, [&](std::size_t first, std::size_t last) {
        // Each range stops at its first violation.
        scanRows(relation, cost, columns, n, own, first, last, [&](std::int32_t, std::int32_t) {
            any = true;
            return false;
        });
    });
    return any;
}

}  // namespace kavrel::analysis
