// Houtman and Maks' index against every subset of small random data: the largest subset
// that satisfies GARP, and the dropped observations leave one.
#include "measures/houtman_maks.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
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

// Out of time, the subset given still satisfies GARP and the bound is no less than it.
TEST(HoutmanMaksTest, OutOfTimeKeepsASubsetThatSatisfiesGarp) {
    std::mt19937 random(5);
    const int n = 300;
    const testing::DemandData data = testing::continuousDemand(random, n, 10, {0.5, 5}, {0.5, 5});
    const HoutmanMaks hm = houtmanMaks(data.view(), Budget{0, 0.001});
    EXPECT_FALSE(hm.exact);
    EXPECT_GE(hm.bound, hm.kept);
    EXPECT_EQ(hm.kept + static_cast<std::int64_t>(hm.dropped.size()), n);
    std::vector<bool> kept(static_cast<std::size_t>(n), true);
    for (std::ptrdiff_t i : hm.dropped)
        kept[static_cast<std::size_t>(i)] = false;
    EXPECT_TRUE(subsetSatisfiesGarp(data, [&](std::size_t i) { return kept[i]; }));
}

}  // namespace
}  // namespace kavrel::measures
