#include "tools/statistics.h"

#include <cmath>
#include <vector>

#include "core/analysis_state.h"
#include "core/block.h"
#include "core/number_text.h"
#include "platform/services.h"
#include "resources/stats_dialog.h"
#include "tools/loaded_rows.h"

namespace kavrel::tools {
namespace {

namespace ids = resources::stats;
using Value = std::optional<double>;

// Sums of x, x^2, x^3 and x^4, the powers taken with pow.
struct PowerSums {
    double A = 0;
    double B = 0;
    double C = 0;
    double D = 0;
};

struct Location {
    Value mean;
    Value standardDeviation;
};

struct Shape {
    Value skewness;
    Value kurtosis;
};

// A sum that overflowed leaves infinities and NaNs behind: no statistic then.
Value finite(double value) {
    return std::isfinite(value) ? Value(value) : std::nullopt;
}

PowerSums powerSums(double N, std::span<const double> x) {
    PowerSums sums;
    for (std::size_t i = 1; static_cast<double>(i) <= N && i <= x.size(); ++i) {
        const double xi = x[i - 1];
        sums.A += xi;
        sums.B += std::pow(xi, 2.0);
        sums.C += std::pow(xi, 3.0);
        sums.D += std::pow(xi, 4.0);
    }
    return sums;
}

Location location(const PowerSums& s, double N) {
    Location result;
    if (N == 0)
        return result;
    result.mean = finite(s.A / N);
    if (N - 1 == 0)
        return result;
    // The sum of squares about the mean is never negative; the difference of the two sums
    // can fall just below zero by rounding when all values are equal (0.1, 0.1, 0.1), and
    // the deviation is then 0 rather than the root of a negative number.
    const double variance = (s.B - s.A * s.A / N) / (N - 1);
    // A NaN of overflowed sums passes the test and stays a NaN.
    result.standardDeviation = finite(variance <= 0 ? 0.0 : std::sqrt(variance));
    return result;
}

// The coefficients from the moments about the mean with the divisor N; each divisor is
// tested before the division (it is 0 when all values are equal).
Shape shape(const PowerSums& s, double N) {
    Shape result;
    if (N == 0)
        return result;
    const double m = s.A / N;
    const double v = s.B / N - (s.A * s.A) / (N * N);
    const double m3 = s.C / N - (3 / N) * m * s.B + 2 * m * m * m;
    const double m4 = s.D / N - (4 / N) * m * s.C + (6 / N) * m * m * s.B - 3 * m * m * m * m;
    const double root = std::sqrt(std::fabs(v));
    const double cube = root * root * root;
    if (cube != 0)
        result.skewness = finite(m3 / cube);
    const double square = v * v;
    if (square != 0)
        result.kurtosis = finite(m4 / square);
    return result;
}

// The observed expenditures: the diagonal of the expenditure matrix.
std::vector<double> expenditures(const core::AnalysisState& s) {
    std::vector<double> x;
    const std::ptrdiff_t n = loadedRows(s);
    for (std::ptrdiff_t i = 1; i <= n; ++i)
        x.push_back(core::element(s.ptr_Expenditure, s.columnsE, i, i));
    return x;
}

}  // namespace

Statistics ExpenditureStatistics(double N, std::span<const double> x) {
    const PowerSums sums = powerSums(N, x);
    const Location first = location(sums, N);
    const Shape second = shape(sums, N);
    return {first.mean, first.standardDeviation, second.skewness, second.kurtosis};
}

Statistics LoadedStatistics() {
    const core::AnalysisState& s = core::state();
    return ExpenditureStatistics(s.NumObs, expenditures(s));
}

std::string statisticText(const std::optional<double>& value) {
    return value ? core::digitForm(*value, 4) : kUndefined;
}

void DoStats(platform::Window& dialog) {
    const core::AnalysisState& s = core::state();
    const std::vector<double> x = expenditures(s);
    const PowerSums sums = powerSums(s.NumObs, x);
    const Location first = location(sums, s.NumObs);
    dialog.item(ids::kMean).setText(statisticText(first.mean));
    dialog.item(ids::kStandardDeviation).setText(statisticText(first.standardDeviation));
    const Shape second = shape(sums, s.NumObs);
    dialog.item(ids::kSkewness).setText(statisticText(second.skewness));
    dialog.item(ids::kKurtosis).setText(statisticText(second.kurtosis));
}

bool STATSPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
               std::intptr_t lParam) {
    if (message == platform::msg::kInitDialog) {
        DoStats(dialog);
        return true;
    }
    if (message != platform::msg::kCommand || lParam != platform::notify::kClicked)
        return false;
    switch (static_cast<int>(wParam)) {
        case ids::kHelp:
            platform::showHelp(&dialog, platform::HelpCommand::Context, kStatsHelpContext);
            return true;
        case ids::kOk:
            platform::endDialog(dialog, 1);
            return true;
        default:
            return false;
    }
}

}  // namespace kavrel::tools
