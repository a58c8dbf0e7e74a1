// The expenditure matrix against its sums written out cell by cell, bit for bit: rows of
// any length (those the blocks of eight and four cells leave over too), rows wider than the
// goods, and products of -0 and of mixed signs, whose sum from 0 is +0.
#include "core/expenditure.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace kavrel::core {
namespace {

TEST(ExpenditureTest, EachCellIsItsProductsAddedInTheOrderOfTheGoodsFromZero) {
    std::mt19937 random(3);
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.1, 3.7, 1e-300, 1e300, -2.5};
    std::uniform_int_distribution<std::size_t> value(0, std::size(values) - 1);
    for (std::ptrdiff_t rows = 1; rows <= 13; ++rows)
        for (std::ptrdiff_t goods : {1, 2, 5}) {
            // Prices and quantities in rows one wider than the goods; the matrix two wider
            // than the observations.
            const std::ptrdiff_t width = goods + 1, columns = rows + 2;
            std::vector<double> prices(static_cast<std::size_t>(rows * width)),
                quantities(prices.size());
            for (std::size_t c = 0; c < prices.size(); ++c) {
                prices[c] = values[value(random)];
                quantities[c] = values[value(random)];
            }
            Matrix cost;
            ASSERT_TRUE(cost.obtain(static_cast<std::size_t>(rows * columns)));
            fillExpenditures(prices.data(), width, quantities.data(), width, rows, goods, cost,
                             columns);
            for (std::ptrdiff_t i = 0; i < rows; ++i)
                for (std::ptrdiff_t j = 0; j < rows; ++j) {
                    double sum = 0;
                    for (std::ptrdiff_t k = 0; k < goods; ++k) {
                        const double product = prices[static_cast<std::size_t>(i * width + k)] *
                                               quantities[static_cast<std::size_t>(j * width + k)];
                        sum = sum + product;
                    }
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(
                                  cost[static_cast<std::size_t>(i * columns + j)]),
                              std::bit_cast<std::uint64_t>(sum))
                        << rows << " rows, " << goods << " goods, cell " << i << ", " << j;
                }
        }
}

}  // namespace
}  // namespace kavrel::core
