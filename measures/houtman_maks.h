// Houtman and Maks' index: the largest number of observations whose subset satisfies
// GARP, and the observations dropped to get there.
//
// Only observations that share a strongly connected component of the direct relation can
// lie on a violating cycle, so each component that holds a violation is solved on its own
// and every other observation is kept. A component is solved exactly as a mixed-integer
// program (CBC): keep_i in {0, 1}; a weak order of utility levels U_i with psi_ij = 1
// exactly when U_i >= U_j; a kept i directly revealed preferred to a kept j ranks at least
// as high (psi_ij = 1); a kept j strictly directly preferred to a kept i ranks strictly
// higher (psi_ij = 0). The kept subset satisfies GARP exactly when such an order exists.
// Within the time limit the solution is exact; beyond it, the best subset found and the
// proven bound are given, marked as not exact.
#pragma once

#include <cstdint>
#include <vector>

#include "measures/demand.h"

namespace kavrel::measures {

struct HoutmanMaks {
    std::int64_t kept = 0;
    std::vector<std::ptrdiff_t> dropped;  // observations (from 0), in order
    bool exact = true;                    // proven largest
    std::int64_t bound = 0;               // at most this many can be kept
};

// `seconds` bounds the whole solve (0: no bound).
HoutmanMaks houtmanMaks(const Demand& d, double seconds);

}  // namespace kavrel::measures
