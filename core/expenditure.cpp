#include "core/expenditure.h"

#include <algorithm>
#include <vector>

#include "core/parallel.h"

namespace kavrel::core {
namespace {

// Cells j to j + 7 of a row at `price`, from the quantities good by good (`rows` values a
// good): eight sums held apart (in registers) until they are stored, so that the additions
// of different cells overlap.
void fillEight(const double* price, const double* byGood, std::ptrdiff_t rows, std::ptrdiff_t goods,
               std::ptrdiff_t j, double* row) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0;
    for (std::ptrdiff_t k = 0; k < goods; ++k) {
        const double p = price[k];
        const double* q = byGood + k * rows + j;
        s0 += p * q[0];
        s1 += p * q[1];
        s2 += p * q[2];
        s3 += p * q[3];
        s4 += p * q[4];
        s5 += p * q[5];
        s6 += p * q[6];
        s7 += p * q[7];
    }
    row[j] = s0;
    row[j + 1] = s1;
    row[j + 2] = s2;
    row[j + 3] = s3;
    row[j + 4] = s4;
    row[j + 5] = s5;
    row[j + 6] = s6;
    row[j + 7] = s7;
}

// Row `row` of the expenditure matrix at `price`: eight cells at a time, then the last
// ones (fewer than eight) one by one.
void fillRow(const double* price, const double* byGood, std::ptrdiff_t rows, std::ptrdiff_t goods,
             double* row) {
    std::ptrdiff_t j = 0;
    for (; j + 8 <= rows; j += 8)
        fillEight(price, byGood, rows, goods, j, row);
    for (; j < rows; ++j) {
        double sum = 0;
        for (std::ptrdiff_t k = 0; k < goods; ++k)
            sum += price[k] * byGood[k * rows + j];
        row[j] = sum;
    }
}

}  // namespace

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
    // then added in the order of the goods, from 0. The rows are independent: they are
    // shared out among the cores.
    core::forRowRanges(static_cast<std::size_t>(rows), core::kRowsPerThread,
                       [&](std::size_t first, std::size_t last) {
                           for (auto i = static_cast<std::ptrdiff_t>(first);
                                i < static_cast<std::ptrdiff_t>(last); ++i)
                               fillRow(prices + i * priceColumns, byGood.data(), rows, goods,
                                       cost.data() + i * columns);
                       });
}

}  // namespace kavrel::core
