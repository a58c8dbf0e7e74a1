// The expenditure matrix of prices and quantities, which every test reads.
#pragma once

#include <cstddef>

#include "core/block.h"

namespace kavrel::core {

// The expenditure matrix of `rows` observations (rows of `columns` values in `cost`): cell
// (i, j) is the cost of bundle j at the prices of i, the products added good after good.
// Prices and quantities are rows of priceColumns and quantityColumns values.
void fillExpenditures(const double* prices, std::ptrdiff_t priceColumns, const double* quantities,
                      std::ptrdiff_t quantityColumns, std::ptrdiff_t rows, std::ptrdiff_t goods,
                      Matrix& cost, std::ptrdiff_t columns);

}  // namespace kavrel::core
