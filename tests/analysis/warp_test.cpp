// The WARP test: ratio matrix, violating pairs and their texts, the diagonal counts.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "reports/test_run.h"
#include "resources/main_window.h"
#include "tests/analysis/analysis_fixture.h"

namespace kavrel::testing {
namespace {

namespace ids = resources::mainwin;
using Lines = std::vector<std::string>;

std::string joined(const Lines& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

struct WarpCase {
    const char* name;
    Costs cost;
    std::vector<double> labels;
    Lines pairsIJ, pairsJI;
    const char* count;
    const char* above;
    const char* below;
};

void PrintTo(const WarpCase& c, std::ostream* os) {
    *os << c.name;
}

class WarpCases : public AnalysisTest, public ::testing::WithParamInterface<WarpCase> {};

TEST_P(WarpCases, ListsBuffersAndCounts) {
    const WarpCase& c = GetParam();
    load(c.cost, c.labels);
    begin();
    const core::AnalysisState& s = core::state();
    EXPECT_EQ(list(ids::kWarpPairsIJ), c.pairsIJ);
    EXPECT_EQ(list(ids::kWarpPairsJI), c.pairsJI);
    EXPECT_EQ(s.WarpVioIJBuff, joined(c.pairsIJ));
    EXPECT_EQ(s.WarpVioJIBuff, joined(c.pairsJI));
    EXPECT_EQ(s.numViolationsWIJ, static_cast<double>(c.pairsIJ.size()));
    EXPECT_EQ(text(ids::kWarpViolations), c.count);
    EXPECT_EQ(s.WarpNum, c.count);
    EXPECT_EQ(text(ids::kAboveDiagonal), c.above);
    EXPECT_EQ(text(ids::kBelowDiagonal), c.below);
    EXPECT_EQ(s.AboveDiagonal, c.above);
    EXPECT_EQ(s.BelowDiagonal, c.below);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// W[1][3] = 0.95 and W[3][1] = 0.9; 1 and 2, 2 and 3 are below 1 one way only.
const Costs kExample = {{100, 120, 95}, {80, 100, 110}, {90, 130, 100}};

INSTANTIATE_TEST_SUITE_P(
    Data, WarpCases,
    ::testing::Values(
        WarpCase{"Example",
                 kExample,
                 {},
                 {"1(P) - 3(Q): 0.95"},
                 {"3(Q) - 1(P): 0.9"},
                 "1",
                 "1 of 3",
                 "2 of 3"},
        WarpCase{"OneObservation", {{10}}, {}, {}, {}, "0", "0 of 0", "0 of 0"},
        WarpCase{"TwoViolating",
                 {{10, 8}, {9, 10}},
                 {},
                 {"1(P) - 2(Q): 0.8"},
                 {"2(Q) - 1(P): 0.9"},
                 "1",
                 "1 of 1",
                 "1 of 1"},
        // W[1][2] = 1 beside W[2][1] = 0.8: no violation, and the 1 is counted nowhere.
        WarpCase{"RatioOfExactlyOne",
                 {{10, 10, 12}, {8, 10, 12}, {12, 12, 10}},
                 {},
                 {},
                 {},
                 "0",
                 "0 of 3",
                 "1 of 3"},
        WarpCase{"AllIdentical",
                 Costs(4, std::vector<double>(4, 7.5)),
                 {},
                 {},
                 {},
                 "0",
                 "0 of 6",
                 "0 of 6"},
        // Row 1 is all zeros: 1 looks cheaper than 2 and counts on neither side.
        WarpCase{"ZeroOwnExpenditure",
                 {{0, 5}, {3, 10}},
                 {},
                 {"1(P) - 2(Q): 0"},
                 {"2(Q) - 1(P): 0.3"},
                 "1",
                 "0 of 1",
                 "1 of 1"},
        WarpCase{"LabelsInTheirFourDigitForm",
                 {{10, 8}, {9, 10}},
                 {100000, 7},
                 {"1e+05(P) - 7(Q): 0.8"},
                 {"7(Q) - 1e+05(P): 0.9"},
                 "1",
                 "1 of 1",
                 "1 of 1"},
        WarpCase{"RatiosInTheirFourDigitForm",
                 {{3, 2}, {1, 3}},
                 {2.5, 0.125},
                 {"2.5(P) - 0.125(Q): 0.6667"},
                 {"0.125(Q) - 2.5(P): 0.3333"},
                 "1",
                 "1 of 1",
                 "1 of 1"},
        // A comparison with NaN is false.
        WarpCase{"NaNCost", {{10, kNaN}, {5, 10}}, {}, {}, {}, "0", "0 of 1", "1 of 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalysisTest, WarpRatioMatrixDividesEachRowByItsOwnExpenditure) {
    load({{4, 2, 8}, {0, 0, 3}, {5, 10, 20}});
    EXPECT_EQ(warpCell(1, 1), 0);  // no test run yet: the view holds zeros
    reports::ComputeWARP();
    const Costs expected = {{1, 0.5, 2}, {0, 0, 0}, {0.25, 0.5, 1}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(warpCell(i, j), expected[i - 1][j - 1]) << i << "," << j;
}

// Thousands of violating pairs: the count is written in plain digits once its four-digit
// form would be rounded, and every pair reaches the lists.
TEST_F(AnalysisTest, WarpCountBeyondFourDigitsIsWrittenInFull) {
    const int n = 150;
    Costs cost(n, std::vector<double>(n, 5));
    for (int i = 0; i < n; ++i)
        cost[i][i] = 10;
    load(cost);
    reports::ComputeWARP();
    EXPECT_EQ(text(ids::kWarpViolations), "11175");
    EXPECT_EQ(list(ids::kWarpPairsIJ).size(), 11175u);
    EXPECT_EQ(list(ids::kWarpPairsJI).back(), "150(Q) - 149(P): 0.5");
    EXPECT_EQ(text(ids::kAboveDiagonal), "11175 of 11175");
}

}  // namespace
}  // namespace kavrel::testing
