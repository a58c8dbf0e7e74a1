// A straightforward implementation of the three tests that follows the described loops
// on plain nested vectors of doubles (0-based), for the property tests, and the random
// small data sets they run on.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "analysis/relation.h"

namespace kavrel::testing {

using Square = std::vector<std::vector<double>>;
using analysis::ObservationPair;

struct Plain {
    std::vector<ObservationPair> warp;
    std::int64_t above = 0, below = 0;
    std::vector<ObservationPair> garp;
    std::vector<double> efficiencies;
    std::int64_t iterations = 0;
    double rho = 0;
    double variance = 0;
};

Plain plainRun(const Square& e);

// Small prices and quantities (observations in rows) and their expenditure matrix E = P Q'.
struct RandomData {
    int n = 0, goods = 0;
    std::vector<double> prices, quantities;
    Square costs;
};
RandomData randomData(std::mt19937& random, int smallest = 1, int largest = 7);

// E = P Q' from small prices and quantities (ties, zeros, negative values, sometimes an
// identical observation), smallest..largest observations of 1 to 3 goods.
Square randomCosts(std::mt19937& random, int smallest = 1, int largest = 7);

}  // namespace kavrel::testing
