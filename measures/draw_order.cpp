#include "measures/draw_order.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "measures/small_relation.h"

namespace kavrel::measures {
namespace {

// How far apart from affording each other's bundles two observations are: the larger of
// the two ratios of the mean cost of the other's bundles (spent in equal expected shares)
// at one's prices to one's budget. Both can never be below 1 at once (the mean of the
// price ratios times the mean of their inverses is at least 1); the nearer to 1 the larger,
// the more often random bundles are related both ways. Infinite where a price or a budget
// is not positive.
double crossingDistance(const Demand& d, std::ptrdiff_t i, std::ptrdiff_t j) {
    const std::ptrdiff_t goods = d.goods;
    const double oi = d.own(i), oj = d.own(j);
    if (!(oi > 0 && oj > 0) || goods == 0)
        return HUGE_VAL;
    double ij = 0, ji = 0;
    for (std::ptrdiff_t g = 0; g < goods; ++g) {
        const double pi = d.prices[i * goods + g], pj = d.prices[j * goods + g];
        if (!(pi > 0 && pj > 0))
            return HUGE_VAL;
        ij += pi / pj;
        ji += pj / pi;
    }
    const auto count = static_cast<double>(goods);
    return std::max(oj * ij / count / oi, oi * ji / count / oj);
}

std::vector<std::ptrdiff_t> crossingFirst(const Demand& d) {
    const std::ptrdiff_t n = d.n;
    std::ptrdiff_t first = 0;
    double best = HUGE_VAL;
    for (std::ptrdiff_t i = 0; i < n; ++i)
        for (std::ptrdiff_t j = i + 1; j < n; ++j)
            if (const double c = crossingDistance(d, i, j); c < best)
                best = c, first = i;
    std::vector<std::ptrdiff_t> order;
    std::vector<double> nearest(static_cast<std::size_t>(n), HUGE_VAL);  // to one taken
    std::vector<char> taken(static_cast<std::size_t>(n), 0);
    for (std::ptrdiff_t next = first; next >= 0;) {
        order.push_back(next);
        taken[static_cast<std::size_t>(next)] = 1;
        std::ptrdiff_t pick = -1;
        double closest = HUGE_VAL;
        for (std::ptrdiff_t u = 0; u < n; ++u) {
            if (taken[static_cast<std::size_t>(u)])
                continue;
            double& c = nearest[static_cast<std::size_t>(u)];
            c = std::min(c, crossingDistance(d, u, next));
            if (pick < 0 || c < closest)
                pick = u, closest = c;
        }
        next = pick;
    }
    return order;
}

}  // namespace

DrawOrder drawOrder(const Demand& d) {
    const std::ptrdiff_t n = std::max<std::ptrdiff_t>(d.n, 0), goods = d.goods;
    DrawOrder order;
    if (n <= kWordRelationLimit) {
        order.observations = crossingFirst(d);
    } else {
        order.observations.resize(static_cast<std::size_t>(n));
        std::iota(order.observations.begin(), order.observations.end(), std::ptrdiff_t{0});
    }
    for (const std::ptrdiff_t m : order.observations) {
        order.prices.insert(order.prices.end(), d.prices + m * goods, d.prices + (m + 1) * goods);
        order.budgets.push_back(d.own(m));
    }
    order.pricesByGood.resize(static_cast<std::size_t>(n * goods));
    for (std::ptrdiff_t t = 0; t < n; ++t)
        for (std::ptrdiff_t g = 0; g < goods; ++g)
            order.pricesByGood[static_cast<std::size_t>(g * n + t)] =
                order.prices[static_cast<std::size_t>(t * goods + g)];
    return order;
}

}  // namespace kavrel::measures
