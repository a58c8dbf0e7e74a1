// Descriptive statistics of a run's expenditures (the diagonal of the expenditure matrix):
// the one formula behind the Stats dialog, the JSON and every front end without a window.
#pragma once

#include <optional>
#include <span>

namespace kavrel::engine {

// The four statistics; a value that cannot be formed (a division by zero, or sums too
// large for a double) is absent.
struct Statistics {
    std::optional<double> mean;
    std::optional<double> standardDeviation;  // divisor N - 1
    std::optional<double> skewness;           // moment coefficient m3 / s^3, s = sqrt(|v|)
    std::optional<double> kurtosis;           // moment coefficient m4 / v^2 (3 for a normal)
};

// The statistics of x_1 .. x_N, with N as the divisor of the means (the loop stops at
// the last value given). The moments about the mean use the divisor N and are formed from
// the four power sums in one pass, in the order the program has always used; the standard
// deviation uses N - 1.
Statistics expenditureStatistics(double N, std::span<const double> x);

}  // namespace kavrel::engine
