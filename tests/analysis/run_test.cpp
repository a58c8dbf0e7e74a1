// Whole runs as Begin makes them: WARP, GARP and Tsur together, against a plain
// reimplementation on random data, on one observation, and run twice.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis_state.h"
#include "core/number_text.h"
#include "resources/main_window.h"
#include "tests/analysis/analysis_fixture.h"

namespace kavrel::testing {
namespace {

namespace ids = resources::mainwin;
using Lines = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;

struct Expected {
    Lines warpIJ, warpJI, garp;
    std::string above, below;
    Pairs pairs;
};

// Both tests written out as plainly as possible: full matrices, Warshall on booleans.
Expected bruteForce(const Costs& e, const std::vector<double>& label) {
    const std::size_t n = e.size();
    Expected x;
    Costs w(n, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            w[i][j] = e[i][i] != 0 ? e[i][j] / e[i][i] : 0;
    auto name = [&](std::size_t i) { return core::digitForm(label[i], 4); };
    long above = 0, below = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            if (i < j && w[i][j] < 1 && w[j][i] < 1) {
                x.warpIJ.push_back(name(i) + "(P) - " + name(j) +
                                   "(Q): " + core::digitForm(w[i][j], 4));
                x.warpJI.push_back(name(j) + "(Q) - " + name(i) +
                                   "(P): " + core::digitForm(w[j][i], 4));
            }
            if (i < j && w[i][i] > w[i][j])
                ++above;
            if (j < i && w[i][j] < w[i][i])
                ++below;
        }
    const long total = static_cast<long>(n * (n - 1) / 2);
    x.above = std::to_string(above) + " of " + std::to_string(total);
    x.below = std::to_string(below) + " of " + std::to_string(total);

    std::vector<std::vector<bool>> m(n, std::vector<bool>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            m[i][j] = e[i][i] >= e[i][j];
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                if (m[i][k] && m[k][j])
                    m[i][j] = true;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (m[i][j] && e[j][j] > e[j][i]) {
                x.garp.push_back(core::format("%s(P) and %s(Q): %.4f", name(j).c_str(),
                                              name(i).c_str(), e[j][i]));
                if (x.pairs.size() < n)
                    x.pairs.emplace_back(i + 1, j + 1);
            }
    return x;
}

// Small integer costs make ties; a few zero and negative ones stand for converted data.
TEST_F(AnalysisTest, RunMatchesAPlainReimplementationOnRandomData) {
    for (std::size_t n : {2u, 7u, 70u}) {
        std::mt19937_64 random(n);
        std::uniform_int_distribution<int> costOf(-2, 20);
        std::uniform_int_distribution<int> ownOf(0, 20);
        Costs cost(n, std::vector<double>(n));
        std::vector<double> label(n);
        for (std::size_t i = 0; i < n; ++i) {
            label[i] = 1990 + static_cast<double>(i) * 0.25;
            for (std::size_t j = 0; j < n; ++j)
                cost[i][j] = i == j ? ownOf(random) : costOf(random);
        }
        load(cost, label);
        begin();
        const Expected x = bruteForce(cost, label);
        const core::AnalysisState& s = core::state();
        EXPECT_EQ(list(ids::kWarpPairsIJ), x.warpIJ) << n;
        EXPECT_EQ(list(ids::kWarpPairsJI), x.warpJI) << n;
        EXPECT_EQ(text(ids::kWarpViolations), core::countText(x.warpIJ.size(), 4)) << n;
        EXPECT_EQ(text(ids::kAboveDiagonal), x.above) << n;
        EXPECT_EQ(text(ids::kBelowDiagonal), x.below) << n;
        EXPECT_EQ(list(ids::kGarpList), x.garp) << n;
        EXPECT_EQ(text(ids::kGarpViolations), core::countText(x.garp.size(), 4)) << n;
        EXPECT_EQ(pairList(), x.pairs) << n;
        EXPECT_GE(s.iter, 1) << n;
        EXPECT_LE(s.iter, 2) << n;
    }
}

TEST_F(AnalysisTest, RunOnOneObservation) {
    load({{10}});
    begin();
    const core::AnalysisState& s = core::state();
    EXPECT_EQ(text(ids::kWarpViolations), "0");
    EXPECT_EQ(text(ids::kAboveDiagonal), "0 of 0");
    EXPECT_EQ(text(ids::kBelowDiagonal), "0 of 0");
    EXPECT_EQ(text(ids::kGarpViolations), "0");
    EXPECT_EQ(cell(s.ptr_M, 1, 1), 1.0);
    EXPECT_EQ(s.iter, 0);
    EXPECT_EQ(text(ids::kRho), "0");
    EXPECT_EQ(text(ids::kChiSquare1), "6.6349");
    EXPECT_EQ(text(ids::kSigma5), "0");
    EXPECT_EQ(text(ids::kCompareWith), "undefined");
    EXPECT_TRUE(s.WarpVioIJBuff.empty());
    EXPECT_TRUE(s.GarpVioBuff.empty());
    EXPECT_TRUE(ui.boxes().empty());
}

struct Snapshot {
    std::vector<std::string> texts;
    std::vector<Lines> lists;
    std::vector<std::string> buffers;
    Pairs pairs;
    std::vector<double> e;
    std::int64_t iter;
    bool operator==(const Snapshot&) const = default;
};

class RunTwice : public AnalysisTest {
  protected:
    Snapshot snapshot() {
        const core::AnalysisState& s = core::state();
        Snapshot shot;
        for (int id : {ids::kWarpViolations, ids::kAboveDiagonal, ids::kBelowDiagonal,
                       ids::kGarpViolations, ids::kObservations, ids::kRho, ids::kChiSquare1,
                       ids::kChiSquare5, ids::kSigma1, ids::kSigma5, ids::kCompareWith})
            shot.texts.push_back(text(id));
        for (int id : {ids::kWarpPairsIJ, ids::kWarpPairsJI, ids::kGarpList})
            shot.lists.push_back(list(id));
        shot.buffers = testing::resultBuffers();
        shot.pairs = pairList();
        shot.e = efficiencies();
        shot.iter = s.iter;
        return shot;
    }
};

TEST_F(RunTwice, GivesTheSameResults) {
    load({{10, 8, 20, 9}, {9, 10, 20, 12}, {20, 20, 10, 9.5}, {11, 7, 12, 10}});
    begin();
    const Snapshot first = snapshot();
    ASSERT_FALSE(first.lists[0].empty());
    ASSERT_FALSE(first.lists[2].empty());
    ASSERT_GE(first.iter, 1);
    begin();
    EXPECT_EQ(snapshot(), first);
}

TEST_F(RunTwice, AfterTheDataChangedReportsTheNewDataOnly) {
    load({{10, 8}, {9, 10}});
    begin();
    ASSERT_EQ(core::state().vio, 2);
    core::AnalysisState& s = core::state();
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            core::element(s.ptr_Expenditure, s.columnsE, i, j) = 10;
    begin();
    EXPECT_EQ(s.vio, 0);
    EXPECT_TRUE(pairList().empty());
    EXPECT_TRUE(list(ids::kGarpList).empty());
    EXPECT_TRUE(list(ids::kWarpPairsIJ).empty());
    EXPECT_EQ(s.iter, 0);
    EXPECT_EQ(efficiencies(), (std::vector<double>{1, 1}));
    EXPECT_EQ(text(ids::kRho), "0");
}

}  // namespace
}  // namespace kavrel::testing
