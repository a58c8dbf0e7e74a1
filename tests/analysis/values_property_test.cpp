// The tests' values against a straightforward implementation that follows the described
// loops on doubles, over many small random data sets with ties, zero and negative
// expenditures and identical observations: the WARP pairs and diagonal counts, the GARP
// violations, and the GARPe efficiencies, iterations, rho, test values and variance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "analysis/garp.h"
#include "analysis/tsur.h"
#include "analysis/warp.h"
#include "tests/analysis/plain_run.h"

namespace kavrel::analysis {
namespace {

using testing::Plain;
using testing::plainRun;
using testing::randomCosts;
using testing::Square;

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

// `rounds` random data sets of `smallest` to `largest` observations; the first that
// disagrees tells the fault, and the rest would repeat it.
void agreesOnRandomData(unsigned seed, int rounds, int smallest, int largest) {
    std::mt19937 random(seed);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (!agrees(randomCosts(random, smallest, largest)))
            return;
    }
}

TEST(ValuesProperty, TheEngineEqualsTheDescribedLoops) {
    agreesOnRandomData(20261223, 3000, 1, 7);
}

// Data about one machine word of observations, on both sides of it.
TEST(ValuesProperty, AroundOneWordOfObservationsTheValuesStayTheSame) {
    agreesOnRandomData(64, 20, 60, 68);
}

// Data large enough that the rows are shared out among several threads.
TEST(ValuesProperty, SharedOutAmongThreadsTheValuesStayTheSame) {
    agreesOnRandomData(7, 3, 300, 520);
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

        GarpViolations found = garpViolations(cost, n, n, n, relation);
        EXPECT_TRUE(found.closureOwed);
        std::vector<ObservationPair> garp = std::move(found.pairs);
        EXPECT_EQ(garp, plain.garp);
        const bool violated = !garp.empty();
        garp.resize(std::min<std::size_t>(garp.size(), e.size()));
        // The iteration asking its first pass itself, and taking the GARP test's answer.
        TsurValues values;
        for (std::optional<bool> first : {std::optional<bool>(), std::optional<bool>(violated)}) {
            SCOPED_TRACE(first ? "with the GARP test's answer" : "asking every pass");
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
