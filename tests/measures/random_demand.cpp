#include "tests/measures/random_demand.h"

#include <algorithm>
#include <new>

namespace kavrel::measures::testing {

DemandData demandOf(std::ptrdiff_t n, std::ptrdiff_t goods, std::vector<double> prices,
                    std::vector<double> quantities) {
    DemandData d;
    d.n = n;
    d.goods = goods;
    d.prices = std::move(prices);
    d.quantities = std::move(quantities);
    if (!d.cost.obtain(static_cast<std::size_t>(n * n)))
        throw std::bad_alloc();
    for (std::ptrdiff_t i = 0; i < n; ++i)
        for (std::ptrdiff_t j = 0; j < n; ++j) {
            double sum = 0;
            for (std::ptrdiff_t g = 0; g < goods; ++g)
                sum += d.prices[static_cast<std::size_t>(i * goods + g)] *
                       d.quantities[static_cast<std::size_t>(j * goods + g)];
            d.cost[static_cast<std::size_t>(i * n + j)] = sum;
        }
    return d;
}

DemandData randomDemand(std::mt19937& random, int largest) {
    std::uniform_int_distribution<int> size(2, largest), goods(1, 3), value(0, 6), coin(0, 3);
    const int n = size(random), k = goods(random);
    std::vector<double> p(static_cast<std::size_t>(n * k)), q(p.size());
    for (std::size_t c = 0; c < p.size(); ++c) {
        p[c] = 1 + value(random);   // prices are positive
        q[c] = value(random) / 2.0;  // quantities may be 0, halves make ties
    }
    if (coin(random) == 0) {  // a bundle bought twice, at other prices
        const int a = std::uniform_int_distribution<int>(0, n - 1)(random);
        const int b = std::uniform_int_distribution<int>(0, n - 1)(random);
        std::copy_n(q.begin() + a * k, k, q.begin() + b * k);
    }
    return demandOf(n, k, std::move(p), std::move(q));
}

DemandData continuousDemand(std::mt19937& random, int n, int goods, Range prices, Range quantities) {
    std::uniform_real_distribution<double> price(prices.low, prices.high);
    std::uniform_real_distribution<double> quantity(quantities.low, quantities.high);
    std::vector<double> p(static_cast<std::size_t>(n * goods)), q(p.size());
    for (std::size_t c = 0; c < p.size(); ++c) {
        p[c] = price(random);
        q[c] = quantity(random);
    }
    return demandOf(n, goods, std::move(p), std::move(q));
}

void closeLiterally(Relation& r) {
    const std::size_t n = r.size();
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                if (r[i][k] && r[k][j])
                    r[i][j] = true;
}

bool garpHoldsLiterally(Relation related, const Relation& strictly) {
    closeLiterally(related);
    const std::size_t n = related.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i != j && related[i][j] && strictly[j][i])
                return false;
    return true;
}

AxiomCounts bruteViolations(const DemandData& data, double e) {
    const auto n = static_cast<std::size_t>(data.n);
    auto cost = [&](std::size_t i, std::size_t j) { return data.cost[i * n + j]; };
    auto sameBundle = [&](std::size_t i, std::size_t j) {
        for (std::ptrdiff_t g = 0; g < data.goods; ++g)
            if (data.quantities[i * static_cast<std::size_t>(data.goods) + static_cast<std::size_t>(g)] !=
                data.quantities[j * static_cast<std::size_t>(data.goods) + static_cast<std::size_t>(g)])
                return false;
        return true;
    };
    Relation r0(n, std::vector<bool>(n)), p0 = r0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            r0[i][j] = e * cost(i, i) >= cost(i, j);
            p0[i][j] = e * cost(i, i) > cost(i, j);
        }
    Relation r = r0;
    closeLiterally(r);
    AxiomCounts c;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j)
                continue;
            c.garp += r[i][j] && p0[j][i];
            c.sarp += !sameBundle(i, j) && r[i][j] && r0[j][i];
            c.warp += j > i && !sameBundle(i, j) && r0[i][j] && r0[j][i];
        }
    return c;
}

double bruteIndex(Axiom axiom, const DemandData& data) {
    const auto n = static_cast<std::size_t>(data.n);
    std::vector<double> ratios = {0.0, 1.0};
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const double own = data.cost[i * n + i];
            const double ratio = own != 0 ? data.cost[i * n + j] / own : -1;
            if (ratio > 0 && ratio < 1)
                ratios.push_back(ratio);
        }
    std::sort(ratios.begin(), ratios.end());
    ratios.erase(std::unique(ratios.begin(), ratios.end()), ratios.end());
    auto holds = [&](double e) {
        const AxiomCounts c = bruteViolations(data, e);
        return (axiom == Axiom::Garp ? c.garp : axiom == Axiom::Sarp ? c.sarp : c.warp) == 0;
    };
    if (!holds(0.0))
        return 0.0;
    for (std::size_t k = 1; k < ratios.size(); ++k) {
        // Just above the previous ratio, then at this one.
        if (!holds(ratios[k - 1] + (ratios[k] - ratios[k - 1]) / 2))
            return ratios[k - 1];
        if (!holds(ratios[k]))
            return ratios[k];
    }
    return 1.0;
}

}  // namespace kavrel::measures::testing
