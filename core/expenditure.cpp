#include "core/expenditure.h"

#include <algorithm>
#include <vector>

#include "core/parallel.h"

namespace kavrel::core {

void fillExpenditures(const double* prices, std::ptrdiff_t priceColumns, const double* quantities,
                      std::ptrdiff_t quantityColumns, std::ptrdiff_t rows, std::ptrdiff_t goods,
                      Matrix& cost, std::ptrdiff_t columns) {
    rows = std::max<std::ptrdiff_t>(rows, 0);
    goods = std::max<std::ptrdiff_t>(goods, 0);
    // Quantities good by good, so that the inner loop walks both rows in order.
    std::vector<double> byGood(static_cast<std::size_t>(goods * rows));
    for (std::ptrdiff_t j = 0; j < rows; ++j)
        for (std::ptrdiff_t k = 0; k < goods; ++k)
            byGood[static_cast<std::size_t>(k * rows + j)] = quantities[j * quantityColumns + k];

    // E(i, j) = P(i, 1) Q(j, 1) + ... + P(i, goods) Q(j, goods): each product rounded,
    // then added in the order of the goods. The rows are independent: they are shared out
    // among the cores.
    core::forRowRanges(static_cast<std::size_t>(rows), core::kRowsPerThread,
                       [&](std::size_t first, std::size_t last) {
                           for (auto i = static_cast<std::ptrdiff_t>(first);
                                i < static_cast<std::ptrdiff_t>(last); ++i) {
                               double* row = cost.data() + i * columns;
                               std::fill_n(row, rows, 0.0);
                               const double* price = prices + i * priceColumns;
                               for (std::ptrdiff_t k = 0; k < goods; ++k) {
                                   const double p = price[k];
                                   const double* q = byGood.data() + k * rows;
                                   for (std::ptrdiff_t j = 0; j < rows; ++j)
                                       row[j] += p * q[j];
                               }
                           }
                       });
}

}  // namespace kavrel::core
