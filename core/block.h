// Matrix storage: one contiguous block of values stored row by row, addressed with the
// block's column count and 1-based row and column numbers. A block does not know its
// shape; every access passes the column count. A released block is empty, and
// releasing it again does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>

#include "core/fresh_memory.h"

namespace kavrel::core {

template <typename T>
class Block {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>,
                  "a block holds plain values, whose zero is all bits clear");

  public:
    // Obtains a zeroed block of `count` values (a request for none obtains one value).
    // False, with the block left empty, when the memory cannot be had. Nothing here
    // writes it (fresh_memory.h): its pages are set up as the pass that fills it first
    // touches them, on all its threads, instead of here on one.
    [[nodiscard]] bool obtain(std::size_t count) noexcept {
        release();
        const std::size_t size = count == 0 ? 1 : count;
        data_.reset(static_cast<T*>(obtainZeroed(size, sizeof(T))));
        size_ = data_ ? size : 0;
        return static_cast<bool>(data_);
    }
    void release() noexcept {
        data_.reset();
        size_ = 0;
    }

    explicit operator bool() const noexcept { return static_cast<bool>(data_); }
    T* data() noexcept { return data_.get(); }
    const T* data() const noexcept { return data_.get(); }
    std::size_t size() const noexcept { return size_; }
    T& operator[](std::size_t index) noexcept { return data_[index]; }
    const T& operator[](std::size_t index) const noexcept { return data_[index]; }

  private:
    struct Free {
        void operator()(T* values) const noexcept { std::free(values); }
    };
    std::unique_ptr<T[], Free> data_;
    std::size_t size_ = 0;
};

using Matrix = Block<double>;

// The element in `row` and `column` (both from 1) of a matrix with `columns` columns:
// element (row - 1) x columns + (column - 1) of the block. Nothing checks the numbers.
inline double& element(Matrix& matrix, std::ptrdiff_t columns, std::ptrdiff_t row,
                       std::ptrdiff_t column) noexcept {
    return matrix[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
}
inline const double& element(const Matrix& matrix, std::ptrdiff_t columns, std::ptrdiff_t row,
                             std::ptrdiff_t column) noexcept {
    return matrix[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
}

// The first element of a row, for loops that walk the row's cells in order.
inline double* rowStart(Matrix& matrix, std::ptrdiff_t columns, std::ptrdiff_t row) noexcept {
    return &element(matrix, columns, row, 1);
}
inline const double* rowStart(const Matrix& matrix, std::ptrdiff_t columns,
                              std::ptrdiff_t row) noexcept {
    return &element(matrix, columns, row, 1);
}

}  // namespace kavrel::core
