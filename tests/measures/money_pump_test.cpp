// The money pump index against every simple cycle of small random data (with ties and
// identical bundles, where weak relations form cycles of their own, and in general
// position, where they do not), and on data whose least share needs the longest cycle.
#include "measures/money_pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>

#include "tests/measures/random_demand.h"

namespace kavrel::measures {
namespace {

bool related(const Demand& d, std::ptrdiff_t i, std::ptrdiff_t j) {
    return i != j && d.own(i) >= d.at(i, j);
}

bool isViolatingCycle(const Demand& d, const std::vector<std::ptrdiff_t>& cycle) {
    bool strict = false;
    for (std::size_t m = 0; m < cycle.size(); ++m) {
        const std::ptrdiff_t i = cycle[m], next = cycle[(m + 1) % cycle.size()];
        if (!related(d, i, next))
            return false;
        strict = strict || d.own(i) > d.at(i, next);
    }
    return cycle.size() >= 2 && std::set(cycle.begin(), cycle.end()).size() == cycle.size() &&
           strict;
}

struct Extremes {
    double min = 0, max = 0;
    bool any = false;
};

// Every simple cycle, from its first observation through later ones.
Extremes bruteExtremes(const Demand& d) {
    Extremes e;
    std::vector<std::ptrdiff_t> path;
    std::function<void(std::ptrdiff_t)> extend = [&](std::ptrdiff_t at) {
        if (path.size() >= 2 && related(d, at, path.front()) && isViolatingCycle(d, path)) {
            const double share = cycleMoneyPump(d, path);
            e.min = e.any ? std::min(e.min, share) : share;
            e.max = e.any ? std::max(e.max, share) : share;
            e.any = true;
        }
        for (std::ptrdiff_t next = path.front() + 1; next < d.n; ++next)
            if (related(d, at, next) && std::find(path.begin(), path.end(), next) == path.end()) {
                path.push_back(next);
                extend(next);
                path.pop_back();
            }
    };
    for (std::ptrdiff_t first = 0; first < d.n; ++first) {
        path.assign(1, first);
        extend(first);
    }
    return e;
}

// Two different cycles may pump the same share exactly, summed in another order.
void expectSameShare(double found, double brute) {
    EXPECT_NEAR(found, brute, 1e-12 * std::max(1.0, std::abs(brute)));
}

void expectAgreesWithEveryCycle(const testing::DemandData& data) {
    const Demand d = data.view();
    const MoneyPump pump = moneyPump(d, 0);
    const Extremes brute = bruteExtremes(d);
    if (!pump.defined) {  // possible only with an observation that spends nothing
        bool spendsNothing = false;
        for (std::ptrdiff_t i = 0; i < d.n; ++i)
            spendsNothing = spendsNothing || !(d.own(i) > 0);
        EXPECT_TRUE(spendsNothing);
        return;
    }
    EXPECT_TRUE(pump.exact);
    if (!brute.any) {
        EXPECT_EQ(pump.min, 0);
        EXPECT_EQ(pump.max, 0);
        EXPECT_TRUE(pump.minCycle.empty() && pump.maxCycle.empty());
        return;
    }
    expectSameShare(pump.min, brute.min);
    expectSameShare(pump.max, brute.max);
    EXPECT_TRUE(isViolatingCycle(d, pump.minCycle));
    EXPECT_TRUE(isViolatingCycle(d, pump.maxCycle));
    EXPECT_EQ(cycleMoneyPump(d, pump.minCycle), pump.min);
    EXPECT_EQ(cycleMoneyPump(d, pump.maxCycle), pump.max);
}

TEST(MoneyPumpTest, AgreesWithEverySimpleCycleOnDataWithTies) {
    std::mt19937 random(2024);
    int violating = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const testing::DemandData data = testing::randomDemand(random, 7);
        expectAgreesWithEveryCycle(data);
        violating += bruteExtremes(data.view()).any ? 1 : 0;
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(violating, 60);  // often enough to test something
}

TEST(MoneyPumpTest, AgreesWithEverySimpleCycleInGeneralPosition) {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> size(2, 8), goods(2, 3);
    int violating = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int n = size(random), k = goods(random);
        const testing::DemandData data = testing::continuousDemand(random, n, k, {1, 10}, {0, 10});
        expectAgreesWithEveryCycle(data);
        violating += bruteExtremes(data.view()).any ? 1 : 0;
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(violating, 60);
}

// n observations, each buying one unit of a good of its own at a price of 1: every
// observation is weakly directly preferred to every other (each bundle costs 1 at any
// prices), except that `from` buys `to`'s good at 0.5, strictly. The only violating
// cycles run through that one strict relation and pump 0.5 of their n or fewer
// observations' spending: the largest share is a cycle of two, the least one of all n.
testing::DemandData oneStrictRelation(int n, int from, int to) {
    std::vector<double> prices(static_cast<std::size_t>(n * n), 1), quantities(prices.size(), 0);
    for (int i = 0; i < n; ++i)
        quantities[static_cast<std::size_t>(i * n + i)] = 1;
    prices[static_cast<std::size_t>(from * n + to)] = 0.5;
    return testing::demandOf(n, n, std::move(prices), std::move(quantities));
}

TEST(MoneyPumpTest, KnownShares) {
    const struct {
        const char* name;
        std::function<testing::DemandData()> data;
        double min, max;
    } cases[] = {
        // Two goods: (1, 2) bought at prices (1, 2), (2, 1) at (2, 1); each bundle costs
        // 4 at the other's prices, 5 at its own: 2 pumped of 10 spent.
        {"TwoGoodsSwapped", [] { return testing::demandOf(2, 2, {1, 2, 2, 1}, {1, 2, 2, 1}); },
         0.2, 0.2},
        // The bundles swapped: each costs more at the other's prices; nothing is revealed.
        {"Consistent", [] { return testing::demandOf(2, 2, {1, 2, 2, 1}, {2, 1, 1, 2}); }, 0, 0},
        {"LongestCycleOfTwelve", [] { return oneStrictRelation(12, 3, 7); }, 0.5 / 12, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::DemandData data = c.data();
        const MoneyPump pump = moneyPump(data.view(), 0);
        EXPECT_TRUE(pump.defined);
        EXPECT_TRUE(pump.exact);
        EXPECT_DOUBLE_EQ(pump.min, c.min);
        EXPECT_DOUBLE_EQ(pump.max, c.max);
    }
    EXPECT_EQ(moneyPump(oneStrictRelation(12, 3, 7).view(), 0).minCycle.size(), 12u);
}

TEST(MoneyPumpTest, OutOfTimeGivesAViolatingCycleMarkedNotExact) {
    // A longest cycle of 60 through one relation, searched for in lexical order from
    // observation 0: far more paths than a hundredth of a second allows.
    const testing::DemandData data = oneStrictRelation(60, 1, 59);
    const MoneyPump pump = moneyPump(data.view(), 0.01);
    EXPECT_FALSE(pump.exact);
    EXPECT_TRUE(isViolatingCycle(data.view(), pump.minCycle));
    EXPECT_GE(pump.min, 0.5 / 60);
    EXPECT_EQ(pump.min, cycleMoneyPump(data.view(), pump.minCycle));
    EXPECT_DOUBLE_EQ(pump.max, 0.25);
}

TEST(MoneyPumpTest, UndefinedWhereAViolationRunsThroughNoSpending) {
    // Observation 0 meets prices of 0 and spends nothing, every bundle free to it;
    // observation 1 buys twice its bundle, which it could have had for less.
    const testing::DemandData data = testing::demandOf(2, 2, {0, 0, 1, 1}, {1, 1, 2, 2});
    const MoneyPump pump = moneyPump(data.view(), 0);
    EXPECT_FALSE(pump.defined);
}

}  // namespace
}  // namespace kavrel::measures
