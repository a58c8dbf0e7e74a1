// Bronars' power: the same draws for the same seed on any number of threads, an estimate
// that a long run bears out, and the predictive success that follows from it.
#include "measures/power.h"

#include <gtest/gtest.h>

#include <cmath>

#include "measures/axioms.h"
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

}  // namespace
}  // namespace kavrel::measures
