// The axioms at an efficiency level against the definitions taken literally, on small
// random data with ties and bundles bought twice; at e = 1 GARP is the program's test.
#include "measures/axioms.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "analysis/garp.h"
#include "tests/measures/random_demand.h"

namespace kavrel::measures {
namespace {

using testing::bruteViolations;
using testing::randomDemand;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void expectSame(const AxiomCounts& a, const AxiomCounts& b) {
    EXPECT_EQ(a.garp, b.garp);
    EXPECT_EQ(a.sarp, b.sarp);
    EXPECT_EQ(a.warp, b.warp);
}

TEST(AxiomsTest, CountsAndVerdictsFollowTheDefinitions) {
    std::mt19937 random(8);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const testing::DemandData data = randomDemand(random);
        const Demand d = data.view();
        const std::vector<std::ptrdiff_t> classes = bundleClasses(d);
        for (double e : {1.0, 0.0, 0.5, 0.75, 0.9, 0.95, 2.0 / 3.0}) {
            const AxiomCounts brute = bruteViolations(data, e);
            expectSame(violationsAt(d, e), brute);
            EXPECT_EQ(holdsAt(Axiom::Garp, d, e, classes), brute.garp == 0) << e;
            EXPECT_EQ(holdsAt(Axiom::Sarp, d, e, classes), brute.sarp == 0) << e;
            EXPECT_EQ(holdsAt(Axiom::Warp, d, e, classes), brute.warp == 0) << e;
        }
        // At e = 1, GARP's count is the program's.
        core::BitRelation relation(static_cast<std::size_t>(data.n));
        EXPECT_EQ(violationsAt(d, 1.0).garp,
                  static_cast<std::int64_t>(
                      analysis::garpViolations(data.cost, data.n, data.n, data.n, relation)
                          .pairs.size()));
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(AxiomsTest, LargerDataCheckedAsBitsFollowTheDefinitionsToo) {
    // From 128 observations on, the checks make the relation as bits and find its
    // components a word at a time: both sides of that size, across the word boundaries.
    std::mt19937 random(9);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const testing::DemandData data = randomDemand(random, 220);
        const Demand d = data.view();
        const std::vector<std::ptrdiff_t> classes = bundleClasses(d);
        for (double e : {1.0, 0.0, 0.6, 0.8, 0.9, 0.97}) {
            const AxiomCounts brute = bruteViolations(data, e);
            expectSame(violationsAt(d, e), brute);
            EXPECT_EQ(holdsAt(Axiom::Garp, d, e, classes), brute.garp == 0) << e;
            EXPECT_EQ(holdsAt(Axiom::Sarp, d, e, classes), brute.sarp == 0) << e;
            EXPECT_EQ(holdsAt(Axiom::Warp, d, e, classes), brute.warp == 0) << e;
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(AxiomsTest, BundlesBoughtTwiceAreOneBundle) {
    // Observations 0 and 2 buy the same bundle; 1 another.
    const testing::DemandData data =
        testing::demandOf(3, 2, {1, 2, 2, 1, 3, 1}, {1, 1, 2, 0, 1, 1});
    EXPECT_EQ(bundleClasses(data.view()), (std::vector<std::ptrdiff_t>{0, 1, 0}));
    expectSame(violationsAt(data.view(), 1.0), bruteViolations(data, 1.0));
}

TEST(AxiomsTest, BundleClassesAreTheFirstObservationOfTheSameBundle) {
    // Quantities from 0, -0, 1 and two NaNs of other bits, on both sides of the 64
    // observations up to which the bundles are compared pair by pair; 0 and -0 are one
    // quantity, a NaN is only the NaN of its own bits.
    const double otherNaN = std::bit_cast<double>(std::bit_cast<std::uint64_t>(kNaN) | 1u);
    const double values[] = {0.0, -0.0, 1.0, kNaN, otherNaN};
    auto same = [](double a, double b) {
        return a == b || (std::isnan(a) &&
                          std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b));
    };
    std::mt19937 random(10);
    std::uniform_int_distribution<std::size_t> value(0, std::size(values) - 1);
    for (int n : {1, 7, 64, 65, 150}) {
        const std::ptrdiff_t goods = 2;
        std::vector<double> quantities(static_cast<std::size_t>(n * goods));
        for (double& q : quantities)
            q = values[value(random)];
        const testing::DemandData data =
            testing::demandOf(n, goods, std::vector<double>(quantities.size(), 1.0), quantities);
        std::vector<std::ptrdiff_t> first(static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < first.size(); ++i)
            for (std::size_t j = 0; j <= i; ++j)
                if (same(quantities[2 * i], quantities[2 * j]) &&
                    same(quantities[2 * i + 1], quantities[2 * j + 1])) {
                    first[i] = static_cast<std::ptrdiff_t>(j);
                    break;
                }
        EXPECT_EQ(bundleClasses(data.view()), first) << n;
    }
}

}  // namespace
}  // namespace kavrel::measures
