// Varian's efficiency index: an efficiency e_i for each observation (i directly revealed
// preferred to j when e_i E[i][i] >= E[i][j], strictly when >), each as large as it can be
// while the data satisfy GARP with them; the index is the least sum(1 - e_i) divided by n.
//
// Only observations in a strongly connected component of the direct relation that holds a
// violation need an efficiency below 1; each such component is solved on its own as a
// mixed-integer program (CBC) that undoes a relation on every violating cycle (e_i at or
// below E[i][j] / E[i][i] for one of its relations i -> j), the cycles added as its
// solutions meet them, started from the efficiencies that the order of the critical cost
// efficiency index, applied alike to all, gives. Once a solution leaves no violating cycle,
// the relations it keeps rank the observations, and each e_i is exact: the least ratio
// E[i][j] / E[i][i] of the observations j ranked at or above i (1 when there is none), the
// bound that it may reach (j at its own level) or approach (j above it), as the critical
// cost efficiency index does. Within the time limit the efficiencies are proven best;
// beyond it the best found are given, marked as not exact.
#pragma once

#include <vector>

#include "measures/demand.h"

namespace kavrel::measures {

struct VarianIndex {
    double index = 0;                 // sum(1 - e_i) / n
    std::vector<double> efficiencies;  // e_i, one per observation
    bool exact = true;
};

VarianIndex varianIndex(const Demand& d, double seconds);

}  // namespace kavrel::measures
