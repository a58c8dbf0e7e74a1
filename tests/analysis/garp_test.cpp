// The GARP test: the relation and its closure, the violations with their texts, the count
// and the pair list.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis_state.h"
#include "reports/test_run.h"
#include "resources/main_window.h"
#include "tests/analysis/analysis_fixture.h"

namespace kavrel::testing {
namespace {

namespace ids = resources::mainwin;
using Lines = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;

struct GarpCase {
    const char* name;
    Costs cost;
    std::vector<double> labels;
    Lines violations;
    Pairs pairs;
    const char* count;
};

void PrintTo(const GarpCase& c, std::ostream* os) {
    *os << c.name;
}

class GarpCases : public AnalysisTest, public ::testing::WithParamInterface<GarpCase> {};

TEST_P(GarpCases, ListBufferCountAndPairList) {
    const GarpCase& c = GetParam();
    load(c.cost, c.labels);
    reports::ComputeGARP();
    const core::AnalysisState& s = core::state();
    std::string buffer;
    for (const auto& line : c.violations)
        buffer += line + "\n";
    EXPECT_EQ(list(ids::kGarpList), c.violations);
    EXPECT_EQ(s.GarpVioBuff, buffer);
    EXPECT_EQ(text(ids::kGarpViolations), c.count);
    EXPECT_EQ(s.GarpNum, c.count);
    EXPECT_EQ(s.vio, static_cast<std::int64_t>(c.violations.size()));
    EXPECT_EQ(s.numViolationsG, static_cast<double>(c.violations.size()));
    EXPECT_EQ(pairList(), c.pairs);
}

INSTANTIATE_TEST_SUITE_P(
    Data, GarpCases,
    ::testing::Values(
        // Each bundle strictly cheaper at the other's prices: both orders violate; the
        // observation whose prices cost the bundle comes first.
        GarpCase{"TwoObservations",
                 {{10, 8}, {9, 10}},
                 {},
                 {"2(P) and 1(Q): 9.0000", "1(P) and 2(Q): 8.0000"},
                 {{1, 2}, {2, 1}},
                 "2"},
        GarpCase{"OneObservation", {{10}}, {}, {}, {}, "0"},
        GarpCase{"AllIdentical", Costs(3, std::vector<double>(3, 4)), {}, {}, {}, "0"},
        // 1 -> 2 -> 3 directly, bundle 1 strictly cheaper at 3's prices: (1, 3) is found
        // through the closure only (and the cycle gives two more).
        GarpCase{"ThroughTheClosure",
                 {{10, 9, 11}, {11, 10, 9}, {9, 11, 10}},
                 {},
                 {"3(P) and 1(Q): 9.0000", "1(P) and 2(Q): 9.0000", "2(P) and 3(Q): 9.0000"},
                 {{1, 3}, {2, 1}, {3, 2}},
                 "3"},
        // E[2][1] = E[2][2]: 2 is revealed preferred to 1, yet 2 is not strictly directly
        // revealed preferred to 1, so (1, 2) does not violate.
        GarpCase{"EqualCosts", {{10, 8}, {10, 10}}, {}, {"1(P) and 2(Q): 8.0000"}, {{2, 1}}, "1"},
        GarpCase{"LabelsAndCosts",
                 {{10, 8.123456}, {9.87654, 10}},
                 {100000, 0.5},
                 {"0.5(P) and 1e+05(Q): 9.8765", "1e+05(P) and 0.5(Q): 8.1235"},
                 {{1, 2}, {2, 1}},
                 "2"},
        // Six violations on three observations: the list has room for three pairs, the
        // count and the texts hold all six.
        GarpCase{"MoreViolationsThanRows",
                 {{10, 8, 9}, {8, 10, 5}, {8, 6, 10}},
                 {},
                 {"2(P) and 1(Q): 8.0000", "3(P) and 1(Q): 8.0000", "1(P) and 2(Q): 8.0000",
                  "3(P) and 2(Q): 6.0000", "1(P) and 3(Q): 9.0000", "2(P) and 3(Q): 5.0000"},
                 {{1, 2}, {1, 3}, {2, 1}},
                 "6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalysisTest, GarpMatrixHoldsTheDirectRelationUntilItsClosureIsAskedFor) {
    // Directly 1 -> 2 and 2 -> 3 only (apart from the diagonal).
    load({{10, 9, 11}, {11, 10, 9}, {12, 11, 10}});
    reports::ComputeGARP();
    auto expectCells = [](const Costs& expected) {
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                EXPECT_EQ(cell(core::state().ptr_M, i, j), expected[i - 1][j - 1]) << i << "," << j;
    };
    EXPECT_TRUE(core::state().garpClosureOwed);
    expectCells({{1, 1, 0}, {0, 1, 1}, {0, 0, 1}});
    reports::CloseOwedGarpRelation();
    EXPECT_FALSE(core::state().garpClosureOwed);
    expectCells({{1, 1, 1}, {0, 1, 1}, {0, 0, 1}});
    reports::CloseOwedGarpRelation();  // once made, the closure stays as it is
    expectCells({{1, 1, 1}, {0, 1, 1}, {0, 0, 1}});
    EXPECT_EQ(text(ids::kGarpViolations), "0");
}

TEST_F(AnalysisTest, GarpCountBeyondFourDigitsIsWrittenInFullWithRowsPairsRecorded) {
    const int n = 150;
    Costs cost(n, std::vector<double>(n, 5));
    for (int i = 0; i < n; ++i)
        cost[i][i] = 10;
    load(cost);
    reports::ComputeGARP();
    EXPECT_EQ(text(ids::kGarpViolations), "22350");
    EXPECT_EQ(core::state().vio, 22350);
    EXPECT_EQ(list(ids::kGarpList).size(), 22350u);
    const Pairs pairs = pairList();
    ASSERT_EQ(pairs.size(), 150u);
    EXPECT_EQ(pairs.front(), std::make_pair(std::int64_t{1}, std::int64_t{2}));
    EXPECT_EQ(pairs.back(), std::make_pair(std::int64_t{2}, std::int64_t{1}));
}

}  // namespace
}  // namespace kavrel::testing
