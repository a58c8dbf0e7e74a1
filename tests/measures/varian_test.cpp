// Varian's index against an exhaustive search over each observation's critical ratios on
// small random data: every efficiency at a ratio of its row (reached, or approached from
// below) or at 1, the largest sum with which the data satisfy GARP.
#include "measures/varian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <thread>
#include <utility>

#include "tests/measures/random_demand.h"

namespace kavrel::measures {
namespace {

// GARP with efficiency e_i of each observation, e_i reached (`at`) or approached from
// below: a weak relation at exactly the ratio counts only when it is reached.
bool satisfies(const testing::DemandData& data, const std::vector<double>& e,
               const std::vector<bool>& at) {
    const auto n = static_cast<std::size_t>(data.n);
    auto cost = [&](std::size_t i, std::size_t j) { return data.cost[i * n + j]; };
    testing::Relation r(n, std::vector<bool>(n)), p = r;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const double own = cost(i, i);
            const double ratio = cost(i, j) / own;
            r[i][j] = e[i] > ratio || (at[i] && e[i] == ratio) || i == j;
            p[i][j] = e[i] > ratio;
        }
    return testing::garpHoldsLiterally(std::move(r), p);
}

// The least sum(1 - e_i) / n over every choice of ratio (reached or approached) or 1.
double bruteIndex(const testing::DemandData& data) {
    const auto n = static_cast<std::size_t>(data.n);
    std::vector<std::vector<double>> choices(n);
    for (std::size_t i = 0; i < n; ++i) {
        choices[i] = {1.0};
        for (std::size_t j = 0; j < n; ++j) {
            const double ratio = data.cost[i * n + j] / data.cost[i * n + i];
            if (j != i && ratio >= 0 && ratio < 1)
                choices[i].push_back(ratio);
        }
    }
    std::vector<double> e(n);
    std::vector<bool> at(n);
    double best = 1e9;
    std::function<void(std::size_t, double)> choose = [&](std::size_t i, double waste) {
        if (waste >= best)
            return;
        if (i == n) {
            if (satisfies(data, e, at))
                best = waste;
            return;
        }
        for (double c : choices[i])
            for (bool reached : {true, false}) {
                if (c == 0 && !reached)
                    continue;  // no efficiency lies below 0
                e[i] = c;
                at[i] = reached;
                choose(i + 1, waste + (1 - c));
            }
    };
    choose(0, 0.0);
    return best / static_cast<double>(n);
}

TEST(VarianTest, EqualsTheExhaustiveSearchOverTheCriticalRatios) {
    std::mt19937 random(5);
    int below = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const testing::DemandData data = testing::randomDemand(random, 6);
        bool positive = true;
        for (std::ptrdiff_t i = 0; i < data.n; ++i)
            positive = positive && data.view().own(i) > 0;
        if (!positive)
            continue;  // the ratios need a positive own expenditure
        const VarianIndex v = varianIndex(data.view(), Budget{});
        EXPECT_TRUE(v.exact);
        EXPECT_NEAR(v.index, bruteIndex(data), 1e-12);
        double waste = 0;
        for (double e : v.efficiencies)
            waste += 1 - e;
        EXPECT_DOUBLE_EQ(v.index, waste / static_cast<double>(data.n));
        below += v.index > 0 ? 1 : 0;
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(below, 30);  // the data violate GARP often enough to test something
}

// Each bundle is free at the other's prices (a price of 0): each is revealed preferred to
// the other at any efficiency, strictly at any above 0. Both must rank at one level, and
// neither may then strictly prefer: both efficiencies fall to 0.
TEST(VarianTest, ObservationsThatMustShareALevelBoundEachOther) {
    const testing::DemandData data = testing::demandOf(2, 2, {1, 0, 0, 1}, {10, 0, 0, 10});
    const VarianIndex v = varianIndex(data.view(), Budget{});
    EXPECT_TRUE(v.exact);
    EXPECT_EQ(v.efficiencies, (std::vector<double>{0, 0}));
    EXPECT_EQ(v.index, 1);
    EXPECT_EQ(bruteIndex(data), 1);
}

// Within a small work limit the solver may stop on efficiencies that undo every
// violating cycle without a proof that they are the best: they are given as found, never
// as exact. On these data the efficiencies found so are not the best.
TEST(VarianTest, EfficienciesFoundWithoutAProofAreNotCalledExact) {
    struct Case {
        unsigned seed;
        int n, goods;
        std::int64_t work;
    } cases[] = {{47, 64, 7, 20}, {17, 64, 7, 60}, {55, 96, 3, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        std::mt19937 random(c.seed);
        const testing::DemandData data =
            testing::continuousDemand(random, c.n, c.goods, {0.5, 5}, {0.5, 5});
        const VarianIndex least = varianIndex(data.view(), Budget{});
        ASSERT_TRUE(least.exact);
        const VarianIndex found = varianIndex(data.view(), Budget{c.work, 0});
        EXPECT_GT(found.index, least.index);
        EXPECT_FALSE(found.exact);
        EXPECT_EQ(found.stopped, Stopped::Work);
        EXPECT_LE(found.work, c.work);
    }
}

// The same with a second violating component beside the first: a pair of such large
// spenders that they prefer every other observation (and none of those prefers them),
// whose least waste its first efficiencies already reach. Its proof is no proof of the
// other's.
TEST(VarianTest, AComponentProvenBesideOneStoppedLeavesTheIndexUnproven) {
    std::mt19937 random(47);
    const int n = 64, goods = 7;
    const testing::DemandData first =
        testing::continuousDemand(random, n, goods, {0.5, 5}, {0.5, 5});
    // Bundle b costs a half of a's spending at a's prices, a 0.8 of b's at b's.
    std::vector<double> prices = first.prices, quantities = first.quantities;
    const double large = 1e3;
    const std::vector<double> pa{1, 2}, xa{0, 2 * large}, pb{1, 0.8}, xb{2 * large, 0};
    for (const auto* row : {&pa, &pb})
        for (int g = 0; g < goods; ++g)
            prices.push_back(g < 2 ? (*row)[static_cast<std::size_t>(g)] : 1.0);
    for (const auto* row : {&xa, &xb})
        for (int g = 0; g < goods; ++g)
            quantities.push_back(g < 2 ? (*row)[static_cast<std::size_t>(g)] : 0.0);
    const testing::DemandData data = testing::demandOf(n + 2, goods, prices, quantities);
    const VarianIndex least = varianIndex(data.view(), Budget{});
    ASSERT_TRUE(least.exact);
    EXPECT_EQ(least.efficiencies[n], 1);
    EXPECT_DOUBLE_EQ(least.efficiencies[n + 1], 0.8);
    for (std::int64_t work : {1, 5, 20}) {
        SCOPED_TRACE("work " + std::to_string(work));
        const VarianIndex found = varianIndex(data.view(), Budget{work, 0});
        EXPECT_GT(found.index, least.index);
        EXPECT_FALSE(found.exact);
        EXPECT_EQ(found.stopped, Stopped::Work);
        EXPECT_EQ(found.efficiencies[n], 1);
        EXPECT_DOUBLE_EQ(found.efficiencies[n + 1], 0.8);
    }
}

// Out of work, the efficiencies given still make the data satisfy GARP, and the same
// data and limit give the same efficiencies every time, alone or on many threads at once.
TEST(VarianTest, OutOfWorkTheEfficienciesStillSatisfyGarpAndAreTheSameEveryTime) {
    std::mt19937 random(8);
    const int n = 200;
    const testing::DemandData data = testing::continuousDemand(random, n, 10, {0.5, 5}, {0.5, 5});
    const Budget budget{30, 0};  // a few nodes of the first programs
    const VarianIndex v = varianIndex(data.view(), budget);
    EXPECT_FALSE(v.exact);
    EXPECT_EQ(v.stopped, Stopped::Work);
    EXPECT_GT(v.rounds, 0);
    ASSERT_EQ(v.efficiencies.size(), static_cast<std::size_t>(n));
    std::vector<bool> at(v.efficiencies.size());
    for (std::size_t i = 0; i < at.size(); ++i)
        at[i] = v.efficiencies[i] == 0;  // no efficiency lies below 0 to approach it from
    EXPECT_TRUE(satisfies(data, v.efficiencies, at));
    EXPECT_GT(v.index, 0);
    std::vector<VarianIndex> together(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < together.size(); ++t)
        threads.emplace_back([&, t] { together[t] = varianIndex(data.view(), budget); });
    for (std::thread& t : threads)
        t.join();
    together.push_back(varianIndex(data.view(), budget));
    for (const VarianIndex& again : together) {
        EXPECT_EQ(again.efficiencies, v.efficiencies);
        EXPECT_EQ(again.index, v.index);
        EXPECT_EQ(again.stopped, v.stopped);
        EXPECT_EQ(again.rounds, v.rounds);
        EXPECT_EQ(again.work, v.work);
    }
}

}  // namespace
}  // namespace kavrel::measures
