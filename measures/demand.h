// What the measures read of a data set: the expenditure matrix, and the prices and
// quantities it was made from. Views only: the data stay where they are.
#pragma once

#include <cstddef>
#include <vector>

#include "core/analysis_state.h"
#include "core/block.h"

namespace kavrel::measures {

struct Demand {
    const core::Matrix& cost;  // cost[i][j] = p_i . x_j, `columns` columns
    std::ptrdiff_t columns;
    std::ptrdiff_t n;          // observations
    const double* prices;      // n x goods, row by row
    const double* quantities;  // n x goods, row by row
    std::ptrdiff_t goods;

    double at(std::ptrdiff_t i, std::ptrdiff_t j) const {  // from 0
        return cost[static_cast<std::size_t>(i * columns + j)];
    }
    double own(std::ptrdiff_t i) const { return at(i, i); }
};

// The data of the analysis state: its expenditure matrix over the observations its tests
// read, and its price and quantity blocks (as many goods as both hold).
Demand demandOf(const core::AnalysisState& s);

// For each observation, the number (from 0) of the first observation with the same bundle
// (the same quantity of every good, 0 and -0 alike; a NaN matches only the same NaN): two
// observations buy the same bundle exactly when their numbers agree.
std::vector<std::ptrdiff_t> bundleClasses(const Demand& d);

}  // namespace kavrel::measures
