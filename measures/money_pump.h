// The money pump index (Echenique, Lee and Shum, "The Money Pump as a Measure of Revealed
// Preference Violations", Journal of Political Economy 119(6), 2011): what an arbitrageur
// could take from the consumer along a violating cycle
//   i_1 R0 i_2 R0 ... R0 i_k R0 i_1   (distinct observations, i R0 j when E[i][i] >= E[i][j],
//                                       at least one relation strict: E[i][i] > E[i][j]),
// buying each i_m's bundle from it and selling it i_{m+1}'s at i_m's prices, as a share of
// the cycle's expenditure:
//   MPI(i_1 ... i_k) = sum_m (E[i_m][i_m] - E[i_m][i_{m+1}]) / sum_m E[i_m][i_m]   (i_{k+1} = i_1).
// The index is the least and the largest of these over the violating cycles (both 0 when
// GARP holds). Each share is summed in long double along the cycle from its first
// observation, so a cycle has one value however it was found.
//
// Defined: the numerator of a violating cycle is positive (its strict step), so the share
// means something exactly when its denominator is positive too. The index is undefined
// when some violating cycle spends a total of 0 or less:
// - when no observation of a violating component spends less than nothing (as with
//   prices and quantities of 0 or more), a violating cycle's total is 0 only when each of
//   its observations spends nothing, so the index is undefined exactly when those that
//   spend nothing hold a violating cycle among themselves (a strict relation within a
//   strongly connected component of theirs). An observation that spends nothing does not
//   make the index undefined on its own: 0 1 1 0 and 1 1 2 0 (prices, quantities of two
//   goods) pump (0 - 0) + (2 - 1) of 0 + 2 spent, 1/2.
// - when one spends less than nothing, whether a violating cycle spends 0 or less in total
//   is as hard as the least share itself; the index is then taken as defined only when
//   every cycle of relations in the component spends a positive total (the least mean own
//   expenditure over its cycles, by policy iteration, clears rounding), and undefined
//   otherwise: perhaps where a longer search would have found it defined, never a share
//   of a total that is not positive.
//
// Only cycles within a strongly connected component of R0 that holds a violation can
// violate, so each such component is looked at on its own.
// - The largest: a cycle of ties alone (E[i][i] = E[i][j] all round) pumps nothing, and a
//   closed walk pumps a share between those of the cycles it is made of, so the largest
//   share over the violating cycles is the largest over every closed walk: the maximum
//   cycle ratio, found by Howard's policy iteration (Cochet-Terrasson et al., 1998; Dasdan,
//   2004) in a few passes over the component's relations. Exact.
// - The least: when the ties form no cycle in the component, every cycle in it violates,
//   and the least ratio is found the same way, exactly. When they do form one, a walk may
//   go round it as often as it likes, and the least share over the violating cycles that
//   visit each observation once is as hard as finding a longest cycle (see
//   money_pump_least.h): from the least of the largest and the cycles of strict relations
//   alone, long cycles of ties through one cheap strict step, improved locally, then a
//   branch-and-bound search. Within the budget it is exact (to a few units in the last
//   place of a double); beyond it, the least found: a real violating cycle's share, at
//   most the one it started from.
//
// The budget: one unit of work is one relation looked at by the search for the least
// share; the same data and work limit give the same result on any machine and any number
// of threads. The seconds are only an outer guard, from the start of the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "measures/budget.h"
#include "measures/demand.h"

namespace kavrel::measures {

// The work the front ends give the search for the least share: 10^9 relations looked
// at, some 3 to 10 seconds of one core of a 2.6 GHz machine (10^8 to 4 x 10^8 a second),
// well inside their minute's guard, and far more than the seeds, the improvement and a
// proof need on tie-heavy data of a few thousand observations where the least is found
// (a tenth of a second to half a second at 1,000 to 2,000).
inline constexpr std::int64_t kDefaultPumpWork = 1'000'000'000;

struct MoneyPump {
    // False when a violating cycle spends nothing or less in total (see above); the
    // shares and cycles are then empty.
    bool defined = true;
    double min = 0, max = 0;
    Stopped stopped = Stopped::No;  // why the least is not proven, if it is not
    bool exact = true;              // stopped == Stopped::No: both proven
    // The cycles that give them, as observations (from 0), from the first of each.
    std::vector<std::ptrdiff_t> minCycle, maxCycle;
};

MoneyPump moneyPump(const Demand& d, const Budget& budget);

// The share pumped along `cycle` (observations from 0, each related to the next and the
// last to the first), summed from the first of them.
double cycleMoneyPump(const Demand& d, const std::vector<std::ptrdiff_t>& cycle);

}  // namespace kavrel::measures
