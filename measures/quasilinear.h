// Quasilinearity (Brown and Calsamiglia, 2007): the data are rationalised by a utility
// u(x) + m exactly when they are cyclically monotone: every cycle keeps
//   sum p_{i_s} . (x_{i_{s+1}} - x_{i_s}) = sum E[i_s][i_{s+1}] - E[i_s][i_s] >= 0.
// The gap is the most negative such sum as a share of the cycle's own spending
// (sum E[i_s][i_s]), at most 0.
//
// The least share is found by policy iteration (Howard's, cycle_ratio_howard.h); the
// verdict is exact (cycle_verdict.h): a cycle fails when the sum of its E[i_s][i_{s+1}] is
// below the sum of its E[i_s][i_s], both taken as exact rationals.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "measures/demand.h"

namespace kavrel::measures {

struct Quasilinear {
    bool holds = true;
    double gap = 0;                     // the least share of a cycle's spending, <= 0
    std::vector<std::ptrdiff_t> cycle;  // the cycle of the least share (empty for n < 2)
    bool converged = true;              // the policy iteration ended by its proof
};

// Stops when `cancel` is set: then not converged, and neither verdict nor value is made.
Quasilinear quasilinear(const Demand& d, const std::atomic<bool>* cancel = nullptr);

}  // namespace kavrel::measures
