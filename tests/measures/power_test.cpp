// Bronars' power: every draw on its budget line, an estimate that the closed form of a
// small case bears out, the same draws for the same seed on any number of threads, and
// the predictive success that follows from it.
#include "measures/power.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "measures/axioms.h"
#include "measures/draw_order.h"
#include "tests/measures/random_demand.h"

namespace kavrel::measures {
namespace {

// Four observations of two goods whose budget lines cross: random choices on them violate
// GARP now and then.
testing::DemandData crossingLines() {
    return testing::demandOf(4, 2, {1, 2, 2, 1, 1, 1, 3, 1}, {2, 1, 1, 2, 1.5, 1.5, 0.5, 2.5});
}

TEST(PowerTest, TheSameSeedGivesTheSameDrawsOnAnyNumberOfThreads) {
    const testing::DemandData data = crossingLines();
    const Power one = bronarsPower(data.view(), 300, 42, 1);
    for (std::size_t parts : {2u, 7u, 0u}) {
        const Power many = bronarsPower(data.view(), 300, 42, parts);
        EXPECT_EQ(many.bronars, one.bronars) << parts;
        EXPECT_EQ(many.standardError, one.standardError) << parts;
    }
    EXPECT_EQ(one.draws, 300);
    EXPECT_EQ(one.seed, 42u);
    EXPECT_GT(one.bronars, 0);
    EXPECT_LT(one.bronars, 1);
    EXPECT_NE(bronarsPower(data.view(), 300, 43).bronars, one.bronars);
}

// A short run's estimate is off the long run's by its standard error about two times in
// three, and hardly ever by three of them: ten seeds.
TEST(PowerTest, ShortRunsAreWithinTheirStandardErrorOfALongOne) {
    const testing::DemandData data = crossingLines();
    const Power longRun = bronarsPower(data.view(), 100000, 7);
    int within = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const Power shortRun = bronarsPower(data.view(), 1000, seed);
        const double off = std::fabs(shortRun.bronars - longRun.bronars);
        EXPECT_LE(off, 3 * shortRun.standardError) << seed;
        within += off <= shortRun.standardError ? 1 : 0;
        EXPECT_DOUBLE_EQ(shortRun.standardError,
                         std::sqrt(shortRun.bronars * (1 - shortRun.bronars) / 1000));
    }
    EXPECT_GE(within, 5);
}

TEST(PowerTest, PredictiveSuccessSetsThePassAgainstThePower) {
    const testing::DemandData data = crossingLines();
    const Power power = bronarsPower(data.view(), 500, 5);
    const bool passes = violationsAt(data.view(), 1.0).garp == 0;
    EXPECT_DOUBLE_EQ(power.predictiveSuccess, (passes ? 1.0 : 0.0) - (1 - power.bronars));
    // One good: every choice on a budget line is its one bundle, and GARP cannot fail.
    const testing::DemandData single = testing::demandOf(3, 1, {1, 2, 3}, {4, 1, 2});
    EXPECT_EQ(bronarsPower(single.view(), 200, 9).bronars, 0);
}

// Two observations of two goods, each spending 1: at prices (1, 1) and at (2, 0.5). With
// expenditure shares s and t of the first good drawn uniformly, bundle 1 is (s, 1 - s)
// and bundle 2 (t / 2, 2 (1 - t)). Bundle 2 costs 2 - 1.5 t < 1 at the first prices when
// t > 2/3, bundle 1 costs 0.5 + 1.5 s < 1 at the second when s < 1/3: each is then
// strictly preferred to the other, which is GARP's only violation here (ties have
// probability 0). So the power is (1/3) (1/3) = 1/9 exactly.
TEST(PowerTest, AgreesWithTheClosedFormOfTwoCrossingLines) {
    const testing::DemandData data = testing::demandOf(2, 2, {1, 1, 2, 0.5}, {0.5, 0.5, 0.25, 1});
    const Power power = bronarsPower(data.view(), 400000, 11);
    const double exact = 1.0 / 9.0;
    EXPECT_NEAR(power.standardError, std::sqrt(exact * (1 - exact) / 400000), 1e-5);
    EXPECT_LE(std::fabs(power.bronars - exact), 4 * power.standardError) << power.bronars;
}

// Each drawn bundle costs exactly its observation's budget at its prices (up to rounding),
// and these draws are the ones counted: the test's own GARP check over them finds as
// many violations as the power, whether a draw ends at its first pair related both ways
// or is checked in full, on data of one word a row and beyond, and with a good of price 0.
TEST(PowerTest, EveryDrawSpendsItsBudgetAndIsTheOneCounted) {
    std::mt19937 random(3);
    struct Case {
        int n, goods;
        testing::Range prices;
    };
    for (const Case c : {Case{6, 4, {0.5, 5}}, Case{70, 3, {0.995, 1.005}}, Case{12, 3, {0, 2}}}) {
        testing::DemandData data =
            testing::continuousDemand(random, c.n, c.goods, c.prices, {0.5, 5});
        if (c.prices.low == 0)  // observation 1 gives nothing for its second good
            data.prices[static_cast<std::size_t>(c.goods + 1)] = 0;
        data = testing::demandOf(c.n, c.goods, data.prices, data.quantities);
        const Demand d = data.view();
        const std::int64_t draws = 300;
        std::int64_t violating = 0;
        for (std::int64_t k = 0; k < draws; ++k) {
            const std::vector<double> x = drawnQuantities(d, 21, k);
            ASSERT_EQ(x.size(), static_cast<std::size_t>(d.n * d.goods));
            for (std::ptrdiff_t i = 0; i < d.n; ++i) {
                double spent = 0;
                for (std::ptrdiff_t g = 0; g < d.goods; ++g) {
                    EXPECT_GE(x[static_cast<std::size_t>(i * d.goods + g)], 0);
                    spent +=
                        d.prices[i * d.goods + g] * x[static_cast<std::size_t>(i * d.goods + g)];
                }
                if (i == 1 && c.prices.low == 0)  // its second good's share buys nothing
                    EXPECT_LT(spent, d.own(i)) << "draw " << k;
                else
                    EXPECT_NEAR(spent, d.own(i), 1e-12 * d.own(i))
                        << "draw " << k << ", observation " << i;
            }
            const testing::DemandData drawn = testing::demandOf(d.n, d.goods, data.prices, x);
            violating += testing::bruteViolations(drawn, 1.0).garp > 0 ? 1 : 0;
        }
        const Power power = bronarsPower(d, draws, 21);
        EXPECT_EQ(power.bronars, static_cast<double>(violating) / static_cast<double>(draws))
            << c.n;
        EXPECT_GT(violating, 0) << c.n;
        if (c.n == 70) {  // prices this close leave some draws without a violation
            EXPECT_LT(violating, draws);
        }
    }
}

// The order of a draw's observations takes each once, with its prices and budget, on data
// with prices of 0 (no distance to cross) and beyond one word of observations.
TEST(PowerTest, TheDrawOrderTakesEveryObservationOnceWithItsPricesAndBudget) {
    std::mt19937 random(8);
    for (int n : {1, 2, 9, 64, 65}) {
        testing::DemandData data = testing::continuousDemand(random, n, 3, {0.5, 2}, {0.5, 2});
        if (n == 9)
            data.prices[3] = data.prices[7] = 0;
        data = testing::demandOf(n, 3, data.prices, data.quantities);
        const Demand d = data.view();
        const DrawOrder order = drawOrder(d);
        std::vector<std::ptrdiff_t> sorted = order.observations;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::ptrdiff_t> every(static_cast<std::size_t>(n));
        std::iota(every.begin(), every.end(), std::ptrdiff_t{0});
        EXPECT_EQ(sorted, every) << n;
        for (std::size_t t = 0; t < order.observations.size(); ++t) {
            const std::ptrdiff_t m = order.observations[t];
            EXPECT_EQ(order.budgets[t], d.own(m));
            for (std::size_t g = 0; g < 3; ++g) {
                EXPECT_EQ(order.prices[t * 3 + g],
                          d.prices[m * 3 + static_cast<std::ptrdiff_t>(g)]);
                EXPECT_EQ(order.pricesByGood[g * static_cast<std::size_t>(n) + t],
                          order.prices[t * 3 + g]);
            }
        }
    }
}

}  // namespace
}  // namespace kavrel::measures
