// Bronars' power of the GARP test: how often data that pay no heed to preferences, drawn
// uniformly on the observed budget lines, would have failed it; and Beatty and Crawford's
// predictive success, which sets the observed data's pass against that.
//
// A random data set keeps each observation's prices and budget (E[i][i]) and spends the
// budget in shares drawn from the flat Dirichlet distribution (exponential draws, each
// divided by their sum): x_ig = share_g * budget_i / p_ig (0 for a good whose price is not
// positive). Draw k of a seed is made from that seed and k alone, so the same seed gives
// the same result on any number of threads.
#pragma once

#include <cstdint>

#include "measures/demand.h"

namespace kavrel::measures {

struct Power {
    double bronars = 0;           // share of the draws that violate GARP
    std::int64_t draws = 0;
    std::uint64_t seed = 0;
    double standardError = 0;     // sqrt(p (1 - p) / draws)
    double predictiveSuccess = 0;  // (1 if the data pass GARP, else 0) - (1 - bronars)
};

// `draws` random data sets (at least 1), shared out in `parts` parts (0: one a core).
Power bronarsPower(const Demand& d, std::int64_t draws, std::uint64_t seed, std::size_t parts = 0);

}  // namespace kavrel::measures
