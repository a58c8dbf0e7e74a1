// The least share over the violating cycles of a component that visit each member once,
// where ties (E[i][i] = E[i][j]) form cycles of their own: a walk may then go round a tie
// cycle as often as it likes, so the closed walks tell nothing, and the least share over
// simple cycles is as hard as a longest cycle. Three steps, each starting from the best
// cycle known:
// 1. Seeds: for each strict relation a -> b, cheapest first, a long path of ties from b
//    back to a, each step to the member with the fewest ways on (Warnsdorff's rule for
//    long paths): a long cycle of ties with one cheap strict step.
// 2. Local improvement of each seed and of the starting cycle: a member is put in
//    between two neighbours, or taken out from between them, while the share falls.
// 3. Branch and bound: a depth-first search from each member over paths through members
//    that spend less (cheapest steps first), each path cut where even its best completion
//    could not beat the least share known: every member that may still join, joining at
//    no gain, and the least strict relation among them still to come if none was taken.
// Every cycle kept is a real violating cycle, its share summed as cycleMoneyPump does.
#pragma once

#include "measures/money_pump_component.h"

namespace kavrel::measures::pump {

// Replaces `least` (a violating cycle of c on entry) by the least found, never one of a
// larger share. True when the search completed: no violating simple cycle of c pumps a
// share below the one given by more than a few units in the last place of a double.
// False when `work` ran out first (it says why).
bool searchLeast(const Component& c, Cycle& least, Work& work);

}  // namespace kavrel::measures::pump
