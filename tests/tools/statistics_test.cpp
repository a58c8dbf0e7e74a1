// The four statistics as numbers and as the texts of their fields.
#include "tools/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/show.h"

namespace kavrel::tools {
namespace {

struct Case {
    const char* name;
    double N;
    std::vector<double> x;
    const char* mean;
    const char* deviation;
    const char* skewness;
    const char* kurtosis;
};

// The texts the fields show. "undefined" stands for a division by zero: the deviation of
// one observation, the coefficients when all values are equal (v = 0), everything of none.
const Case kCases[] = {
    {"OneToFour", 4, {1, 2, 3, 4}, "2.5", "1.291", "0", "1.64"},
    {"Skewed", 8, {2, 4, 4, 4, 5, 5, 7, 9}, "5", "2.138", "0.6562", "2.781"},
    {"LargeMeanInExponentForm", 1, {12345.678}, "1.235e+04", "undefined", "undefined", "undefined"},
    {"OneObservation", 1, {7}, "7", "undefined", "undefined", "undefined"},
    {"AllEqual", 3, {3, 3, 3}, "3", "0", "undefined", "undefined"},
    // (B - A*A/N) rounds to just below zero here: the deviation is 0, not a NaN.
    {"AllEqualWithRounding", 3, {0.1, 0.1, 0.1}, "0.1", "0", "undefined", "undefined"},
    {"NoObservation", 0, {}, "undefined", "undefined", "undefined", "undefined"},
    // The sums run over x_1 .. x_N only.
    {"OnlyTheFirstN", 2, {1, 3, 100}, "2", "1.414", "0", "1"},
    // The squares overflow: no statistic can be formed from them.
    {"SquaresOverflow", 2, {1e200, 1e200}, "1e+200", "undefined", "undefined", "undefined"},
};

class StatisticsCase : public ::testing::TestWithParam<Case> {};

TEST_P(StatisticsCase, ShowsTheFourTexts) {
    const Case& c = GetParam();
    const Statistics stats = ExpenditureStatistics(c.N, c.x);
    using namespace engine::shown;
    EXPECT_EQ(engine::textOf(kMean, stats.mean), c.mean);
    EXPECT_EQ(engine::textOf(kStandardDeviation, stats.standardDeviation), c.deviation);
    EXPECT_EQ(engine::textOf(kSkewness, stats.skewness), c.skewness);
    EXPECT_EQ(engine::textOf(kKurtosis, stats.kurtosis), c.kurtosis);
}

INSTANTIATE_TEST_SUITE_P(Examples, StatisticsCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Statistics, TheSkewedExampleBeforeFormatting) {
    // m3 = 5.25 and v = 4: the coefficient is exactly 0.65625, whose 4-digit form rounds
    // the tie to the even digit.
    const Statistics stats = ExpenditureStatistics(8, std::vector<double>{2, 4, 4, 4, 5, 5, 7, 9});
    EXPECT_EQ(stats.skewness, 0.65625);
    EXPECT_EQ(stats.kurtosis, 44.5 / 16);
    EXPECT_DOUBLE_EQ(*stats.standardDeviation, std::sqrt(32.0 / 7));
}

// The moments about the mean formed directly, in two passes.
Statistics twoPass(const std::vector<double>& x) {
    const double n = static_cast<double>(x.size());
    double mean = 0;
    for (double xi : x)
        mean += xi / n;
    double m2 = 0, m3 = 0, m4 = 0;
    for (double xi : x) {
        const double d = xi - mean;
        m2 += d * d / n;
        m3 += d * d * d / n;
        m4 += d * d * d * d / n;
    }
    return {mean, std::sqrt(m2 * n / (n - 1)), m3 / std::pow(m2, 1.5), m4 / (m2 * m2)};
}

void expectClose(const std::optional<double>& got, const std::optional<double>& want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(*got, *want, 1e-9 * std::max(1.0, std::fabs(*want)));
}

TEST(Statistics, TheOnePassSumsAgreeWithTwoPasses) {
    std::mt19937 random(20260101);
    std::uniform_real_distribution<double> value(1, 1000);
    for (std::size_t n : {2u, 3u, 5u, 17u, 90u}) {
        std::vector<double> x(n);
        for (double& xi : x)
            xi = value(random);
        SCOPED_TRACE(n);
        const Statistics got = ExpenditureStatistics(static_cast<double>(n), x);
        const Statistics want = twoPass(x);
        expectClose(got.mean, want.mean);
        expectClose(got.standardDeviation, want.standardDeviation);
        expectClose(got.skewness, want.skewness);
        expectClose(got.kurtosis, want.kurtosis);
    }
}

}  // namespace
}  // namespace kavrel::tools
