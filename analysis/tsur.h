// The Tsur test: the GARPe efficiency iteration, rho, the chi-square critical values and
// the two test values, and the variance of the log of expenditures. Computed from the
// expenditure matrix and the GARP pair list; the texts are the writer's (reports/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/relation.h"
#include "core/analysis_state.h"
#include "core/bit_relation.h"
#include "core/block.h"

namespace kavrel::analysis {

// Beyond this many observations the table has no critical value of its own.
inline constexpr double kMaxTabulated = 100;

struct TsurInputs {
    const core::Matrix& cost;  // the expenditure matrix, `columns` columns
    std::ptrdiff_t columns;
    std::ptrdiff_t n;                           // rows of the description
    std::ptrdiff_t observed;                    // rows that hold observations
    double observations;                        // NumObs
    const std::vector<ObservationPair>& pairs;  // the recorded GARP pairs, in order
    // Whether the unadjusted data violate GARP with chains through all n observations, when
    // the caller knows it (the GARP test of the same expenditures over all of them): the
    // first pass, with every efficiency at 1, then need not ask again.
    std::optional<bool> unadjustedViolates;
};

// What the iteration leaves for the matrix views and the results: the GARPe matrix is the
// expenditure matrix with each own expenditure scaled by its efficiency.
struct TsurWork {
    core::Matrix& efficiencies;  // one per observation
};

struct TsurValues {
    std::int64_t iterations = 0;  // adjustment passes made
    double rho = 0;
    double chiSquare1 = 0;
    double chiSquare5 = 0;
    double sigma1 = 0;
    double sigma5 = 0;
    bool beyondTable = false;  // more observations than the table has degrees of freedom
};

TsurValues tsurTest(const TsurInputs& in, TsurWork& work);

// The sample variance of the logs of the observed own expenditures (a non-positive one
// counts as log 0); not defined for fewer than two observations.
struct LogVariance {
    double value = 0;
    bool defined = false;
};
LogVariance logVariance(const core::Matrix& cost, std::ptrdiff_t columns, std::ptrdiff_t observed,
                        double observations);

// Writes the 37 critical values of each level.
void fillChiSquare(core::Matrix& at1, core::Matrix& at5);
// The entry of the chi-square vectors for n observations (n >= 1).
std::size_t chiSquareEntry(double n);

inline constexpr const char* kChiSquareLimitCaption = "Inappropriate Chi-square Value";
inline constexpr const char* kChiSquareLimitText =
    "The number of observations exceeds the maximum degrees of freedom for the chi-square "
    "statistic.  Kavrel only gives a chi-square value upto 100 degrees of freedom.  You should "
    "compute the appropriate chi-square value which has a standard normal distribution after "
    "100 degrees of freedom.";

}  // namespace kavrel::analysis
