// The order in which a power draw makes its observations (power.h): those whose budget
// lines cross most first, so that a pair of random bundles related both ways, which fails
// GARP, is found early and the rest of the draw need not be made. A draw's verdict does not
// depend on the order: each observation's bundle comes from its own place in the draw's
// random numbers, and GARP holds or fails whatever the observations' order.
#pragma once

#include <cstddef>
#include <vector>

#include "measures/demand.h"

namespace kavrel::measures {

struct DrawOrder {
    std::vector<std::ptrdiff_t> observations;  // in the order they are drawn
    // Theirs in that order: the prices row by row, the budgets E[i][i], and the prices
    // good by good (good g of the t-th at g * n + t).
    std::vector<double> prices, budgets, pricesByGood;
};

// For at most kWordRelationLimit observations, greedily: first a pair nearest to crossing,
// then each time the observation nearest to crossing one already taken (n^2 pairs looked
// at twice). Beyond, the observations' own order, where random bundles of so many cross at
// once anyway.
DrawOrder drawOrder(const Demand& d);

}  // namespace kavrel::measures
