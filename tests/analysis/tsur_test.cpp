// The Tsur test: the GARPe iteration, rho, the test values and the variance of the log of
// expenditures.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/tsur.h"
#include "core/analysis_state.h"
#include "core/number_text.h"
#include "reports/test_run.h"
#include "resources/main_window.h"
#include "tests/analysis/analysis_fixture.h"

namespace kavrel::testing {
namespace {

namespace ids = resources::mainwin;

// Off the diagonal the GARPe matrix is the expenditure matrix; on it, each own
// expenditure scaled by its observation's efficiency.
void expectAdjustedCopy(const std::vector<double>& e) {
    const core::AnalysisState& s = core::state();
    const int n = s.rows;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double cost = cell(s.ptr_Expenditure, i, j);
            const double expected = i == j ? e[i - 1] * cost : cost;
            EXPECT_EQ(garpeCell(i, j), expected) << i << "," << j;
        }
}

TEST_F(AnalysisTest, TsurWorkedExample) {
    load({{10, 8, 20}, {9, 10, 20}, {20, 20, 10}});
    begin();
    const core::AnalysisState& s = core::state();
    EXPECT_EQ(s.iter, 1);
    EXPECT_EQ(efficiencies(), (std::vector<double>{0.8, 0.9, 1}));
    expectAdjustedCopy({0.8, 0.9, 1});
    EXPECT_EQ(text(ids::kRho), "0.020298");
    EXPECT_EQ(text(ids::kObservations), "3");
    EXPECT_EQ(text(ids::kChiSquare1), "11.3449");
    EXPECT_EQ(text(ids::kChiSquare5), "7.8147");
    EXPECT_EQ(text(ids::kSigma1), "0.005368");
    EXPECT_EQ(text(ids::kSigma5), "0.007792");
    EXPECT_EQ(s.rhoBuff, "0.020298");
    EXPECT_EQ(s.chisquare1Buff, "11.3449");
    EXPECT_EQ(s.chisquare5Buff, "7.8147");
    EXPECT_EQ(s.sigma1Buff, "0.005368");
    EXPECT_EQ(s.sigma5Buff, "0.007792");
    // Every own expenditure is 10: the variance is 0 up to the rounding of the two sums.
    EXPECT_NEAR(s.TsurVar, 0, 1e-12);
    EXPECT_EQ(text(ids::kCompareWith), s.TsurVarBuff);
}

TEST_F(AnalysisTest, TsurOnDataThatSatisfyGarp) {
    load({{10, 9, 11}, {11, 10, 9}, {12, 11, 10}});
    begin();
    EXPECT_EQ(core::state().iter, 0);
    EXPECT_EQ(efficiencies(), (std::vector<double>{1, 1, 1}));
    expectAdjustedCopy({1, 1, 1});
    EXPECT_EQ(text(ids::kRho), "0");
    EXPECT_EQ(text(ids::kSigma1), "0");
    EXPECT_EQ(text(ids::kSigma5), "0");
}

// Bundles 1 and 2 are both strictly cheaper at 3's prices (ratios 0.7 and 0.9), and 1
// and 2 are revealed preferred to 3: the pairs (1, 3) and (2, 3).
TEST_F(AnalysisTest, TsurTakesTheSmallestRatioOfAnObservationsPairsInAnyOrder) {
    load({{10, 20, 10}, {20, 10, 10}, {7, 9, 10}});
    reports::ComputeGARP();
    using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;
    ASSERT_EQ(pairList(), (Pairs{{1, 3}, {2, 3}}));
    reports::ComputeTSUR();
    EXPECT_EQ(efficiencies(), (std::vector<double>{1, 1, 0.7}));
    EXPECT_EQ(core::state().iter, 1);
    const std::string rho = text(ids::kRho);

    core::AnalysisState& s = core::state();
    std::swap(s.ptr_i[0], s.ptr_i[1]);
    std::swap(s.ptr_j[0], s.ptr_j[1]);
    reports::ComputeTSUR();
    EXPECT_EQ(efficiencies(), (std::vector<double>{1, 1, 0.7}));
    EXPECT_EQ(text(ids::kRho), rho);
}

// Negative expenditures, as Convert can leave them: at 1's prices bundle 2 costs twice
// the (negative) own expenditure, so e_1 = 2, set whatever e_1 was before.
TEST_F(AnalysisTest, TsurEfficiencyAboveOneFromNegativeExpenditures) {
    load({{-10, -20}, {3, 5}});
    begin();
    EXPECT_EQ(efficiencies(), (std::vector<double>{2, 0.6}));
    EXPECT_EQ(core::state().iter, 1);
    expectAdjustedCopy({2, 0.6});
    EXPECT_EQ(
        text(ids::kRho),
        core::digitForm((std::pow(std::log(2.0), 2.0) + std::pow(std::log(0.6), 2.0)) / 2, 6));
}

// Markers that the recorded pairs cannot cure: the iteration stops after the second
// adjustment pass, which changes nothing.
struct StuckCase {
    const char* name;
    Costs cost;
    std::vector<double> efficiencies;
    const char* rho;
};

void PrintTo(const StuckCase& c, std::ostream* os) {
    *os << c.name;
}

class TsurStuck : public AnalysisTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(TsurStuck, EndsAfterTwoAdjustmentPasses) {
    const StuckCase& c = GetParam();
    load(c.cost);
    begin();
    EXPECT_EQ(core::state().iter, 2);
    EXPECT_EQ(efficiencies(), c.efficiencies);
    expectAdjustedCopy(c.efficiencies);
    EXPECT_EQ(text(ids::kRho), c.rho);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TsurStuck,
    ::testing::Values(
        // Six violations, three recorded: (3, 2) is not among them and stays.
        StuckCase{"UnrecordedViolation",
                  {{10, 8, 9}, {8, 10, 5}, {8, 6, 10}},
                  {0.8, 0.8, 0.8},
                  "0.049793"},
        // 7 / 25 x 25 comes out one unit in the last place above 7.
        StuckCase{"RoundedProduct", {{25, 7}, {7, 25}}, {0.28, 0.28}, "1.62044"},
        // A zero own expenditure sets e = 0, which leaves 0 > -1 standing; e = 0 adds 0
        // to rho.
        StuckCase{"ZeroOwnExpenditure", {{10, 5}, {-1, 0}}, {0.5, 0}, "0.240227"}),
    [](const auto& info) { return std::string(info.param.name); });

struct VarianceCase {
    const char* name;
    std::vector<double> own;
    const char* text;
};

void PrintTo(const VarianceCase& c, std::ostream* os) {
    *os << c.name;
}

class TsurVariance : public AnalysisTest, public ::testing::WithParamInterface<VarianceCase> {};

TEST_P(TsurVariance, OfTheLogOfOwnExpenditures) {
    const VarianceCase& c = GetParam();
    const std::size_t n = c.own.size();
    Costs cost(n, std::vector<double>(n, 1));
    for (std::size_t i = 0; i < n; ++i)
        cost[i][i] = c.own[i];
    load(cost);
    reports::TsurLogVariance();
    EXPECT_EQ(core::state().TsurVarBuff, c.text);
    EXPECT_EQ(text(ids::kCompareWith), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TsurVariance,
    ::testing::Values(
        VarianceCase{"LogsOneTwoThree", {std::exp(1.0), std::exp(2.0), std::exp(3.0)}, "1"},
        // A non-positive own expenditure counts as a log of 0 and stays in n.
        VarianceCase{"NonPositiveCountsAsZero", {std::exp(2.0), 0, -5}, "1.3333"},
        VarianceCase{"OneObservation", {10}, "undefined"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalysisTest, TsurVarianceOfOneObservationIsNaN) {
    load({{10}});
    reports::TsurLogVariance();
    EXPECT_TRUE(std::isnan(core::state().TsurVar));
}

}  // namespace
}  // namespace kavrel::testing
