// The best cycle ratio of a component by policy iteration (Howard's algorithm, as given
// for cycle ratios by Cochet-Terrasson, Cohen, Gaubert, Mc Gettrick and Quadrat, 1998, and
// compared with the other methods by Dasdan, 2004): the largest of
//   sum gain(i_m, i_{m+1}) / sum cost(i_m)
// over the cycles of a set of members that reach one another. Every cycle must cost a
// positive total; a cycle of ties among observations that spend nothing (cost 0, gain 0)
// is allowed and counted as a ratio of 0.
#pragma once

#include <vector>

#include "measures/money_pump_component.h"

namespace kavrel::measures::pump {

enum class Objective {
    LargestShare,    // gain pumped, cost spent: the largest share
    LeastShare,      // gain -pumped, cost spent: the least share
    LeastMeanSpent,  // gain -spent, cost 1: the least mean own expenditure
};

enum class Arcs {
    Related,  // every relation among the nodes
    Strict,   // the strict relations alone
};

struct BestCycle {
    Cycle cycle;             // members of the component
    bool converged = false;  // false: stopped by the pass limit or the time (see Work)
};

// The best cycle among `nodes` (members of c that reach one another by `arcs`). When it
// does not converge within 20 passes a node and 100 (the policy iteration needs a few in
// practice: a deterministic limit, which counts as the work's) or the time of `work` runs
// out, the best cycle of the last policy is given, not converged. Counts no work.
BestCycle bestCycle(const Component& c, const std::vector<int>& nodes, Arcs arcs, Objective objective,
                    Work& work);

}  // namespace kavrel::measures::pump
