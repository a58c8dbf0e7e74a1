// Columns of a square matrix for loops that walk it by rows: the tests need cell (j, i)
// for every j while they walk row i, and reading it down the matrix would touch one
// cache line per cell. The reader copies a few columns at a time, reading each row once
// for all of them.
#pragma once

#include <cstddef>
#include <vector>

#include "core/block.h"

namespace kavrel::analysis {

class ColumnReader {
  public:
    // The first n rows and columns of `matrix` (`columns` columns). The matrix must not
    // change while the reader is in use.
    ColumnReader(const core::Matrix& matrix, std::ptrdiff_t columns, std::ptrdiff_t n);

    // Column i (1-based): entry j - 1 holds cell (j, i). Valid until the next call.
    const double* column(std::ptrdiff_t i);
    // The diagonal: entry j - 1 holds cell (j, j).
    const double* diagonal() const { return diagonal_.data(); }

  private:
    static constexpr std::ptrdiff_t kBlock = 32;  // columns per visit of a row: four cache lines

    const core::Matrix& matrix_;
    std::ptrdiff_t columns_;
    std::ptrdiff_t n_;
    std::ptrdiff_t first_ = 0;   // first column of the block held, 0 for none
    std::vector<double> block_;  // kBlock columns of n values each
    std::vector<double> diagonal_;
};

}  // namespace kavrel::analysis
