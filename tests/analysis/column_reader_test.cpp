// The column reader gives every column and the diagonal as the matrix holds them, in any
// order of columns, across the edges of its blocks.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "analysis/column_reader.h"

namespace kavrel::analysis {
namespace {

TEST(ColumnReader, GivesEachColumnAndTheDiagonal) {
    // 70 of 75 columns: two whole blocks and a part; the last 5 columns are not read.
    const std::ptrdiff_t columns = 75;
    const std::ptrdiff_t n = 70;
    core::Matrix m;
    if (!m.obtain(static_cast<std::size_t>(n * columns)))
        throw std::bad_alloc();
    for (std::ptrdiff_t r = 1; r <= n; ++r)
        for (std::ptrdiff_t c = 1; c <= columns; ++c)
            core::element(m, columns, r, c) = static_cast<double>(r * 1000 + c);

    ColumnReader reader(m, columns, n);
    for (std::ptrdiff_t j = 1; j <= n; ++j)
        EXPECT_EQ(reader.diagonal()[j - 1], static_cast<double>(j * 1000 + j));
    const std::vector<std::ptrdiff_t> order = {1, 2, 32, 33, 64, 65, 70, 31, 1, 69, 40};
    for (std::ptrdiff_t i : order) {
        const double* column = reader.column(i);
        for (std::ptrdiff_t j = 1; j <= n; ++j)
            ASSERT_EQ(column[j - 1], static_cast<double>(j * 1000 + i)) << i << "," << j;
    }
}

}  // namespace
}  // namespace kavrel::analysis
