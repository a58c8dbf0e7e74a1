#include "analysis/column_reader.h"

#include <algorithm>

namespace kavrel::analysis {

ColumnReader::ColumnReader(const core::Matrix& matrix, std::ptrdiff_t columns, std::ptrdiff_t n)
    : matrix_(matrix),
      columns_(columns),
      n_(std::max<std::ptrdiff_t>(n, 0)),
      block_(static_cast<std::size_t>(kBlock * n_)),
      diagonal_(static_cast<std::size_t>(n_)) {
    for (std::ptrdiff_t j = 1; j <= n_; ++j)
        diagonal_[static_cast<std::size_t>(j - 1)] = core::element(matrix_, columns_, j, j);
}

const double* ColumnReader::column(std::ptrdiff_t i) {
    if (first_ == 0 || i < first_ || i >= first_ + kBlock) {
        first_ = i - (i - 1) % kBlock;
        const std::ptrdiff_t width = std::min(kBlock, n_ - first_ + 1);
        for (std::ptrdiff_t j = 1; j <= n_; ++j) {
            const double* cells = core::rowStart(matrix_, columns_, j) + (first_ - 1);
            for (std::ptrdiff_t c = 0; c < width; ++c)
                block_[static_cast<std::size_t>(c * n_ + j - 1)] = cells[c];
        }
    }
    return block_.data() + (i - first_) * n_;
}

}  // namespace kavrel::analysis
