// The tests' values against a straightforward implementation that follows the described
// loops on doubles, over many small random data sets with ties, zero and negative
// expenditures and identical observations: the WARP pairs and diagonal counts, the GARP
// violations, and the GARPe efficiencies, iterations, rho, test values and variance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "analysis/garp.h"
#include "analysis/tsur.h"
#include "analysis/warp.h"

namespace kavrel::analysis {
namespace {

using Square = std::vector<std::vector<double>>;

// --- the straightforward implementation, on plain nested vectors, 0-based ---

struct Plain {
    std::vector<ObservationPair> warp;
    std::int64_t above = 0, below = 0;
    std::vector<ObservationPair> garp;
    std::vector<double> efficiencies;
    std::int64_t iterations = 0;
    double rho = 0;
    double variance = 0;
};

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

// --- random data: E = P Q' from small prices and quantities ---

Square randomCosts(std::mt19937& random, int smallest = 1, int largest = 7) {
    std::uniform_int_distribution<int> size(smallest, largest), goods(1, 3), pick(0, 9);
    const double values[] = {0, 1, 2, 3, 5, 0.5, 2.5, -1, 4, 1};
    const int n = size(random), k = goods(random);
    std::vector<std::vector<double>> p(n, std::vector<double>(k)), q = p;
    for (int i = 0; i < n; ++i)
        for (int g = 0; g < k; ++g) {
            p[i][g] = values[pick(random)];
            q[i][g] = values[pick(random)];
        }
    if (n > 2 && pick(random) < 3) {  // an identical observation
        p[n - 1] = p[0];
        q[n - 1] = q[0];
    }
    Square e(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int g = 0; g < k; ++g)
                e[i][j] += p[i][g] * q[j][g];
    return e;
}

core::Matrix blockOf(const Square& e) {
    core::Matrix m;
    const std::size_t n = e.size();
    EXPECT_TRUE(m.obtain(n * n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            m[i * n + j] = e[i][j];
    return m;
}

bool same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// Compares the engine with the described loops on one data set; false after a fault.
bool agrees(const Square& e);

TEST(ValuesProperty, TheEngineEqualsTheDescribedLoops) {
    std::mt19937 random(20261223);
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (!agrees(randomCosts(random)))
            return;  // one data set tells the fault; the rest would repeat it
    }
}

// Data large enough that the rows are shared out among several threads.
TEST(ValuesProperty, SharedOutAmongThreadsTheValuesStayTheSame) {
    std::mt19937 random(7);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (!agrees(randomCosts(random, 300, 520)))
            return;
    }
}

bool agrees(const Square& e) {
    {
        const auto n = static_cast<std::ptrdiff_t>(e.size());
        SCOPED_TRACE("n = " + std::to_string(n));
        const Plain plain = plainRun(e);
        core::Matrix cost = blockOf(e), eff;
        core::BitRelation relation;
        if (!relation.obtain(e.size()) || !eff.obtain(e.size())) {
            ADD_FAILURE() << "no memory for the blocks";
            return false;
        }

        EXPECT_EQ(warpPairs(cost, n, n), plain.warp);
        DiagonalCounts counts = diagonalCounts(cost, n, n, static_cast<double>(n));
        EXPECT_EQ(counts.above, plain.above);
        EXPECT_EQ(counts.below, plain.below);
        EXPECT_EQ(counts.total, n * (n - 1) / 2);

        std::vector<ObservationPair> garp = garpViolations(cost, n, n, n, relation);
        EXPECT_EQ(garp, plain.garp);
        garp.resize(std::min<std::size_t>(garp.size(), e.size()));
        // The iteration closing its first pass itself, and taking the GARP closure for it.
        TsurValues values;
        for (const core::BitRelation* first : {static_cast<const core::BitRelation*>(nullptr),
                                               static_cast<const core::BitRelation*>(&relation)}) {
            SCOPED_TRACE(first ? "with the GARP closure" : "closing every pass");
            TsurInputs in{cost, n, n, n, static_cast<double>(n), garp, first};
            TsurWork work{eff};
            values = tsurTest(in, work);
            EXPECT_EQ(values.iterations, plain.iterations);
            for (std::ptrdiff_t i = 0; i < n; ++i)
                EXPECT_TRUE(same(eff[static_cast<std::size_t>(i)],
                                 plain.efficiencies[static_cast<std::size_t>(i)]))
                    << "e" << i + 1;
        }
        EXPECT_TRUE(same(values.rho, plain.rho)) << values.rho << " " << plain.rho;
        EXPECT_TRUE(same(values.sigma1, n * plain.rho / values.chiSquare1));
        EXPECT_TRUE(same(values.sigma5, n * plain.rho / values.chiSquare5));
        LogVariance variance = logVariance(cost, n, n, static_cast<double>(n));
        EXPECT_EQ(variance.defined, n >= 2);
        EXPECT_TRUE(same(variance.value, plain.variance))
            << variance.value << " " << plain.variance;
    }
    return !::testing::Test::HasFailure();
}

}  // namespace
}  // namespace kavrel::analysis
