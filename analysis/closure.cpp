#include "analysis/closure.h"

#include <algorithm>
#include <cstdint>

#include "core/parallel.h"

namespace kavrel::analysis {
namespace {

constexpr std::size_t kChunk = BitRelation::kChunk;

// target |= source over `words` words, a multiple of kChunk; the rows never overlap.
void unite(std::uint64_t* __restrict target, const std::uint64_t* __restrict source,
           std::size_t words) {
    for (std::size_t w = 0; w < words; w += kChunk)
        for (std::size_t c = 0; c < kChunk; ++c)
            target[w + c] |= source[w + c];
}

// Relations smaller than twice this are closed on one thread: meeting for every 64
// intermediate observations would cost the threads more than they save.
constexpr std::size_t kClosureRowsPerThread = 128;

constexpr std::size_t kWordBits = BitRelation::kWordBits;

// The observations first..last - 1 of one word of the rows (first a multiple of 64) as
// intermediates. The first step closes their own rows among themselves, Warshall's way
// with the intermediate outermost; afterwards each of those rows holds everything its
// observation reaches through intermediates up to last - 1.
void closePivots(BitRelation& bits, std::size_t first, std::size_t last) {
    const std::size_t words = bits.words();
    for (std::size_t k = first; k < last; ++k)
        for (std::size_t r = first; r < last; ++r)
            if (r != k && bits.test(r, k))
                unite(bits.row(r), bits.row(k), words);
}

// The second step, for any other row: it takes the row of every observation of the word
// that it reaches, including those it only reaches through the rows it takes, in any
// order. Every row taken holds only what the row's observation reaches, and so the row
// grows towards its closure and never beyond it; once the last word is done, each row
// holds its closure. A pivot's row already holds the rows of the pivots it reaches (the
// first step closed them), so those are never taken after it.
void takePivots(BitRelation& bits, std::size_t i, std::size_t first, std::size_t last) {
    const std::size_t words = bits.words();
    const std::size_t w = first / kWordBits;
    const std::uint64_t inWord =
        last - first == kWordBits ? ~std::uint64_t{0} : (std::uint64_t{1} << (last - first)) - 1;
    std::uint64_t* row = bits.row(i);
    std::uint64_t taken = 0;
    while (std::uint64_t pending = row[w] & inWord & ~taken) {
        const std::uint64_t lowest = pending & (~pending + 1);
        const std::uint64_t* pivot =
            bits.row(first + static_cast<std::size_t>(__builtin_ctzll(lowest)));
        taken |= lowest | (pivot[w] & inWord);
        unite(row, pivot, words);
    }
}

// The closure of the first n rows and columns, which are all the relation has (bits
// beyond n are 0). For each word, the first step on the calling thread, then the other
// rows shared out among the cores.
void closeWhole(BitRelation& bits, std::size_t n) {
    const std::size_t parts = core::threadsForRows(n, kClosureRowsPerThread);
    for (std::size_t first = 0; first < n; first += kWordBits) {
        const std::size_t last = std::min(first + kWordBits, n);
        closePivots(bits, first, last);
        core::forRowParts(n, parts, [&](std::size_t, std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                if (i < first || i >= last)
                    takePivots(bits, i, first, last);
        });
    }
}

}  // namespace

void closeBits(BitRelation& relation) {
    closeWhole(relation, relation.size());
}

void closeBits(BitRelation& relation, std::size_t n) {
    n = std::min(n, relation.size());
    if (n == relation.size()) {
        closeWhole(relation, n);
        return;
    }
    // The first n observations on their own, then back into their place.
    BitRelation part(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (relation.test(i, j))
                part.set(i, j);
    closeWhole(part, n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (part.test(i, j))
                relation.set(i, j);
}

}  // namespace kavrel::analysis
