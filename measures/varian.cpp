#include "measures/varian.h"

#include <algorithm>
#include <cmath>

#include "measures/axioms.h"
#include "measures/ccei.h"
#include "measures/components.h"
#include "measures/mip.h"

namespace kavrel::measures {
namespace {

// Each member's efficiency for an order of the members: the least ratio E[a][b] / E[a][a]
// of the b ranked at or above a (1 when there is none; not below 0).
template <typename AtOrAbove>
std::vector<double> efficienciesFor(const Demand& d, const std::vector<std::ptrdiff_t>& members,
                                    AtOrAbove atOrAbove) {
    const auto k = static_cast<int>(members.size());
    std::vector<double> e(members.size(), 1.0);
    for (int a = 0; a < k; ++a) {
        const std::ptrdiff_t i = members[static_cast<std::size_t>(a)];
        const double own = d.own(i);
        for (int b = 0; b < k; ++b)
            if (a != b && own > 0 && atOrAbove(b, a))
                e[static_cast<std::size_t>(a)] = std::min(
                    e[static_cast<std::size_t>(a)],
                    std::max(d.at(i, members[static_cast<std::size_t>(b)]) / own, 0.0));
    }
    return e;
}

double sum(const std::vector<double>& values) {
    double total = 0;
    for (double v : values)
        total += v;
    return total;
}

// The efficiencies of one component's members, and whether their order is proven best.
// `start` ranks the members in a first order (empty: none known).
bool solveComponent(const Demand& d, const std::vector<std::ptrdiff_t>& members,
                    const std::vector<std::size_t>& start, const Deadline& deadline,
                    std::vector<double>& efficiencies) {
    const int k = static_cast<int>(members.size());
    // Without a better order, everyone at or above everyone: the least ratios of all.
    std::vector<double> best =
        start.empty() ? efficienciesFor(d, members, [](int, int) { return true; })
                      : efficienciesFor(d, members, [&](int b, int a) {
                            return start[static_cast<std::size_t>(b)] >= start[static_cast<std::size_t>(a)];
                        });
    bool optimal = false;
    if (k <= WeakOrder::kLargest && !deadline.passed()) {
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
                // A relation a -> b (e_a own >= cost) ranks a at least as high as b; the
                // margin keeps "not related" strict within the solver's tolerance.
                const double margin = 1e-6 * std::max(own, 1.0);
                mip.row({ea, psiAB}, {own, -(own + margin)}, '<', cost - margin);
                // A strict relation a -> b (e_a own > cost) ranks a strictly higher.
                mip.row({ea, psiBA}, {own, own}, '<', cost + own);
            }
        if (!start.empty())
            order.startFrom(mip, start);
        const Mip::Result result = mip.maximise(deadline.left());
        if (result.found) {
            // The order: b at or above a when psi_ba = 1.
            std::vector<double> found = efficienciesFor(d, members, [&](int b, int a) {
                return result.values[static_cast<std::size_t>(order.above(b, a))] > 0.5;
            });
            if (sum(found) >= sum(best))
                best = std::move(found);
        }
        optimal = result.optimal;
    }
    for (int a = 0; a < k; ++a)
        efficiencies[static_cast<std::size_t>(members[static_cast<std::size_t>(a)])] =
            best[static_cast<std::size_t>(a)];
    return optimal;
}

// A first order of every observation, from an efficiency at which the data satisfy GARP
// all alike (the critical cost efficiency index, or just below it when GARP fails there):
// the components of the direct relation at it rank them. Empty when there is none.
std::vector<std::size_t> uniformOrder(const Demand& d) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0));
    const std::vector<std::ptrdiff_t> classes = bundleClasses(d);
    double e = ccei(Axiom::Garp, d);
    if (!holdsAt(Axiom::Garp, d, e, classes))
        e = std::nextafter(e, 0.0);
    if (!holdsAt(Axiom::Garp, d, e, classes))
        return {};
    return strongComponents(n, [&](std::size_t i, std::size_t j) {
        const auto a = static_cast<std::ptrdiff_t>(i), b = static_cast<std::ptrdiff_t>(j);
        return e * d.own(a) >= d.at(a, b);
    });
}

}  // namespace

VarianIndex varianIndex(const Demand& d, double seconds) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0));
    VarianIndex result;
    result.efficiencies.assign(n, 1.0);
    const Deadline deadline(seconds);
    const std::vector<std::vector<std::ptrdiff_t>> components = violatingComponents(d);
    const std::vector<std::size_t> order = components.empty() ? std::vector<std::size_t>() : uniformOrder(d);
    for (const std::vector<std::ptrdiff_t>& list : components) {
        std::vector<std::size_t> start;
        for (std::size_t a = 0; a < list.size() && !order.empty(); ++a)
            start.push_back(order[static_cast<std::size_t>(list[a])]);
        result.exact = solveComponent(d, list, start, deadline, result.efficiencies) && result.exact;
    }
    double waste = 0;
    for (double e : result.efficiencies)
        waste += 1 - e;
    result.index = n > 0 ? waste / static_cast<double>(n) : 0;
    return result;
}

}  // namespace kavrel::measures
