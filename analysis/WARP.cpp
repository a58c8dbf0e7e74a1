#include "analysis/warp.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "analysis/transpose.h"
#include "core/bit_relation.h"
#include "core/parallel.h"

namespace kavrel::analysis {
namespace {

std::size_t rowCount(std::ptrdiff_t n) {
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0));
}

// Word w of row i of cheaper[i][j]: bundle j cost observation i less than it spent, its
// ratio below 1.
std::uint64_t cheaperWord(const core::Matrix& cost, std::ptrdiff_t columns, std::size_t rows,
                          std::size_t i, std::size_t w) {
    constexpr std::size_t kBits = core::BitRelation::kWordBits;
    const double* costs = core::rowStart(cost, columns, static_cast<std::ptrdiff_t>(i) + 1);
    const double own = costs[i];
    std::uint64_t bits = 0;
    const std::size_t to = std::min(w * kBits + kBits, rows);
    for (std::size_t j = w * kBits; j < to; ++j)
        bits |= static_cast<std::uint64_t>(warpRatio(costs[j], own) < 1) << (j - w * kBits);
    return bits;
}

// The pairs of at most 64 observations, their rows of cheaper[i][j] one word each.
std::vector<ObservationPair> warpPairsInOneWord(const core::Matrix& cost, std::ptrdiff_t columns,
                                                std::size_t rows) {
    std::uint64_t cheaper[core::BitRelation::kWordBits];
    for (std::size_t i = 0; i < rows; ++i)
        cheaper[i] = cheaperWord(cost, columns, rows, i, 0);
    std::vector<ObservationPair> pairs;
    for (std::size_t i = 0; i < rows; ++i)
        for (std::uint64_t left = cheaper[i] & (~std::uint64_t{0} << i << 1); left != 0;
             left &= left - 1) {
            const auto j = static_cast<std::size_t>(std::countr_zero(left));
            if ((cheaper[j] >> i) & 1u)
                pairs.push_back(
                    {static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(j + 1)});
        }
    return pairs;
}

}  // namespace

std::vector<ObservationPair> warpPairs(const core::Matrix& cost, std::ptrdiff_t columns,
                                       std::ptrdiff_t n) {
    const std::size_t rows = rowCount(n);
    constexpr std::size_t kBits = core::BitRelation::kWordBits;
    if (rows <= kBits)
        return warpPairsInOneWord(cost, columns, rows);
    // A pair i < j violates when each bundle was cheaper at the other's prices. Row i of
    // the transpose holds column i, so the test of a row is a word AND.
    core::BitRelation cheaper(rows), back(rows);
    core::forRowRanges(rows, core::kRowsPerThread, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            std::uint64_t* row = cheaper.row(i);
            for (std::size_t w = 0; w * kBits < rows; ++w)
                row[w] = cheaperWord(cost, columns, rows, i, w);
        }
    });
    transposeBits(cheaper, rows, back);
    return core::collectRowRanges<ObservationPair>(
        rows, core::kRowsPerThread, [&](std::size_t first, std::size_t last, auto& pairs) {
            for (std::size_t i = first; i < last; ++i) {
                const std::uint64_t* forth = cheaper.row(i);
                const std::uint64_t* backward = back.row(i);
                for (std::size_t w = (i + 1) / kBits; w * kBits < rows; ++w) {
                    std::uint64_t both = forth[w] & backward[w];
                    if (w == (i + 1) / kBits)  // only the j beyond i
                        both &= ~std::uint64_t{0} << ((i + 1) % kBits);
                    for (; both != 0; both &= both - 1) {
                        const std::size_t j =
                            w * kBits + static_cast<std::size_t>(__builtin_ctzll(both));
                        pairs.push_back(
                            {static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(j + 1)});
                    }
                }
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
