#include "engine/statistics.h"

#include <cmath>

namespace kavrel::engine {
namespace {

using Value = std::optional<double>;

// Sums of x, x^2, x^3 and x^4, the powers taken with pow.
struct PowerSums {
    double A = 0;
    double B = 0;
    double C = 0;
    double D = 0;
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

// The mean and the standard deviation.
void location(const PowerSums& s, double N, Statistics& result) {
    if (N == 0)
        return;
    result.mean = finite(s.A / N);
    if (N - 1 == 0)
        return;
    // The sum of squares about the mean is never negative; the difference of the two sums
    // can fall just below zero by rounding when all values are equal (0.1, 0.1, 0.1), and
    // the deviation is then 0 rather than the root of a negative number.
    const double variance = (s.B - s.A * s.A / N) / (N - 1);
    // A NaN of overflowed sums passes the test and stays a NaN.
    result.standardDeviation = finite(variance <= 0 ? 0.0 : std::sqrt(variance));
}

// The coefficients from the moments about the mean with the divisor N; each divisor is
// tested before the division (it is 0 when all values are equal).
void shape(const PowerSums& s, double N, Statistics& result) {
    if (N == 0)
        return;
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
}

}  // namespace

Statistics expenditureStatistics(double N, std::span<const double> x) {
    const PowerSums sums = powerSums(N, x);
    Statistics result;
    location(sums, N, result);
    shape(sums, N, result);
    return result;
}

}  // namespace kavrel::engine
