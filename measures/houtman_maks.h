// Houtman and Maks' index: the largest number of observations whose subset satisfies
// GARP, and the observations dropped to get there.
//
// Only observations that share a strongly connected component of the direct relation can
// lie on a violating cycle, so each component that holds a violation is solved on its own
// and every other observation is kept. In a component, a greedy pass first finds a large
// subset that satisfies GARP (dropping the observation with the most violations until
// none is left, then taking back what fits). Then a mixed-integer program (CBC) over
// keep_i in {0, 1} keeps no violating cycle whole; its cycles are added as they are met:
// solved with the cycles known, its solution either satisfies GARP (and is the largest
// subset) or keeps cycles that join the program for the next solve. Within the time limit
// the solution is exact; beyond it, the best subset found and the proven bound are given,
// marked as not exact.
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
