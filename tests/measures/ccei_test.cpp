// The efficiency index of each axiom, found by the search, against every ratio and every
// point between two of them looked at one by one; and the two ways an index is reached.
#include "measures/ccei.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/measures/random_demand.h"

namespace kavrel::measures {
namespace {

using testing::demandOf;

TEST(CceiTest, EqualsTheBruteForceBoundOnRandomData) {
    std::mt19937 random(31);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const testing::DemandData data = testing::randomDemand(random);
        const CceiIndices each = cceiOfEach(data.view());
        const std::pair<Axiom, double> indices[] = {
            {Axiom::Garp, each.garp}, {Axiom::Sarp, each.sarp}, {Axiom::Warp, each.warp}};
        for (const auto& [axiom, shared] : indices) {
            const double brute = testing::bruteIndex(axiom, data);
            EXPECT_EQ(ccei(axiom, data.view()), brute) << static_cast<int>(axiom);
            EXPECT_EQ(shared, brute) << static_cast<int>(axiom);
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(CceiTest, TheThreeAtOnceAreEachOnBothSidesOfAWord) {
    // Noisy data of 40 to 90 observations: up to 64 the three share the word relation at
    // e = 1, beyond it they ask holdsAt.
    std::mt19937 random(32);
    for (int n : {40, 64, 65, 90}) {
        const testing::DemandData data =
            testing::continuousDemand(random, n, 3, {0.5, 1.5}, {0.5, 1.5});
        const CceiIndices each = cceiOfEach(data.view());
        EXPECT_EQ(each.garp, ccei(Axiom::Garp, data.view())) << n;
        EXPECT_EQ(each.warp, ccei(Axiom::Warp, data.view())) << n;
        EXPECT_EQ(each.sarp, ccei(Axiom::Sarp, data.view())) << n;
        EXPECT_LT(each.garp, 1.0) << n;  // a search was made
    }
}

// E = [[10, 5], [8, 10]]: observation 0 could have had bundle 1 for half its money, 1
// bundle 0 for 0.8 of its. Below 0.8 only 0 is revealed preferred to 1; at 0.8 1 is
// revealed preferred to 0 as well, while 0 is strictly preferred to 1: GARP fails at 0.8
// itself and holds everywhere below it.
TEST(CceiTest, AnIndexThatIsNotReachedAndOneThatIs) {
    const testing::DemandData below = demandOf(2, 2, {10, 5, 8, 10}, {1, 0, 0, 1});
    const std::vector<std::ptrdiff_t> classes = bundleClasses(below.view());
    EXPECT_EQ(ccei(Axiom::Garp, below.view()), 0.8);
    EXPECT_FALSE(holdsAt(Axiom::Garp, below.view(), 0.8, classes));
    EXPECT_TRUE(holdsAt(Axiom::Garp, below.view(), 0.7999, classes));
    EXPECT_EQ(ccei(Axiom::Warp, below.view()), 0.8);
    EXPECT_EQ(ccei(Axiom::Sarp, below.view()), 0.8);
    // E = [[10, 8], [8, 10]]: at 0.8 each is weakly revealed preferred to the other and
    // neither strictly, so GARP holds at 0.8 and fails above; WARP fails at 0.8.
    const testing::DemandData at = demandOf(2, 2, {10, 8, 8, 10}, {1, 0, 0, 1});
    EXPECT_EQ(ccei(Axiom::Garp, at.view()), 0.8);
    EXPECT_TRUE(holdsAt(Axiom::Garp, at.view(), 0.8, bundleClasses(at.view())));
    EXPECT_EQ(ccei(Axiom::Warp, at.view()), 0.8);
    // Data that satisfy every axiom: 1.
    const testing::DemandData consistent = demandOf(2, 2, {1, 1, 1, 1}, {1, 1, 2, 2});
    for (Axiom axiom : {Axiom::Garp, Axiom::Sarp, Axiom::Warp})
        EXPECT_EQ(ccei(axiom, consistent.view()), 1.0);
}

}  // namespace
}  // namespace kavrel::measures
