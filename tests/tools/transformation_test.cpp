// The transformation over the analysis state: which values change, how, and which boxes
// it asks for.
#include "tools/transformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "core/derived_matrices.h"
#include "tests/tools/tools_fixture.h"

namespace kavrel::tools {
namespace {

using core::state;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The texts of the boxes, in order.
std::vector<std::string> texts(const std::vector<Notice>& notices) {
    std::vector<std::string> all;
    for (const Notice& notice : notices) {
        EXPECT_STREQ(notice.caption, kTransformedCaption);
        all.push_back(notice.text);
    }
    return all;
}

class TransformationTest : public testing::ToolsTest {
  protected:
    // Two observations of two goods. Every value the transformation covers is one of
    // `values` (the prices and quantities first, then the expenditures row by row); the
    // labels are 7 and 8.
    void loadValues(const std::vector<double>& values) {
        ASSERT_EQ(values.size(), 12u);
        const auto& v = values;
        load({{7, v[0], v[1], v[2], v[3]}, {8, v[4], v[5], v[6], v[7]}},
             {{v[8], v[9]}, {v[10], v[11]}});
    }
    // The covered values in the same order as loadValues takes them.
    static std::vector<double> values() {
        std::vector<double> all;
        for (const auto& row : totalData())
            all.insert(all.end(), row.begin() + 1, row.end());
        for (const auto& row : expenditure())
            all.insert(all.end(), row.begin(), row.end());
        return all;
    }
    std::vector<std::string> transform(std::int16_t convert) {
        state().Convert = convert;
        return texts(TransformData(state()));
    }
};

struct Case {
    const char* name;
    std::int16_t convert;
    std::vector<double> before;
    std::vector<double> after;
    const char* confirmation;
};

const double e = std::exp(1.0);

// Non-positive values under a logarithm become 0; the exponential has no such limit.
const Case kCases[] = {
    {"Log10",
     kConvertLog10,
     {1000, 1, 0, -5, 10, 0.01, 1e-300, 100, 1e6, 10, 1, -0.5},
     {3, 0, 0, 0, 1, -2, -300, 2, 6, 1, 0, 0},
     kLog10Text},
    {"LogE",
     kConvertLogE,
     {e, 1, 0, -5, e* e, 1 / e, 1e-300, 1, e, 1, -1, 0},
     {1, 0, 0, 0, 2, -1, std::log(1e-300), 0, 1, 0, 0, 0},
     kLogEText},
    {"Exponent",
     kConvertExponent,
     {0, 1, -1, 2, -1000, 709, 0, 0, 1, 0, 0, 1},
     {1, e, 1 / e, e* e, 0, std::exp(709.0), 1, 1, e, 1, 1, e},
     kExponentText},
};

class TransformationCase : public TransformationTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TransformationCase, TransformsEveryPriceQuantityAndExpenditure) {
    const Case& c = GetParam();
    loadValues(c.before);
    EXPECT_EQ(transform(c.convert), std::vector<std::string>{c.confirmation});
    const std::vector<double> after = values();
    ASSERT_EQ(after.size(), c.after.size());
    for (std::size_t k = 0; k < after.size(); ++k)
        EXPECT_NEAR(after[k], c.after[k], 1e-12 * std::max(1.0, std::fabs(c.after[k]))) << k;
    EXPECT_EQ(totalData()[0][0], 7);
    EXPECT_EQ(totalData()[1][0], 8);
}

INSTANTIATE_TEST_SUITE_P(EachChoice, TransformationCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformationTest, LeavesPricesQuantitiesAndResultsAlone) {
    loadValues({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
    core::AnalysisState& s = state();
    core::element(s.ptr_Price, s.columnsP, 1, 1) = 10;
    core::element(s.ptr_Quantity, s.columnsQ, 2, 2) = 80;
    s.TsurVar = 100;
    // The WARP and Tsur tests have run: their matrices follow from these expenditures.
    s.ratios = s.adjusted = core::Derived::FromExpenditures;
    s.ptr_e[0] = 0.5;
    s.ptr_e[1] = 1;
    auto rowsOf = [&](void (*rowOf)(const core::AnalysisState&, std::ptrdiff_t, double*)) {
        testing::Rows rows(2, std::vector<double>(2));
        for (std::ptrdiff_t r = 1; r <= 2; ++r)
            rowOf(s, r, rows[static_cast<std::size_t>(r - 1)].data());
        return rows;
    };
    EXPECT_EQ(rowsOf(core::warpRow), (testing::Rows{{1, 100.0 / 90}, {110.0 / 120, 1}}));
    EXPECT_EQ(rowsOf(core::garpeRow), (testing::Rows{{45, 100}, {110, 120}}));
    transform(kConvertLog10);
    EXPECT_EQ(core::element(s.ptr_Price, s.columnsP, 1, 1), 10);
    EXPECT_EQ(core::element(s.ptr_Quantity, s.columnsQ, 2, 2), 80);
    EXPECT_EQ(s.TsurVar, 100);
    // The views still show the run, not the transformed expenditures.
    EXPECT_EQ(s.ratios, core::Derived::Kept);
    EXPECT_EQ(rowsOf(core::warpRow), (testing::Rows{{1, 100.0 / 90}, {110.0 / 120, 1}}));
    EXPECT_EQ(rowsOf(core::garpeRow), (testing::Rows{{45, 100}, {110, 120}}));
}

TEST_F(TransformationTest, WithoutAChoiceNothingChangesAndNothingIsShown) {
    const std::vector<double> before = {1000, 1, 0, -5, 10, 20, 30, 40, 50, 60, 70, 80};
    loadValues(before);
    for (std::int16_t convert : {kConvertNone, std::int16_t{-1}, std::int16_t{4}}) {
        EXPECT_TRUE(transform(convert).empty()) << convert;
        EXPECT_EQ(values(), before) << convert;
    }
}

TEST_F(TransformationTest, TransformationsAccumulate) {
    loadValues({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    transform(kConvertLog10);
    EXPECT_NEAR(values()[0], 0.698970, 1e-6);
    transform(kConvertLog10);
    for (double v : values())
        EXPECT_NEAR(v, -0.155542, 1e-6);
    EXPECT_EQ(totalData()[0][0], 7);
}

TEST_F(TransformationTest, LogEThenExponentBringsBackOnlyThePositives) {
    const std::vector<double> before = {3, 0.25, 1, 1e5, 0, -2, -1e9, 42, 17.5, -0.001, 2, 0};
    loadValues(before);
    transform(kConvertLogE);
    transform(kConvertExponent);
    const std::vector<double> after = values();
    for (std::size_t k = 0; k < before.size(); ++k) {
        const double expected = before[k] > 0 ? before[k] : 1.0;
        EXPECT_NEAR(after[k], expected, 1e-12 * expected) << k;
    }
    EXPECT_EQ(totalData()[1][0], 8);
}

TEST_F(TransformationTest, AnExponentialTooLargeIsTheLargestDoubleAndIsToldOnce) {
    // Several overflows in both matrices, +infinity among them: one notice for the command.
    loadValues({710, 1e308, kInf, -kInf, 1, 0, 709.78, 800, 1000, 0, -kInf, 710});
    EXPECT_EQ(transform(kConvertExponent),
              (std::vector<std::string>{kExponentText, kExponentOverflowText}));
    const std::vector<double> expected = {kMax, kMax, kMax, 0, e,   1, std::exp(709.78),
                                          kMax, kMax, 1,    0, kMax};
    const std::vector<double> after = values();
    for (std::size_t k = 0; k < after.size(); ++k)
        EXPECT_NEAR(after[k], expected[k], 1e-12 * expected[k]) << k;

    // The largest double overflows again on the next command, which tells it again.
    EXPECT_EQ(transform(kConvertExponent),
              (std::vector<std::string>{kExponentText, kExponentOverflowText}));
    EXPECT_EQ(values()[0], kMax);
}

TEST_F(TransformationTest, NoNoticeWhenNothingOverflows) {
    loadValues({709, 700, 0, -kInf, -800, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(transform(kConvertExponent), std::vector<std::string>{kExponentText});
    EXPECT_TRUE(std::isfinite(values()[0]));
}

}  // namespace
}  // namespace kavrel::tools
