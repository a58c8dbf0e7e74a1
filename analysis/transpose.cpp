#include "analysis/transpose.h"

#include <cstdint>

#include "core/parallel.h"

namespace kavrel::analysis {
namespace {

constexpr std::size_t kBits = core::BitRelation::kWordBits;

// Transposes a 64 x 64 block of bits in place: bit c of a[r] becomes bit r of a[c]. The
// quadrants are exchanged, then the quadrants' quadrants, down to single bits.
void transposeBlock(std::uint64_t a[kBits]) {
    std::uint64_t mask = 0x00000000FFFFFFFFull;
    for (std::size_t half = 32; half != 0; half >>= 1, mask ^= mask << half)
        for (std::size_t k = 0; k < kBits; k = ((k | half) + 1) & ~half) {
            const std::uint64_t t = ((a[k] >> half) ^ a[k | half]) & mask;
            a[k] ^= t << half;
            a[k | half] ^= t;
        }
}

}  // namespace

void transposeBits(const core::BitRelation& relation, std::size_t n,
                   core::BitRelation& transposed) {
    const std::size_t blocks = (n + kBits - 1) / kBits;
    core::forRowRanges(blocks, 1, [&](std::size_t first, std::size_t last) {
        std::uint64_t block[kBits];
        for (std::size_t column = first; column < last; ++column)
            for (std::size_t band = 0; band < blocks; ++band) {
                const std::uint64_t keep = column + 1 == blocks && n % kBits != 0
                                               ? (std::uint64_t{1} << (n % kBits)) - 1
                                               : ~std::uint64_t{0};
                for (std::size_t k = 0; k < kBits; ++k) {
                    const std::size_t r = band * kBits + k;
                    block[k] = r < n ? relation.row(r)[column] & keep : 0;
                }
                transposeBlock(block);
                for (std::size_t k = 0; k < kBits && column * kBits + k < n; ++k)
                    transposed.row(column * kBits + k)[band] = block[k];
            }
    });
}

}  // namespace kavrel::analysis
