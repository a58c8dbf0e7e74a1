// The money pump index against every simple cycle of small random data (with ties and
// identical bundles, where weak relations form cycles of their own; in general position,
// where they do not; expenditure matrices with spending of 0 and below 0, for when the
// index is defined; planted cycles of ties), on data whose least share needs the longest
// cycle, and under budgets of work and time.
#include "measures/money_pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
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

// The strongly connected components of the relation, by Warshall's loop: each
// observation's mates, and whether they hold a strict relation or one spending less than
// nothing.
struct Components {
    testing::Relation mates;
    std::vector<bool> violating, negative;
};

Components componentsOf(const Demand& d) {
    const auto n = static_cast<std::size_t>(d.n);
    testing::Relation reach(n, std::vector<bool>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            reach[i][j] = related(d, static_cast<std::ptrdiff_t>(i), static_cast<std::ptrdiff_t>(j));
    testing::closeLiterally(reach);
    Components c{testing::Relation(n, std::vector<bool>(n)), std::vector<bool>(n), std::vector<bool>(n)};
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            c.mates[i][j] = i == j || (reach[i][j] && reach[j][i]);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = 0; b < n && c.mates[i][a]; ++b) {
                const auto ia = static_cast<std::ptrdiff_t>(a), ib = static_cast<std::ptrdiff_t>(b);
                c.violating[i] = c.violating[i] || (c.mates[i][b] && related(d, ia, ib) && d.own(ia) > d.at(ia, ib));
                c.negative[i] = c.negative[i] || d.own(ia) < 0;
            }
    return c;
}

struct Extremes {
    double min = 0, max = 0;
    bool any = false;
    bool defined = true;  // the rule of money_pump.h, cycle by cycle
};

// Every simple cycle, from its first observation through later ones: the shares of the
// violating ones, and whether one of them, or any cycle of a violating component where an
// observation spends less than nothing, spends a total of 0 or less.
Extremes bruteExtremes(const Demand& d) {
    const Components components = componentsOf(d);
    Extremes e;
    std::vector<std::ptrdiff_t> path;
    auto look = [&] {
        double spent = 0;
        for (std::ptrdiff_t i : path)
            spent += d.own(i);
        const auto at = static_cast<std::size_t>(path.front());
        const bool violating = isViolatingCycle(d, path);
        if (!(spent > 0) && (violating || (components.violating[at] && components.negative[at])))
            e.defined = false;
        if (!violating || !(spent > 0))
            return;
        const double share = cycleMoneyPump(d, path);
        e.min = e.any ? std::min(e.min, share) : share;
        e.max = e.any ? std::max(e.max, share) : share;
        e.any = true;
    };
    std::function<void(std::ptrdiff_t)> extend = [&](std::ptrdiff_t at) {
        if (path.size() >= 2 && related(d, at, path.front()))
            look();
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
    const MoneyPump pump = moneyPump(d, {});
    const Extremes brute = bruteExtremes(d);
    EXPECT_TRUE(pump.exact);
    EXPECT_EQ(pump.stopped, Stopped::No);
    ASSERT_EQ(pump.defined, brute.defined);
    if (!pump.defined)
        return;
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

// Each observation buys one unit of a good of its own, so that its prices are its row of
// the expenditure matrix: E[i][j] = e[i][j] exactly.
testing::DemandData expenditures(const std::vector<std::vector<double>>& e) {
    const auto n = static_cast<std::ptrdiff_t>(e.size());
    std::vector<double> prices, quantities(static_cast<std::size_t>(n * n), 0);
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        prices.insert(prices.end(), e[static_cast<std::size_t>(i)].begin(), e[static_cast<std::size_t>(i)].end());
        quantities[static_cast<std::size_t>(i * n + i)] = 1;
    }
    return testing::demandOf(n, n, std::move(prices), std::move(quantities));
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
        const MoneyPump pump = moneyPump(data.view(), {});
        EXPECT_TRUE(pump.defined);
        EXPECT_TRUE(pump.exact);
        EXPECT_DOUBLE_EQ(pump.min, c.min);
        EXPECT_DOUBLE_EQ(pump.max, c.max);
    }
    EXPECT_EQ(moneyPump(oneStrictRelation(12, 3, 7).view(), {}).minCycle.size(), 12u);
}

// Where observations spend nothing or less on their own bundles, each case against every
// simple cycle too. Prices and quantities of two goods, or an expenditure matrix.
TEST(MoneyPumpTest, DefinedExactlyWhenEveryViolatingCycleSpends) {
    const struct {
        const char* name;
        testing::DemandData data;
        bool defined;
        double min, max;
    } cases[] = {
        // 1 -> 2 a tie at 0 (0 >= 0), 2 -> 1 strict (2 > 1): 1 pumped of 0 + 2 spent.
        {"SpendsNothingOnItsOwnBundle", testing::demandOf(2, 2, {0, 1, 1, 1}, {1, 0, 2, 0}), true, 0.5, 0.5},
        // Observation 0 meets prices of 0, every bundle free to it; 1 buys twice its
        // bundle, which it could have had for half: 2 pumped of 0 + 4.
        {"MeetsPricesOfNothing", testing::demandOf(2, 2, {0, 0, 1, 1}, {1, 1, 2, 2}), true, 0.5, 0.5},
        // Neither spends anything, and 0 strictly prefers 1's bundle (0 > -1).
        {"ViolatesWhereNothingIsSpent", expenditures({{0, -1}, {0, 0}}), false, 0, 0},
        // 0 spends less than nothing, yet the one cycle spends -1 + 3: 1 pumped of 2.
        {"SpendsLessThanNothingOnAPositiveCycle", expenditures({{-1, -2}, {3, 3}}), true, 0.5, 0.5},
        {"ViolatingCycleSpendsLessThanNothing", expenditures({{-3, -4}, {1, 1}}), false, 0, 0},
        // The one violating cycle, 0 and 2, spends 4, but the ties of 0 and 1 spend -2:
        // left undefined rather than searched for a violating cycle of such a total.
        {"TiesSpendLessThanNothing", expenditures({{-1, -1, -1}, {-1, -1, 10}, {4, 10, 5}}), false, 0, 0},
        // Observations that spend nothing, tied among themselves, beside a violation.
        {"TiesWhereNothingIsSpent", expenditures({{0, 0, 0}, {0, 0, 5}, {1, 9, 2}}), true, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MoneyPump pump = moneyPump(c.data.view(), {});
        EXPECT_EQ(pump.defined, c.defined);
        if (c.defined) {
            EXPECT_DOUBLE_EQ(pump.min, c.min);
            EXPECT_DOUBLE_EQ(pump.max, c.max);
        }
        expectAgreesWithEveryCycle(c.data);
    }
}

TEST(MoneyPumpTest, AgreesWithEverySimpleCycleOfExpenditureMatrices) {
    const struct {
        const char* name;
        std::vector<double> own, other;  // the values drawn on and off the diagonal
    } kinds[] = {
        {"NothingSpentOrMore", {0, 0, 1, 2}, {-1, 0, 1, 2}},
        {"LessThanNothingToo", {-1, 0, 1, 2, 3}, {-1, 0, 1, 2, 3}},
    };
    std::mt19937 random(7);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto draw = [&](const std::vector<double>& values) {
            return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
        };
        std::uniform_int_distribution<int> size(2, 6);
        int undefined = 0, defined = 0;
        for (int round = 0; round < 400 && !::testing::Test::HasFailure(); ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            std::vector<std::vector<double>> e(static_cast<std::size_t>(size(random)));
            for (std::size_t i = 0; i < e.size(); ++i)
                for (std::size_t j = 0; j < e.size(); ++j)
                    e[i].push_back(draw(i == j ? kind.own : kind.other));
            const testing::DemandData data = expenditures(e);
            expectAgreesWithEveryCycle(data);
            const Extremes brute = bruteExtremes(data.view());
            undefined += brute.defined ? 0 : 1;
            defined += brute.defined && brute.any ? 1 : 0;
        }
        EXPECT_GT(undefined, 20);  // both often enough to test something
        EXPECT_GT(defined, 20);
    }
}

// n observations, each buying one unit of a good of its own (E[i][j] is i's price of j's
// good), spending 2 to 9 on its own: another's bundle costs the same (a tie) with
// probability `ties`, more otherwise. Planted: a path of ties through all of them in a
// random order, closed by a strict step of gain 1/2 from its last to its first, so that
// one violating cycle visits every observation; then `strictSteps` strict steps
// elsewhere, of gains 1/4 to 2 (some cheaper than the planted one). With a spender
// of 100 whom no tie reaches (`outsider`), only a step of gain 5 leads to it: its cycles
// pump much, yet the search's bound must count its spending.
struct Planted {
    testing::DemandData data;
    std::vector<std::ptrdiff_t> cycle;
};

Planted plantedTies(std::mt19937& random, int n, double ties, int strictSteps, bool outsider = false) {
    std::uniform_int_distribution<int> spend(2, 9), member(0, n - 1), gain(0, 3);
    std::bernoulli_distribution tie(ties);
    const auto size = static_cast<std::size_t>(n);
    std::vector<std::vector<double>> e(size, std::vector<double>(size));
    std::vector<double> spent(size);
    for (std::size_t i = 0; i < size; ++i) {
        spent[i] = spend(random);
        for (std::size_t j = 0; j < size; ++j)
            e[i][j] = i == j || tie(random) ? spent[i] : spent[i] + 1;
    }
    auto own = [&](std::size_t i) { return spent[i]; };
    std::vector<std::ptrdiff_t> order(size);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    std::set<std::pair<std::ptrdiff_t, std::ptrdiff_t>> planted;
    for (std::size_t m = 0; m < size; ++m) {
        const auto i = static_cast<std::size_t>(order[m]), j = static_cast<std::size_t>(order[(m + 1) % size]);
        e[i][j] = m + 1 < size ? own(i) : own(i) - 0.5;
        planted.insert({order[m], order[(m + 1) % size]});
    }
    for (int s = 0; s < strictSteps; ++s) {
        const int i = member(random), j = member(random);
        if (i != j && !planted.count({i, j}))
            e[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                own(static_cast<std::size_t>(i)) - 0.25 * (1 << gain(random));
    }
    if (outsider) {
        for (std::size_t i = 0; i < size; ++i)
            e[i].push_back(own(i) + 1);  // it costs the others more
        e.emplace_back(size + 1, 100);  // every bundle ties at its prices
        e[0][size] = own(0) - 5;
    }
    std::rotate(order.begin(), std::min_element(order.begin(), order.end()), order.end());
    return {expenditures(e), order};
}

TEST(MoneyPumpTest, PlantedTiesAgreeWithEverySimpleCycle) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> size(3, 9);
    const double density[] = {0.3, 0.6, 0.9};
    for (int round = 0; round < 300 && !::testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int n = size(random);
        const Planted planted =
            plantedTies(random, n, density[round % 3], std::uniform_int_distribution<int>(0, n)(random), round % 5 == 0);
        expectAgreesWithEveryCycle(planted.data);
        EXPECT_TRUE(isViolatingCycle(planted.data.view(), planted.cycle));
    }
}

// Long cycles of ties abound; the least share is that of a longest violating cycle, or
// nearly, far below the largest.
TEST(MoneyPumpTest, FindsALongCycleOfTies) {
    std::mt19937 random(5);
    for (int n : {40, 50, 60}) {
        for (bool outsider : {false, true}) {
            SCOPED_TRACE("n " + std::to_string(n) + (outsider ? ", outsider" : ""));
            const Planted planted = plantedTies(random, n, 0.5, n, outsider);
            const Demand d = planted.data.view();
            const MoneyPump pump = moneyPump(d, {2'000'000, 0});
            ASSERT_TRUE(pump.defined);
            EXPECT_TRUE(isViolatingCycle(d, pump.minCycle));
            EXPECT_EQ(cycleMoneyPump(d, pump.minCycle), pump.min);
            EXPECT_LE(pump.min, cycleMoneyPump(d, planted.cycle));
            EXPECT_LT(pump.min, pump.max);
            EXPECT_TRUE(isViolatingCycle(d, pump.maxCycle));
        }
    }
}

// The outsider's cycles keep the search from proving its least within any reasonable
// work: the limit stops it, the same way each time; the clock only when there is none.
TEST(MoneyPumpTest, ABudgetStopsTheSearchWithAViolatingCycle) {
    std::mt19937 random(3);
    const Planted planted = plantedTies(random, 60, 0.5, 60, true);
    const Demand d = planted.data.view();
    const MoneyPump byWork = moneyPump(d, {100'000, 0});
    EXPECT_EQ(byWork.stopped, Stopped::Work);
    EXPECT_FALSE(byWork.exact);
    EXPECT_TRUE(isViolatingCycle(d, byWork.minCycle));
    EXPECT_EQ(cycleMoneyPump(d, byWork.minCycle), byWork.min);
    EXPECT_LE(byWork.min, cycleMoneyPump(d, planted.cycle));
    const MoneyPump again = moneyPump(d, {100'000, 600});
    EXPECT_EQ(again.stopped, Stopped::Work);
    EXPECT_EQ(again.min, byWork.min);
    EXPECT_EQ(again.minCycle, byWork.minCycle);
    EXPECT_EQ(again.max, byWork.max);

    const MoneyPump byTime = moneyPump(d, {0, 0.05});
    EXPECT_EQ(byTime.stopped, Stopped::Time);
    EXPECT_FALSE(byTime.exact);
    EXPECT_TRUE(isViolatingCycle(d, byTime.minCycle));
    EXPECT_EQ(cycleMoneyPump(d, byTime.minCycle), byTime.min);
    EXPECT_EQ(byTime.max, byWork.max);
}

}  // namespace
}  // namespace kavrel::measures
