// Varian's efficiency index (Varian 1990, 1993): an efficiency e_i for each observation
// instead of one for all, each as large as it can be while the data satisfy GARP with the
// relations of relation.h at those efficiencies (i R0 j when e_i E[i][i] >= E[i][j],
// strictly when >):
//   V = min { sum_i (1 - e_i) / n : e in [0, 1]^n, the data satisfy GARP at e },
// a least value that may be approached rather than reached (as the critical cost
// efficiency index is): each e_i ends at a ratio r_ij = E[i][j] / E[i][i] or at 1.
//
// Only observations in a strongly connected component of R0 (at e = 1) that holds a
// violation need an efficiency below 1; each such component is solved on its own. With
// r_ab the ratio of a relation a -> b of the data (r_ab <= 1, not below 0), a violating
// cycle is undone when e_a <= r_ab for one of its relations with r_ab > 0 (or, made of
// relations at 0 alone, when every e_a on it is 0). For a set C of violating cycles, and
// for each member a the distinct ratios r_a1 < ... < r_am of its relations on them
// (r_a,m+1 = 1), the program
//   maximise    sum_a e_a
//   subject to  y_at <= y_a,t+1                                 for each a and t < m
//               e_a + sum_t (r_a,t+1 - r_at) y_at <= 1           for each a
//               sum over the relations a -> b of c with r_ab > 0 of y_a,t(r_ab) >= 1
//                                                               for each cycle c in C
//               e_a <= 0                  for each a on a cycle of C of ratios 0 alone
//               e_a in [0, 1], y_at in {0, 1}
// (y_at = 1 when e_a <= r_at: a staircase, so that e_a <= r_at for the first t with
// y_at = 1) bounds the efficiencies. C starts with the violating pairs at e = 1; each
// solution that still leaves violating cycles adds a few of them (cycles.h) and the
// program is solved again, started from the best efficiencies known, first those of the
// critical cost efficiency index applied alike to all. Once a solution leaves no
// violating cycle, the relations it keeps rank the observations, and each e_i is exact:
// the least ratio r_ij of the observations j ranked at or above i (1 when there is none),
// the bound that it may reach (j at its own level) or approach (j above it).
//
// The work of the budget is counted in the solver's branch-and-bound nodes over all the
// programs of all components (each program's first node counts one). With the same data
// and work limit the result is the same on any machine and thread count; only the
// wall-clock guard can cut a search short by the clock, and the result then says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "measures/budget.h"
#include "measures/demand.h"

namespace kavrel::measures {

struct VarianIndex {
    double index = 0;                  // sum(1 - e_i) / n
    std::vector<double> efficiencies;  // e_i, one per observation
    bool exact = true;                 // proven least: stopped == No
    Stopped stopped = Stopped::No;     // why the search gave its best found instead
    std::int64_t rounds = 0;           // programs solved, over all components
    std::int64_t work = 0;             // work spent (solver nodes)
    std::string error;                 // when stopped == Failed: how the solver failed
};

// The index within `budget` (work 0: no limit; kDefaultWork of budget.h is the default
// that front ends pass).
VarianIndex varianIndex(const Demand& d, const Budget& budget);

}  // namespace kavrel::measures
