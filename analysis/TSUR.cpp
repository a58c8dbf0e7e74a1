#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "analysis/closure.h"
#include "analysis/components.h"
#include "analysis/relation.h"
#include "analysis/tsur.h"

namespace kavrel::analysis {
namespace {

// Upper critical values of the chi-square distribution for 1..30, 40, 50, ..., 100 degrees
// of freedom, from the common printed table.
constexpr std::array<double, core::kChiSquareEntries> kChiSquare5 = {
    3.8415,  5.9915,  7.8147,  9.4877,  11.0705, 12.5916, 14.0671, 15.5073, 16.919,  18.307,
    19.6751, 21.0261, 22.3621, 23.6848, 24.9958, 26.2962, 27.5871, 28.8693, 30.1435, 31.4104,
    32.6705, 33.9244, 35.1725, 36.4151, 37.6525, 38.8852, 40.1133, 41.3372, 42.5569, 43.7729,
    55.7585, 67.5048, 79.0819, 90.5312, 101.879, 113.145, 124.342};
constexpr std::array<double, core::kChiSquareEntries> kChiSquare1 = {
    6.6349,  9.2103,  11.3449, 13.2767, 15.0863, 16.8119, 18.4753, 20.0902, 21.666,  23.2093,
    24.725,  26.217,  27.6883, 29.1413, 30.5779, 31.9999, 33.4087, 34.8053, 36.1908, 37.5662,
    38.9321, 40.2894, 41.6384, 42.9798, 44.3141, 45.6417, 46.963,  48.2782, 49.5879, 50.8922,
    63.6907, 76.1539, 88.3794, 100.425, 112.329, 124.116, 135.807};

// One pass over the data with the own expenditures scaled by the efficiencies: whether any
// pair still violates GARP, by the test of the GARP run. The relation of the adjusted data
// is held as bits while the pass runs: i is directly revealed preferred to j when its
// adjusted own expenditure is at least E[i][j] (itself on the diagonal), and a pair
// violates when the closure relates i to j while j's adjusted own expenditure is strictly
// more than E[j][i]. `known`, when given, is already the answer of this pass.
bool anyViolation(const TsurInputs& in, const std::vector<double>& own, std::optional<bool> known) {
    if (known)
        return *known;
    // No view shows this pass's closure: the components of its relation tell the same.
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(in.n, 0));
    BitRelation related(n);
    directRelation(in.cost, in.columns, in.n, own.data(), related);
    if (n <= BitRelation::kWordBits)
        return anyViolatingPairInOneWord(related, in.cost, in.columns, in.n, own.data());
    return anyViolatingPairOfComponents(strongComponents(related, n), in.cost, in.columns, in.n,
                                        own.data());
}

// The own expenditures scaled by the current efficiencies.
void adjustOwn(const TsurInputs& in, const TsurWork& work, std::vector<double>& own) {
    for (std::ptrdiff_t i = 1; i <= in.n; ++i)
        own[static_cast<std::size_t>(i - 1)] = work.efficiencies[static_cast<std::size_t>(i - 1)] *
                                               core::element(in.cost, in.columns, i, i);
}

// Sets the efficiency of the second observation j of each recorded GARP pair (i, j) to the
// smallest of its pairs' ratios E[j][i] / E[j][j], from the unadjusted expenditures (0 when
// E[j][j] is 0): its first pair of the pass sets it, later ones can only lower it.
// `adjusted` has one flag per observation.
void adjustEfficiencies(const TsurInputs& in, TsurWork& work, std::vector<char>& adjusted) {
    std::fill(adjusted.begin(), adjusted.end(), 0);
    for (const ObservationPair& pair : in.pairs) {
        const double own = core::element(in.cost, in.columns, pair.j, pair.j);
        double& e = work.efficiencies[static_cast<std::size_t>(pair.j - 1)];
        if (own == 0) {
            e = 0;
        } else {
            const double ratio = core::element(in.cost, in.columns, pair.j, pair.i) / own;
            if (!adjusted[static_cast<std::size_t>(pair.j - 1)] || ratio < e)
                e = ratio;
        }
        adjusted[static_cast<std::size_t>(pair.j - 1)] = 1;
    }
}

// The GARPe iteration; returns the adjustment passes made. Every pass works from the same
// pairs and the same expenditures, so a pass that leaves the efficiencies as they were
// (bit for bit, which holds NaN too) would be repeated for ever: the iteration ends there
// as well.
std::int64_t iterateEfficiencies(const TsurInputs& in, TsurWork& work) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(in.n, 0));
    std::vector<char> adjusted(n);
    std::vector<double> before(n);
    std::vector<double> own(n);
    std::int64_t passes = 0;
    for (;;) {
        adjustOwn(in, work, own);
        // Every efficiency is 1 on the first pass, and x * 1.0 is x: its relation is the
        // unadjusted one.
        if (!anyViolation(in, own, passes == 0 ? in.unadjustedViolates : std::nullopt))
            break;
        std::memcpy(before.data(), work.efficiencies.data(), n * sizeof(double));
        adjustEfficiencies(in, work, adjusted);
        passes += 1;
        if (std::memcmp(before.data(), work.efficiencies.data(), n * sizeof(double)) == 0)
            break;
    }
    return passes;
}

// rho: the mean square of the log efficiencies; a non-positive efficiency adds 0.
double meanSquareLog(const TsurInputs& in, const TsurWork& work) {
    double sum = 0;
    for (std::ptrdiff_t i = 1; i <= in.observed; ++i) {
        const double e = work.efficiencies[static_cast<std::size_t>(i - 1)];
        sum += e > 0 ? std::pow(std::log(e), 2.0) : 0.0;
    }
    return sum / in.observations;
}

}  // namespace

void fillChiSquare(core::Matrix& at1, core::Matrix& at5) {
    std::copy(kChiSquare5.begin(), kChiSquare5.end(), at5.data());
    std::copy(kChiSquare1.begin(), kChiSquare1.end(), at1.data());
}

std::size_t chiSquareEntry(double n) {
    if (n < 1)
        return 0;
    if (n <= 30)
        return static_cast<std::size_t>(n - 1);
    // 31 to 100: the next tabulated number of degrees of freedom, 40, 50, ..., 100.
    for (std::size_t entry = 30; entry < core::kChiSquareEntries - 1; ++entry)
        if (n <= 40 + 10 * static_cast<double>(entry - 30))
            return entry;
    return core::kChiSquareEntries - 1;
}

TsurValues tsurTest(const TsurInputs& in, TsurWork& work) {
    for (std::ptrdiff_t i = 1; i <= in.n; ++i)
        work.efficiencies[static_cast<std::size_t>(i - 1)] = 1.0;

    TsurValues values;
    values.iterations = iterateEfficiencies(in, work);
    values.rho = meanSquareLog(in, work);
    const std::size_t entry = chiSquareEntry(in.observations);
    values.chiSquare1 = kChiSquare1[entry];
    values.chiSquare5 = kChiSquare5[entry];
    values.sigma1 = in.observations * values.rho / values.chiSquare1;
    values.sigma5 = in.observations * values.rho / values.chiSquare5;
    values.beyondTable = in.observations > kMaxTabulated;
    return values;
}

LogVariance logVariance(const core::Matrix& cost, std::ptrdiff_t columns, std::ptrdiff_t observed,
                        double observations) {
    double s1 = 0;
    double s2 = 0;
    for (std::ptrdiff_t i = 1; i <= observed; ++i) {
        const double own = core::element(cost, columns, i, i);
        const double x = own > 0 ? std::log(own) : 0.0;
        s1 += x;
        s2 += std::pow(x, 2.0);
    }
    // With fewer than two observations the sample variance divides by zero.
    if (observations - 1 == 0 || observations == 0)
        return {std::numeric_limits<double>::quiet_NaN(), false};
    return {(s2 - s1 * s1 / observations) / (observations - 1), true};
}

}  // namespace kavrel::analysis
