#include "measures/varian.h"

#include <algorithm>

#include "measures/axioms.h"
#include "measures/mip.h"

namespace kavrel::measures {
namespace {

// The efficiencies of one component's members, and whether their order is proven best.
bool solveComponent(const Demand& d, const std::vector<std::ptrdiff_t>& members, double seconds,
                    std::vector<double>& efficiencies) {
    const int k = static_cast<int>(members.size());
    auto at = [&](int a, int b) {
        return d.at(members[static_cast<std::size_t>(a)], members[static_cast<std::size_t>(b)]);
    };
    Mip mip;
    std::vector<int> e(static_cast<std::size_t>(k));
    for (int a = 0; a < k; ++a)
        e[static_cast<std::size_t>(a)] = mip.column(0, 1, 1, false);
    const WeakOrder order(mip, k);
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b) {
            if (a == b)
                continue;
            const int psiAB = order.above(a, b);
            const int psiBA = order.above(b, a);
            const double own = at(a, a), cost = at(a, b);
            const int ea = e[static_cast<std::size_t>(a)];
            // A relation a -> b (e_a own >= cost) ranks a at least as high as b; the margin
            // keeps "not related" strict within the solver's tolerance.
            const double margin = 1e-6 * std::max(own, 1.0);
            mip.row({ea, psiAB}, {own, -(own + margin)}, '<', cost - margin);
            // A strict relation a -> b (e_a own > cost) ranks a strictly higher.
            mip.row({ea, psiBA}, {own, own}, '<', cost + own);
        }
    const Mip::Result result = mip.maximise(seconds);
    // The order: b at or above a when psi_ba = 1; each e_a the least ratio of those.
    for (int a = 0; a < k; ++a) {
        double best = 1.0;
        for (int b = 0; b < k; ++b) {
            if (a == b)
                continue;
            const bool atOrAbove = !result.found ||
                result.values[static_cast<std::size_t>(order.above(b, a))] > 0.5;
            const double own = at(a, a);
            if (atOrAbove && own > 0)
                best = std::min(best, std::max(at(a, b) / own, 0.0));
        }
        efficiencies[static_cast<std::size_t>(members[static_cast<std::size_t>(a)])] = best;
    }
    return result.optimal;
}

}  // namespace

VarianIndex varianIndex(const Demand& d, double seconds) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0));
    VarianIndex result;
    result.efficiencies.assign(n, 1.0);
    const Deadline deadline(seconds);
    for (const std::vector<std::ptrdiff_t>& list : violatingComponents(d))
        result.exact =
            solveComponent(d, list, deadline.left(), result.efficiencies) && result.exact;
    double waste = 0;
    for (double e : result.efficiencies)
        waste += 1 - e;
    result.index = n > 0 ? waste / static_cast<double>(n) : 0;
    return result;
}

}  // namespace kavrel::measures
