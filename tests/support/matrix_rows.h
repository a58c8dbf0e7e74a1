// Matrices of the analysis state as plain rows of values, for tests that fill or compare
// them.
#pragma once

#include <cstddef>
#include <vector>

#include "core/block.h"

namespace kavrel::testing {

using Rows = std::vector<std::vector<double>>;

// Rows 1..rows and columns 1..columns of a matrix with `columns` columns.
inline Rows rowsOf(const core::Matrix& matrix, long columns, long rows) {
    Rows all(static_cast<std::size_t>(rows > 0 ? rows : 0));
    for (long r = 1; r <= rows; ++r)
        for (long c = 1; c <= columns; ++c)
            all[static_cast<std::size_t>(r - 1)].push_back(core::element(matrix, columns, r, c));
    return all;
}

// Writes `values` into the first rows of a matrix with `columns` columns; each row must
// have `columns` values (checked by the caller).
inline void putRows(core::Matrix& matrix, long columns, const Rows& values) {
    for (std::size_t r = 0; r < values.size(); ++r)
        for (std::size_t c = 0; c < values[r].size(); ++c)
            core::element(matrix, columns, static_cast<std::ptrdiff_t>(r + 1),
                          static_cast<std::ptrdiff_t>(c + 1)) = values[r][c];
}

}  // namespace kavrel::testing
