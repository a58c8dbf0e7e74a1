// Houtman and Maks' index against every subset of small random data: the largest subset
// that satisfies GARP, and the dropped observations leave one.
#include "measures/houtman_maks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <thread>
#include <utility>

#include "tests/measures/random_demand.h"

namespace kavrel::measures {
namespace {

// Whether the observations i with kept(i) satisfy GARP among themselves.
template <typename Kept>
bool subsetSatisfiesGarp(const testing::DemandData& data, Kept kept) {
    const auto n = static_cast<std::size_t>(data.n);
    auto cost = [&](std::size_t i, std::size_t j) { return data.cost[i * n + j]; };
    testing::Relation r(n, std::vector<bool>(n)), p = r;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            r[i][j] = kept(i) && kept(j) && cost(i, i) >= cost(i, j);
            p[i][j] = cost(i, i) > cost(i, j);
        }
    return testing::garpHoldsLiterally(std::move(r), p);
}
bool subsetSatisfiesGarp(const testing::DemandData& data, unsigned mask) {
    return subsetSatisfiesGarp(data, [mask](std::size_t i) { return ((mask >> i) & 1u) != 0; });
}

TEST(HoutmanMaksTest, KeepsTheLargestSubsetThatSatisfiesGarp) {
    std::mt19937 random(77);
    int violating = 0;
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const testing::DemandData data = testing::randomDemand(random, 10);
        const auto n = static_cast<unsigned>(data.n);
        int best = 0;
        for (unsigned mask = 0; mask < (1u << n); ++mask)
            if (std::popcount(mask) > best && subsetSatisfiesGarp(data, mask))
                best = std::popcount(mask);
        const HoutmanMaks hm = houtmanMaks(data.view(), Budget{});
        EXPECT_TRUE(hm.exact);
        EXPECT_EQ(hm.kept, best);
        EXPECT_EQ(hm.bound, best);
        unsigned kept = (1u << n) - 1;
        for (std::ptrdiff_t i : hm.dropped)
            kept &= ~(1u << i);
        EXPECT_EQ(std::popcount(kept), best);
        EXPECT_TRUE(subsetSatisfiesGarp(data, kept));
        violating += best < static_cast<int>(n) ? 1 : 0;
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(violating, 20);  // the data violate GARP often enough to test something
}

// Whether the observations in `mask` satisfy GARP: Warshall's closure on bit rows, then
// every pair. A second oracle, fast enough to try every subset of one size of 26.
bool maskSatisfiesGarp(const testing::DemandData& data, std::uint32_t mask) {
    const auto n = static_cast<std::size_t>(data.n);
    auto cost = [&](std::size_t i, std::size_t j) { return data.cost[i * n + j]; };
    std::vector<std::uint32_t> reach(n, 0), strictlyBy(n, 0);  // strictlyBy[i]: the j with j P0 i
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if ((mask >> i & 1u) && (mask >> j & 1u) && i != j) {
                if (cost(i, i) >= cost(i, j))
                    reach[i] |= 1u << j;
                if (cost(j, j) > cost(j, i))
                    strictlyBy[i] |= 1u << j;
            }
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i)
            if (reach[i] >> k & 1u)
                reach[i] |= reach[k];
    for (std::size_t i = 0; i < n; ++i)
        if (reach[i] & strictlyBy[i])
            return false;
    return true;
}

// Whether some subset of `size` observations satisfies GARP (every one of that size).
bool someSubsetOfSizeSatisfiesGarp(const testing::DemandData& data, int size) {
    const int n = static_cast<int>(data.n);
    std::vector<int> chosen(static_cast<std::size_t>(size));
    for (int m = 0; m < size; ++m)
        chosen[static_cast<std::size_t>(m)] = m;
    for (;;) {
        std::uint32_t mask = 0;
        for (int c : chosen)
            mask |= 1u << c;
        if (maskSatisfiesGarp(data, mask))
            return true;
        int m = size - 1;  // the next combination in lexical order
        while (m >= 0 && chosen[static_cast<std::size_t>(m)] == n - size + m)
            --m;
        if (m < 0)
            return false;
        ++chosen[static_cast<std::size_t>(m)];
        for (int next = m + 1; next < size; ++next)
            chosen[static_cast<std::size_t>(next)] = chosen[static_cast<std::size_t>(next - 1)] + 1;
    }
}

// 26 observations whose first program, over the violating pairs alone, keeps a longer
// cycle: the cut loop adds cycles and solves again. The subset kept satisfies GARP and no
// subset of one more does (nor, then, any larger).
TEST(HoutmanMaksTest, TheCutLoopSolvesAgainUntilTheSubsetIsTheLargest) {
    const struct {
        int goods;
        std::uint32_t seed;
    } cases[] = {{10, 18}, {3, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE("goods " + std::to_string(c.goods) + ", seed " + std::to_string(c.seed));
        std::mt19937 random(c.seed);
        const testing::DemandData data =
            testing::continuousDemand(random, 26, c.goods, {0.5, 5}, {0.5, 5});
        const HoutmanMaks hm = houtmanMaks(data.view(), Budget{});
        EXPECT_TRUE(hm.exact);
        EXPECT_EQ(hm.stopped, Stopped::No);
        EXPECT_GE(hm.rounds, 2);
        std::uint32_t kept = (1u << 26) - 1;
        for (std::ptrdiff_t i : hm.dropped)
            kept &= ~(1u << i);
        EXPECT_EQ(std::popcount(kept), hm.kept);
        EXPECT_TRUE(maskSatisfiesGarp(data, kept));
        EXPECT_FALSE(someSubsetOfSizeSatisfiesGarp(data, static_cast<int>(hm.kept) + 1));
    }
}

// Observations 0, 3 and 4 form one violating component, where dropping 3 alone is best;
// 1 and 2 another, which must lose one of its two. Each observation spends 10; E[i][j]
// is 9 (strictly preferred), 10 (weakly) or 20 (not at all).
TEST(HoutmanMaksTest, DroppedInOrderOverTwoComponents) {
    const std::vector<double> cost = {
        10, 20, 20, 9,  20,  //
        20, 10, 9,  20, 20,  //
        20, 10, 10, 20, 20,  //
        10, 20, 20, 10, 9,   //
        20, 20, 20, 10, 10,  //
    };
    testing::DemandData data;
    data.n = 5;
    data.goods = 1;
    data.prices.assign(5, 1);
    data.quantities.assign(5, 1);
    ASSERT_TRUE(data.cost.obtain(cost.size()));
    std::copy(cost.begin(), cost.end(), &data.cost[0]);
    const HoutmanMaks hm = houtmanMaks(data.view(), Budget{});
    EXPECT_TRUE(hm.exact);
    EXPECT_EQ(hm.kept, 3);
    ASSERT_EQ(hm.dropped.size(), 2u);
    EXPECT_TRUE(std::is_sorted(hm.dropped.begin(), hm.dropped.end()));
    EXPECT_EQ(hm.dropped[1], 3);
    EXPECT_TRUE(hm.dropped[0] == 1 || hm.dropped[0] == 2);
}

void expectSame(const HoutmanMaks& a, const HoutmanMaks& b) {
    EXPECT_EQ(a.kept, b.kept);
    EXPECT_EQ(a.dropped, b.dropped);
    EXPECT_EQ(a.exact, b.exact);
    EXPECT_EQ(a.stopped, b.stopped);
    EXPECT_EQ(a.bound, b.bound);
    EXPECT_EQ(a.rounds, b.rounds);
    EXPECT_EQ(a.work, b.work);
}

// Out of work, the subset given still satisfies GARP, the bound is no less than it, and
// more work keeps no fewer than the greedy subset that no work at all gives; the same
// data and limit give the same result every time, alone or on many threads at once.
TEST(HoutmanMaksTest, OutOfWorkKeepsASubsetThatSatisfiesGarpAndTheSameEveryTime) {
    std::mt19937 random(5);
    const int n = 300;
    const testing::DemandData data = testing::continuousDemand(random, n, 10, {0.5, 5}, {0.5, 5});
    const std::int64_t kWork = 40;  // a node or so of this component's first program
    const HoutmanMaks greedy = houtmanMaks(data.view(), Budget{1, 0});
    const HoutmanMaks more = houtmanMaks(data.view(), Budget{kWork, 0});
    for (const HoutmanMaks* hm : {&greedy, &more}) {
        EXPECT_FALSE(hm->exact);
        EXPECT_EQ(hm->stopped, Stopped::Work);
        EXPECT_GE(hm->bound, hm->kept);
        EXPECT_EQ(hm->kept + static_cast<std::int64_t>(hm->dropped.size()), n);
        std::vector<bool> kept(static_cast<std::size_t>(n), true);
        for (std::ptrdiff_t i : hm->dropped)
            kept[static_cast<std::size_t>(i)] = false;
        EXPECT_TRUE(subsetSatisfiesGarp(data, [&](std::size_t i) { return kept[i]; }));
    }
    EXPECT_EQ(greedy.rounds, 0);  // not one node affordable
    EXPECT_GT(more.rounds, 0);
    EXPECT_GE(more.kept, greedy.kept);
    expectSame(houtmanMaks(data.view(), Budget{kWork, 0}), more);
    std::vector<HoutmanMaks> together(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < together.size(); ++t)
        threads.emplace_back([&, t] { together[t] = houtmanMaks(data.view(), Budget{kWork, 0}); });
    for (std::thread& t : threads)
        t.join();
    for (const HoutmanMaks& hm : together)
        expectSame(hm, more);
}

}  // namespace
}  // namespace kavrel::measures
