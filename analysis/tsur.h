// The Tsur test: the GARPe efficiency iteration, rho, the chi-square critical values, the
// two test values and the variance of the log of expenditures.
#pragma once

#include <cstddef>

namespace kavrel::analysis {

// Runs the test; must follow the GARP test of the same run. Returns 1.
int ComputeTSUR();
// Replaces ptr_Me by its transitive closure. Returns 1.
int TsurTransitiveClosure();
// Computes TsurVar, fills TsurVarBuff and shows it. Returns 1.
int TsurLogVariance();

// Writes the 37 critical values of each level into ptr_chisquare5, then ptr_chisquare1.
void FillChisquare();
// The entry of the chi-square vectors for n observations (n >= 1).
std::size_t chiSquareEntry(double n);

inline constexpr const char* kChiSquareLimitCaption = "Inappropriate Chi-square Value";
inline constexpr const char* kChiSquareLimitText =
    "The number of observations exceeds the maximum degrees of freedom for the chi-square "
    "statistic.  Kavrel only gives a chi-square value upto 100 degrees of freedom.  You should "
    "compute the appropriate chi-square value which has a standard normal distribution after "
    "100 degrees of freedom.";

}  // namespace kavrel::analysis
