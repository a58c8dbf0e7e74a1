// The money pump index: what an arbitrageur could take from the consumer along a
// violating cycle i_1 R0 i_2 R0 ... R0 i_k R0 i_1 (distinct observations, at least one
// relation strict), buying each i_m's bundle from it and selling it i_{m+1}'s at i_m's
// prices, as a share of the cycle's expenditure:
//   sum_m (E[i_m][i_m] - E[i_m][i_{m+1}]) / sum_m E[i_m][i_m].
// The index is the least and the largest of these over the violating cycles (both 0 when
// GARP holds).
//
// Only cycles within a strongly connected component of R0 that holds a violation can
// violate, so each such component is looked at on its own.
// - The largest: a cycle of weak relations alone (E[i][i] = E[i][j] all round) pumps
//   nothing, and a closed walk pumps a share between those of the cycles it is made of, so
//   the largest share over the violating cycles is the largest over every closed walk: the
//   maximum cycle ratio, found by policy iteration (Howard's algorithm) in a few passes
//   over the component's relations.
// - The least: when the weak-only relations form no cycle in the component, every cycle
//   in it violates, and the least ratio is found the same way. When they do form one, a
//   walk may go round it as often as it likes, and the least share over the violating
//   cycles that visit each observation once is as hard as finding a longest cycle; a
//   branch-and-bound search over those cycles finds it, within the time limit. When the
//   limit is reached, the least found so far is given, marked as not exact.
// Each share is summed in long double along the cycle from its first observation, so a
// cycle has one value however it was found.
#pragma once

#include <cstddef>
#include <vector>

#include "measures/demand.h"

namespace kavrel::measures {

struct MoneyPump {
    // False when an observation of a violating component spends nothing or less on its
    // own bundle: a share of its expenditure means nothing there.
    bool defined = true;
    double min = 0, max = 0;
    bool exact = true;  // both proven; the least is not when the search ran out of time
    // The cycles that give them, as observations (from 0), from the first of each.
    std::vector<std::ptrdiff_t> minCycle, maxCycle;
};

// `seconds` bounds the search for the least share (0: no bound).
MoneyPump moneyPump(const Demand& d, double seconds);

// The share pumped along `cycle` (observations from 0, each related to the next and the
// last to the first), summed from the first of them.
double cycleMoneyPump(const Demand& d, const std::vector<std::ptrdiff_t>& cycle);

}  // namespace kavrel::measures
