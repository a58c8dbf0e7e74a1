// Homotheticity (Varian, 1983): the data are rationalised by a homothetic utility exactly
// when every cycle i_1 -> i_2 -> ... -> i_k -> i_1 keeps
//   prod E[i_s][i_{s+1}] / E[i_s][i_s] >= 1,
// and the homothetic efficiency (Heufer and Hjertstrand, 2019) is the least geometric mean
// of a cycle's ratios, at most 1.
//
// The least mean of the ratios' logarithms is found by policy iteration (Howard's,
// cycle_ratio_howard.h); the verdict is exact (cycle_verdict.h): a cycle fails when the
// product of the expenditures E[i_s][i_{s+1}] is below the product of the E[i_s][i_s],
// both taken as exact rationals. An observation that spends nothing is on no failing
// cycle (the products' right side is 0); a bundle that costs nothing at another's prices
// that spends something fails every cycle through both, at an efficiency of 0.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "measures/demand.h"

namespace kavrel::measures {

struct Homothetic {
    bool holds = true;
    double efficiency = 1;              // the least geometric mean of a cycle's ratios, <= 1
    std::vector<std::ptrdiff_t> cycle;  // the cycle of the least product (empty for n < 2)
    bool converged = true;              // the policy iteration ended by its proof
    std::string error;  // why it could not be made (its logarithms take n^2 doubles), if so
};

// Stops when `cancel` is set: then not converged, and neither verdict nor value is made.
Homothetic homothetic(const Demand& d, const std::atomic<bool>* cancel = nullptr);

}  // namespace kavrel::measures
