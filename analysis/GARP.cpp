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

std::vector<ObservationPair> garpViolations(const core::Matrix& cost, std::ptrdiff_t columns,
                                            std::ptrdiff_t n, std::ptrdiff_t closed,
                                            core::BitRelation& relation) {
    const std::vector<double> own = ownExpenditures(cost, columns, n);
    directRelation(cost, columns, n, own.data(), relation);
    // Closed over every observation, the violations are the components' own; closed over
    // fewer, a chain may pass only through those, and the closure's scan finds them.
    std::vector<ObservationPair> pairs;
    const bool closedOverAll = closed >= n;
    if (closedOverAll)
        pairs = violatingPairsOfComponents(
            strongComponents(relation, static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0))),
            cost, columns, n, own.data());
    closeBits(relation, static_cast<std::size_t>(std::max<std::ptrdiff_t>(closed, 0)));
    if (!closedOverAll)
        pairs = violatingPairs(relation, cost, columns, n, own.data());
    return pairs;
}

}  // namespace kavrel::analysis
