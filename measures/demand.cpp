#include "measures/demand.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace kavrel::measures {
namespace {

// Up to this many observations the bundles are compared pair by pair (fewer steps than
// sorting them takes); beyond, sorted.
constexpr std::size_t kComparedInPairsUpTo = 64;

// Quantities in order of value, 0 and -0 alike; a NaN after every number, NaNs by their
// bits (so that the order is strict and weak).
bool before(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        if (!std::isnan(a) || !std::isnan(b))
            return !std::isnan(a);
        return std::bit_cast<std::uint64_t>(a) < std::bit_cast<std::uint64_t>(b);
    }
    return a < b;
}

// Neither before the other: equal numbers (0 and -0 too), or NaNs of the same bits.
bool same(double a, double b) {
    return a == b ||
           (std::isnan(a) && std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b));
}

}  // namespace

Demand demandOf(const core::AnalysisState& s) {
    return {s.ptr_Expenditure,     s.columnsE,
            core::observedRows(s), s.ptr_Price.data(),
            s.ptr_Quantity.data(), std::min<std::ptrdiff_t>(s.columnsP, s.columnsQ)};
}

std::vector<std::ptrdiff_t> bundleClasses(const Demand& d) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0));
    auto row = [&](std::size_t i) { return d.quantities + i * static_cast<std::size_t>(d.goods); };
    auto equal = [&](std::size_t a, std::size_t b) {
        return std::equal(row(a), row(a) + d.goods, row(b), same);
    };
    std::vector<std::ptrdiff_t> classes(n);
    if (n <= kComparedInPairsUpTo) {
        // Each bundle against those before it: the first the same is of its class.
        for (std::size_t i = 0; i < n; ++i) {
            classes[i] = static_cast<std::ptrdiff_t>(i);
            for (std::size_t j = 0; j < i; ++j)
                if (equal(i, j)) {
                    classes[i] = classes[j];
                    break;
                }
        }
        return classes;
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorted by bundle (equal bundles by observation), so that each run of equal bundles
    // starts with its first observation.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(row(a), row(a) + d.goods, row(b), row(b) + d.goods,
                                            before);
    });
    for (std::size_t k = 0; k < n; ++k)
        classes[order[k]] = k > 0 && equal(order[k], order[k - 1])
                                ? classes[order[k - 1]]
                                : static_cast<std::ptrdiff_t>(order[k]);
    return classes;
}

}  // namespace kavrel::measures
