// Every text of a test run against the described formats applied with printf to the values
// of the straightforward implementation, over many small random data sets (ties, zero and
// negative expenditures, identical observations, labels of every kind): the panel's
// fields and lists, the entry lists and the counts, as Begin leaves them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/analysis_state.h"
#include "resources/main_window.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/analysis/plain_run.h"

namespace kavrel::testing {
namespace {

namespace ids = resources::mainwin;

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// A count: four significant digits while they hold it exactly, else all its digits.
std::string count(std::size_t n) {
    return n < 10000 ? printed("%.4g", static_cast<double>(n))
                     : printed("%.0f", static_cast<double>(n));
}

std::string entryList(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
        text += entry + "\n";
    return text;
}

struct Expected {
    std::vector<std::string> warpIJ, warpJI, garp;
    std::map<int, std::string> fields;
};

Expected expectedTexts(const Square& e, const std::vector<double>& labels, const Plain& plain,
                       double chi1, double chi5) {
    const std::size_t n = e.size();
    auto label = [&](std::int32_t k) { return printed("%.4g", labels[static_cast<std::size_t>(k - 1)]); };
    auto ratio = [&](std::int32_t i, std::int32_t j) {
        const double own = e[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(i - 1)];
        const double cost = e[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
        return own != 0 ? cost / own : 0.0;
    };
    Expected x;
    for (const ObservationPair& p : plain.warp) {
        x.warpIJ.push_back(printed("%s(P) - %s(Q): %s", label(p.i).c_str(), label(p.j).c_str(),
                                   printed("%.4g", ratio(p.i, p.j)).c_str()));
        x.warpJI.push_back(printed("%s(Q) - %s(P): %s", label(p.j).c_str(), label(p.i).c_str(),
                                   printed("%.4g", ratio(p.j, p.i)).c_str()));
    }
    for (const ObservationPair& p : plain.garp)
        x.garp.push_back(printed(
            "%s(P) and %s(Q): %.4f", label(p.j).c_str(), label(p.i).c_str(),
            e[static_cast<std::size_t>(p.j - 1)][static_cast<std::size_t>(p.i - 1)]));
    const auto pairs = static_cast<long long>(static_cast<double>(n) * (n - 1.0) / 2);
    const double observations = static_cast<double>(n);
    x.fields = {
        {ids::kWarpViolations, count(plain.warp.size())},
        {ids::kAboveDiagonal, printed("%lld of %lld", static_cast<long long>(plain.above), pairs)},
        {ids::kBelowDiagonal, printed("%lld of %lld", static_cast<long long>(plain.below), pairs)},
        {ids::kGarpViolations, count(plain.garp.size())},
        {ids::kRho, printed("%.6g", plain.rho)},
        {ids::kChiSquare1, printed("%.6g", chi1)},
        {ids::kChiSquare5, printed("%.6g", chi5)},
        {ids::kSigma1, printed("%.4g", observations * plain.rho / chi1)},
        {ids::kSigma5, printed("%.4g", observations * plain.rho / chi5)},
        {ids::kCompareWith, n < 2 ? std::string("undefined") : printed("%.5g", plain.variance)},
    };
    return x;
}

class TextsProperty : public AnalysisTest {};

TEST_F(TextsProperty, EveryTextFollowsTheValues) {
    std::mt19937 random(1223);
    const double labelKinds[] = {1, 17, 2.5, 1234, 12345, 0.001, -3, 1e6, 99999.5};
    std::uniform_int_distribution<int> pickLabel(0, 8);
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Square e = randomCosts(random);
        std::vector<double> labels;
        for (std::size_t k = 0; k < e.size(); ++k)
            labels.push_back(round % 2 ? static_cast<double>(k + 1)
                                       : labelKinds[pickLabel(random)] + static_cast<double>(k));
        load(e, labels);
        begin();
        const core::AnalysisState& s = core::state();
        const Plain plain = plainRun(e);
        const std::size_t entry = e.size() - 1;  // at most 7 observations: one entry each
        const Expected x =
            expectedTexts(e, labels, plain, s.ptr_chisquare1[entry], s.ptr_chisquare5[entry]);

        EXPECT_EQ(list(ids::kWarpPairsIJ), x.warpIJ);
        EXPECT_EQ(list(ids::kWarpPairsJI), x.warpJI);
        EXPECT_EQ(list(ids::kGarpList), x.garp);
        EXPECT_EQ(s.WarpVioIJBuff, entryList(x.warpIJ));
        EXPECT_EQ(s.WarpVioJIBuff, entryList(x.warpJI));
        EXPECT_EQ(s.GarpVioBuff, entryList(x.garp));
        for (const auto& [id, expected] : x.fields)
            EXPECT_EQ(text(id), expected) << "field " << id;
        EXPECT_EQ(s.WarpNum, x.fields.at(ids::kWarpViolations));
        EXPECT_EQ(s.GarpNum, x.fields.at(ids::kGarpViolations));
        EXPECT_EQ(s.AboveDiagonal, x.fields.at(ids::kAboveDiagonal));
        EXPECT_EQ(s.rhoBuff, x.fields.at(ids::kRho));
        EXPECT_EQ(s.sigma5Buff, x.fields.at(ids::kSigma5));
        EXPECT_EQ(s.TsurVarBuff, x.fields.at(ids::kCompareWith));
        EXPECT_EQ(s.iter, plain.iterations);
        EXPECT_EQ(s.numViolationsG, static_cast<double>(plain.garp.size()));
        EXPECT_EQ(s.vio, static_cast<std::int64_t>(plain.garp.size()));
        if (HasFailure())
            return;  // one data set tells the fault; the rest would repeat it
    }
}

}  // namespace
}  // namespace kavrel::testing
