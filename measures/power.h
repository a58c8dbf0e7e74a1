// Bronars' power of the GARP test (Bronars 1987): how often data that pay no heed to
// preferences, drawn uniformly on the observed budget lines, would have failed it,
//   power = P(random data fail GARP), estimated by the share of `draws` such data sets,
// with its standard error sqrt(power (1 - power) / draws); and Beatty and Crawford's
// predictive success (Beatty & Crawford 2011), which sets the observed data's pass
// against it:
//   predictive success = (1 if the data pass GARP, else 0) - (1 - power).
//
// A random data set keeps each observation's prices and budget (E[i][i]) and spends the
// budget in shares drawn from the flat Dirichlet distribution (exponential draws, each
// divided by their sum): x_ig = share_g * budget_i / p_ig (0 for a good whose price is not
// positive). Draw k of a seed is made from that seed and k alone, so the same seed gives
// the same result on any number of threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "measures/demand.h"

namespace kavrel::measures {

struct Power {
    double bronars = 0;  // share of the draws that violate GARP
    std::int64_t draws = 0;
    std::uint64_t seed = 0;
    double standardError = 0;      // sqrt(p (1 - p) / draws)
    double predictiveSuccess = 0;  // (1 if the data pass GARP, else 0) - (1 - bronars)
};

// `draws` random data sets (at least 1), shared out in `parts` parts (0: one a core).
// Once `cancel` (when given) is set, no further data set is drawn and the figures are no
// answer: the caller that set it discards them.
Power bronarsPower(const Demand& d, std::int64_t draws, std::uint64_t seed, std::size_t parts = 0,
                   const std::atomic<bool>* cancel = nullptr);

// The quantities of draw k of `seed` (n x goods, row by row): those whose GARP test the
// power counts. Each observation's bundle costs its budget E[i][i] at its prices, up to
// rounding (goods whose price is not positive get 0).
std::vector<double> drawnQuantities(const Demand& d, std::uint64_t seed, std::int64_t k);

}  // namespace kavrel::measures
