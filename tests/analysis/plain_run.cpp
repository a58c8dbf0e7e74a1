#include "tests/analysis/plain_run.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kavrel::testing {
namespace {

Square directOf(const Square& e) {
    const std::size_t n = e.size();
    Square m(n, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            m[i][j] = e[i][i] >= e[i][j] ? 1.0 : 0.0;
    return m;
}

// Warshall's triple loop, the intermediate observation outermost.
void close(Square& m) {
    const std::size_t n = m.size();
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                if (m[i][k] > 0 && m[k][j] > 0)
                    m[i][j] = 1.0;
}

std::vector<ObservationPair> violationsOf(const Square& m, const Square& e) {
    std::vector<ObservationPair> found;
    const std::size_t n = e.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (m[i][j] == 1.0 && e[j][j] > e[j][i])
                found.push_back(
                    {static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(j + 1)});
    return found;
}

}  // namespace

Plain plainRun(const Square& e) {
    Plain p;
    const std::size_t n = e.size();
    Square w(n, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            w[i][j] = e[i][i] != 0 ? e[i][j] / e[i][i] : 0.0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (w[i][j] < 1 && w[j][i] < 1)
                p.warp.push_back(
                    {static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(j + 1)});
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            if (j < i && w[i][j] < w[i][i])
                ++p.below;
            if (j > i && w[i][i] > w[i][j])
                ++p.above;
        }

    Square m = directOf(e);
    close(m);
    p.garp = violationsOf(m, e);
    std::vector<ObservationPair> recorded(p.garp.begin(),
                                          p.garp.begin() + std::min(p.garp.size(), n));

    p.efficiencies.assign(n, 1.0);
    for (;;) {
        Square adjusted = e;
        for (std::size_t i = 0; i < n; ++i)
            adjusted[i][i] = p.efficiencies[i] * e[i][i];
        Square me = directOf(adjusted);
        close(me);
        if (violationsOf(me, adjusted).empty())
            break;
        std::vector<double> before = p.efficiencies;
        std::vector<bool> set(n);
        for (const ObservationPair& pair : recorded) {
            const std::size_t i = static_cast<std::size_t>(pair.i - 1);
            const std::size_t j = static_cast<std::size_t>(pair.j - 1);
            double ratio = e[j][j] == 0 ? 0 : e[j][i] / e[j][j];
            if (e[j][j] == 0 || !set[j] || ratio < p.efficiencies[j])
                p.efficiencies[j] = ratio;
            set[j] = true;
        }
        ++p.iterations;
        if (std::memcmp(before.data(), p.efficiencies.data(), n * sizeof(double)) == 0)
            break;
    }
    double sum = 0;
    for (double x : p.efficiencies)
        sum += x > 0 ? std::pow(std::log(x), 2.0) : 0.0;
    p.rho = sum / static_cast<double>(n);

    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double x = e[i][i] > 0 ? std::log(e[i][i]) : 0.0;
        s1 += x;
        s2 += std::pow(x, 2.0);
    }
    const double count = static_cast<double>(n);
    p.variance = n < 2 ? NAN : (s2 - s1 * s1 / count) / (count - 1);
    return p;
}

RandomData randomData(std::mt19937& random, int smallest, int largest) {
    std::uniform_int_distribution<int> size(smallest, largest), goods(1, 3), pick(0, 9);
    const double values[] = {0, 1, 2, 3, 5, 0.5, 2.5, -1, 4, 1};
    RandomData d;
    d.n = size(random);
    d.goods = goods(random);
    const auto cells = static_cast<std::size_t>(d.n * d.goods);
    d.prices.resize(cells);
    d.quantities.resize(cells);
    for (std::size_t c = 0; c < cells; ++c) {
        d.prices[c] = values[pick(random)];
        d.quantities[c] = values[pick(random)];
    }
    if (d.n > 2 && pick(random) < 3)  // an identical observation
        for (int g = 0; g < d.goods; ++g) {
            d.prices[static_cast<std::size_t>((d.n - 1) * d.goods + g)] = d.prices[static_cast<std::size_t>(g)];
            d.quantities[static_cast<std::size_t>((d.n - 1) * d.goods + g)] = d.quantities[static_cast<std::size_t>(g)];
        }
    d.costs.assign(static_cast<std::size_t>(d.n), std::vector<double>(static_cast<std::size_t>(d.n)));
    for (int i = 0; i < d.n; ++i)
        for (int j = 0; j < d.n; ++j)
            for (int g = 0; g < d.goods; ++g)
                d.costs[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] +=
                    d.prices[static_cast<std::size_t>(i * d.goods + g)] *
                    d.quantities[static_cast<std::size_t>(j * d.goods + g)];
    return d;
}

Square randomCosts(std::mt19937& random, int smallest, int largest) {
    return randomData(random, smallest, largest).costs;
}

}  // namespace kavrel::testing
