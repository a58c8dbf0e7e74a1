// Houtman and Maks' index (Houtman & Maks 1985): the largest number of observations whose
// subset satisfies GARP, and the observations dropped to get there,
//   HM = max { |S| : S a subset of the observations, the data of S satisfy GARP },
// GARP among S read through the direct relations of relation.h at e = 1 between members
// of S only.
//
// Only observations that share a strongly connected component of R0 can lie on a
// violating cycle, so each component that holds a violation is solved on its own and every
// other observation is kept. In a component of k members:
//
// 1. A greedy pass finds a large subset that satisfies GARP: it drops the member with the
//    most violating relations (within its component among those kept) until none is
//    left, then takes back, one by one, each dropped member that the rest still admit.
//    It runs whole, before any limit, so the result is never worse than it.
// 2. The integer program over the members a = 1..k, for a set C of violating cycles
//      maximise    sum_a keep_a
//      subject to  sum_{a in c} keep_a <= |c| - 1     for each cycle c in C
//                  keep_a in {0, 1},
//    started from the greedy subset. Its optimum bounds the index (it obeys fewer
//    conditions than the whole problem). C starts with the violating pairs; each solution
//    that still keeps violating cycles adds a few of them (cycles.h) and the program is
//    solved again: the cut loop. The first optimal solution that satisfies GARP is the
//    largest subset. Each violating solution, mended by the greedy pass, is a subset
//    kept if it is larger than the best so far.
//    A greedy choice of disjoint violating cycles bounds the index from the start (each
//    must lose a member): when the greedy subset reaches it, no program is solved.
//
// The work of the budget is counted in the solver's branch-and-bound nodes over all the
// programs of all components (each program's first node counts one, so each round of the
// cut loop costs one at least). With the same data and work limit the result is the same
// on any machine and thread count; only the wall-clock guard can cut a search short by
// the clock, and the result then says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "measures/budget.h"
#include "measures/demand.h"

namespace kavrel::measures {

struct HoutmanMaks {
    std::int64_t kept = 0;
    std::vector<std::ptrdiff_t> dropped;  // observations (from 0), in ascending order
    bool exact = true;                    // proven largest: stopped == No
    // Why the search gave its best found instead. Cancelled (Budget::cancel): the search
    // was called off, perhaps before its greedy pass was done; its subset is then no
    // answer (it may violate GARP).
    Stopped stopped = Stopped::No;
    std::int64_t bound = 0;   // at most this many can be kept
    std::int64_t rounds = 0;  // programs solved, over all components
    std::int64_t work = 0;    // work spent (solver nodes)
    std::string error;        // when stopped == Failed: how the solver failed
};

// The index within `budget` (work 0: no limit; kDefaultWork of budget.h is the default
// that front ends pass).
HoutmanMaks houtmanMaks(const Demand& d, const Budget& budget);

}  // namespace kavrel::measures
