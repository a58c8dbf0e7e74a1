#include "analysis/garp.h"

#include "analysis/closure.h"
#include "analysis/components.h"

namespace kavrel::analysis {

std::vector<double> ownExpenditures(const core::Matrix& cost, std::ptrdiff_t columns,
                                    std::ptrdiff_t n) {
    std::vector<double> own(static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0)));
    for (std::ptrdiff_t i = 1; i <= n; ++i)
        own[static_cast<std::size_t>(i - 1)] = core::element(cost, columns, i, i);
    return own;
}

GarpViolations garpViolations(const core::Matrix& cost, std::ptrdiff_t columns, std::ptrdiff_t n,
                              std::ptrdiff_t closed, core::BitRelation& relation) {
    const std::vector<double> own = ownExpenditures(cost, columns, n);
    directRelation(cost, columns, n, own.data(), relation);
    GarpViolations found;
    if (closed >= n) {
        const auto rows = static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0));
        found.pairs = rows <= core::BitRelation::kWordBits
                          ? violatingPairsInOneWord(relation, cost, columns, n, own.data())
                          : violatingPairsOfComponents(strongComponents(relation, rows), cost,
                                                       columns, n, own.data());
        found.closureOwed = true;
        return found;
    }
    // A chain may pass only through the first `closed`: the closure's scan finds them.
    closeBits(relation, static_cast<std::size_t>(std::max<std::ptrdiff_t>(closed, 0)));
    found.pairs = violatingPairs(relation, cost, columns, n, own.data());
    return found;
}

}  // namespace kavrel::analysis
