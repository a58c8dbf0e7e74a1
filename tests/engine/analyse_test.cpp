// A data set's analysis through the engine against the plain loops of the tests, on small
// random data with ties, zeros and repeated bundles: the same pairs, counts, iterations
// and values to the bit, the pair list's room included (many subjects have more GARP
// violations than observations).
#include <gtest/gtest.h>

#include <random>

#include "core/number_text.h"
#include "engine/show.h"
#include "engine/subject.h"
#include "engine/verdict.h"
#include "tests/analysis/plain_run.h"

namespace kavrel::engine {
namespace {

TEST(AnalyseTest, GivesWhatThePlainLoopsGive) {
    std::mt19937 random(20261224);
    int crowded = 0;  // data sets whose GARP violations outnumber their observations
    for (int trial = 0; trial < 500; ++trial) {
        const testing::RandomData d = testing::randomData(random, 1, 8);
        std::vector<double> labels(static_cast<std::size_t>(d.n));
        for (int i = 0; i < d.n; ++i)
            labels[static_cast<std::size_t>(i)] = 1990 + i;
        const DataSet data{d.n, d.goods, d.prices.data(), d.quantities.data(), labels.data()};
        const AnalysisResult result = analyse(data, {});
        ASSERT_TRUE(result.analysis) << result.error;
        const Analysis& a = *result.analysis;
        const testing::Plain plain = testing::plainRun(d.costs);
        SCOPED_TRACE(trial);
        EXPECT_EQ(a.warpViolations, plain.warp.size());
        EXPECT_EQ(a.diagonal.above, plain.above);
        EXPECT_EQ(a.diagonal.below, plain.below);
        EXPECT_EQ(a.garpViolations, plain.garp.size());
        EXPECT_EQ(a.tsur.iterations, plain.iterations);
        EXPECT_EQ(a.tsur.rho, plain.rho);
        if (d.n > 1) {
            ASSERT_TRUE(a.variance);
            EXPECT_EQ(*a.variance, plain.variance);
        } else {
            EXPECT_FALSE(a.variance);
            EXPECT_EQ(a.texts.compareWith, kUndefined);
        }
        EXPECT_EQ(a.texts.rho, core::digitForm(plain.rho, 6));
        EXPECT_EQ(a.texts.garpViolations,
                  core::countText(static_cast<double>(plain.garp.size()), 4));
        crowded += plain.garp.size() > static_cast<std::size_t>(d.n);
    }
    EXPECT_GT(crowded, 10);
}

// The details name the plain loops' pairs by their labels, with the costs they compare;
// the summary is the verdict's text over the numbers the texts show; the panel's analysis
// keeps none of them.
TEST(AnalyseTest, FullyGivesThePairsByLabelWithTheirNumbers) {
    std::mt19937 random(20261225);
    for (int trial = 0; trial < 200; ++trial) {
        const testing::RandomData d = testing::randomData(random, 1, 8);
        std::vector<double> labels(static_cast<std::size_t>(d.n));
        for (int i = 0; i < d.n; ++i)
            labels[static_cast<std::size_t>(i)] = 0.5 + 3 * i;
        const DataSet data{d.n, d.goods, d.prices.data(), d.quantities.data(), labels.data()};
        const AnalysisResult full = analyseFully(data, {});
        ASSERT_TRUE(full.analysis && full.analysis->details) << full.error;
        EXPECT_FALSE(analyse(data, {}).analysis->details);
        const RunDetails& r = *full.analysis->details;
        const testing::Plain plain = testing::plainRun(d.costs);
        SCOPED_TRACE(trial);
        auto label = [&](std::int32_t i) { return labels[static_cast<std::size_t>(i - 1)]; };
        auto cost = [&](std::int32_t i, std::int32_t j) {
            return d.costs[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
        };
        auto ratio = [&](std::int32_t i, std::int32_t j) {
            return cost(i, i) != 0 ? cost(i, j) / cost(i, i) : 0.0;
        };
        ASSERT_EQ(r.pairsIJ.size(), plain.warp.size());
        ASSERT_EQ(r.pairsJI.size(), plain.warp.size());
        for (std::size_t k = 0; k < plain.warp.size(); ++k) {
            const auto [i, j] = plain.warp[k];
            EXPECT_EQ(r.pairsIJ[k].i, label(i));
            EXPECT_EQ(r.pairsIJ[k].j, label(j));
            EXPECT_EQ(r.pairsIJ[k].ratio, ratio(i, j));
            EXPECT_EQ(r.pairsJI[k].i, label(j));
            EXPECT_EQ(r.pairsJI[k].ratio, ratio(j, i));
        }
        ASSERT_EQ(r.garpViolations.size(), plain.garp.size());
        for (std::size_t k = 0; k < plain.garp.size(); ++k) {
            const auto [i, j] = plain.garp[k];
            EXPECT_EQ(r.garpViolations[k].i, label(i));
            EXPECT_EQ(r.garpViolations[k].j, label(j));
            EXPECT_EQ(r.garpViolations[k].costI, cost(j, i));
            EXPECT_EQ(r.garpViolations[k].costJ, cost(j, j));
        }
        EXPECT_EQ(r.recorded, std::min(plain.garp.size(), static_cast<std::size_t>(d.n)));
        const Analysis& a = *full.analysis;
        const double v = core::atof(a.texts.compareWith), s1 = core::atof(a.texts.sigma1),
                     s5 = core::atof(a.texts.sigma5);
        EXPECT_EQ(r.summary, verdictText(a.texts.verdict, v, s1, s5));
        EXPECT_EQ(r.summary.empty(), a.texts.verdict == 0);
    }
}

TEST(AnalyseTest, NoObservationsIsAnErrorNotARun) {
    const AnalysisResult result = analyse({}, {});
    EXPECT_FALSE(result.analysis);
    EXPECT_EQ(result.error, kNoObservations);
}

// Finite prices and quantities whose cost is beyond a double name the first such cost.
TEST(AnalyseTest, ACostBeyondADoubleIsAnErrorNotARun) {
    const double prices[] = {1, 1, 1e300, 1e300};
    const double quantities[] = {1, 1, 1e10, 1};
    const double labels[] = {1, 2};
    const AnalysisResult result = analyseFully({2, 2, prices, quantities, labels}, {});
    EXPECT_FALSE(result.analysis);
    EXPECT_EQ(result.error,
              "the cost of bundle 2 at the prices of observation 2 is too large "
              "for a number");
}

// The verdict compares the numbers the texts show, in fixed or exponent form.
TEST(VerdictTest, ReadsTheTextsInEitherForm) {
    struct Case {
        const char *variance, *sigma1, *sigma5;
        char verdict;
    } cases[] = {
        {"0.028056", "1.129e-06", "1.407e-06", 'B'}, {"1.5e-07", "1.129e-06", "1.407e-06", 'A'},
        {"1.2e-06", "1.129e-06", "1.407e-06", 'D'},  {"1.2e-06", "1.407e-06", "1.129e-06", 'C'},
        {"1.129e-06", "1.129e-06", "1.407e-06", 0},  {"undefined", "0", "0", 0},
        {"2.5e+03", "1.5e+03", "0.5", 'B'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verdictOfTexts(c.variance, c.sigma1, c.sigma5), c.verdict)
            << c.variance << " " << c.sigma1 << " " << c.sigma5;
}

// The texts are read as far as the result buffers held them: 19 characters of the
// variance, 9 of each test value. A variance of 19 characters in exponent form is read
// whole; one more character cuts its exponent off, as a test value of 10 characters
// loses its own. The summary's text says what the verdict compares.
TEST(VerdictTest, ReadsTheTextsAsFarAsTheBuffersHeldThem) {
    struct Case {
        const char *variance, *sigma1, *sigma5;
        char verdict;
        double v, s1, s5;  // the numbers read
    } cases[] = {
        {"1.2345678901234e-05", "1.129e-05", "1.407e-05", 'D', 1.2345678901234e-05, 1.129e-05,
         1.407e-05},
        {"1.2345678901234e-05", "1.407e-05", "1.129e-05", 'C', 1.2345678901234e-05, 1.407e-05,
         1.129e-05},
        {"1.23456789012345e-05", "1.129e-05", "1.407e-05", 'B', 1.23456789012345, 1.129e-05,
         1.407e-05},
        {"1.2345678901234e-05", "1.1290e-05", "1.407e-05", 'A', 1.2345678901234e-05, 1.129,
         1.407e-05},
        {"1.2345678901234e-05", "1.129e-05", "1.4070e-05", 'D', 1.2345678901234e-05, 1.129e-05,
         1.407},
        {"0.00001234567890123", "0.0000112", "0.0000140", 'D', 0.00001234567890123, 0.0000112,
         0.0000140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variance) + " " + c.sigma1 + " " + c.sigma5);
        EXPECT_EQ(verdictOfTexts(c.variance, c.sigma1, c.sigma5), c.verdict);
        const std::string summary = summaryOfTexts(c.variance, c.sigma1, c.sigma5);
        EXPECT_EQ(summary, verdictText(c.verdict, c.v, c.s1, c.s5));
        EXPECT_FALSE(summary.empty());
    }
}

}  // namespace
}  // namespace kavrel::engine
