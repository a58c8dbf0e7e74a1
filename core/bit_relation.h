// A relation on n observations as bit rows: bit j of row i stands for the cell of
// observations i + 1 and j + 1 (an n x n matrix of 0 and 1 in an eighth of a byte per
// cell). Rows are padded to whole chunks of words, so that the union of two rows runs in
// fixed steps that the compiler turns into vector instructions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/fresh_memory.h"

namespace kavrel::core {

class BitRelation {
  public:
    static constexpr std::size_t kWordBits = 64;
    static constexpr std::size_t kChunk = 4;

    BitRelation() = default;
    // A relation of n observations with no pair related; std::bad_alloc when it cannot be had.
    explicit BitRelation(std::size_t n) {
        if (!obtain(n))
            throw std::bad_alloc();
    }

    // Makes the relation n observations wide with no pair related (any n, 0 too). False,
    // with the relation left empty, when the memory cannot be had.
    [[nodiscard]] bool obtain(std::size_t n) noexcept {
        release();
        const std::size_t words = wordsFor(n);
        if (n != 0 && words > static_cast<std::size_t>(-1) / sizeof(std::uint64_t) / n)
            return false;
        bits_.reset(static_cast<std::uint64_t*>(obtainZeroed(n * words, sizeof(std::uint64_t))));
        if (!bits_ && n != 0)
            return false;
        n_ = n;
        words_ = words;
        return true;
    }
    void release() noexcept {
        bits_.reset();
        n_ = 0;
        words_ = 0;
    }

    // Words one row of n observations takes.
    static std::size_t wordsFor(std::size_t n) {
        return (n + kWordBits * kChunk - 1) / (kWordBits * kChunk) * kChunk;
    }

    std::size_t size() const { return n_; }
    std::size_t words() const { return words_; }
    std::uint64_t* row(std::size_t i) { return bits_.get() + i * words_; }
    const std::uint64_t* row(std::size_t i) const { return bits_.get() + i * words_; }
    bool test(std::size_t i, std::size_t j) const {
        return (bits_[i * words_ + j / kWordBits] >> (j % kWordBits)) & 1u;
    }
    void set(std::size_t i, std::size_t j) {
        bits_[i * words_ + j / kWordBits] |= std::uint64_t{1} << (j % kWordBits);
    }

  private:
    struct Free {
        void operator()(std::uint64_t* words) const noexcept { std::free(words); }
    };
    std::size_t n_ = 0;
    std::size_t words_ = 0;
    std::unique_ptr<std::uint64_t[], Free> bits_;
};

}  // namespace kavrel::core
