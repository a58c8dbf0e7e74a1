// The bit-set closure against Warshall's plain triple loop: every relation on up to four
// observations, random ones across the 64-bit word boundaries, and the closure over the
// first n observations only (a file holding fewer lines than described), which must leave
// every other bit as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "analysis/closure.h"

namespace kavrel::analysis {
namespace {

// A relation as plain cells, row by row.
struct Cells {
    std::size_t size;
    std::vector<char> related;
    char& at(std::size_t i, std::size_t j) { return related[i * size + j]; }
    char at(std::size_t i, std::size_t j) const { return related[i * size + j]; }
};

// Warshall's triple loop, intermediate observation outermost, over the first n.
Cells warshall(Cells m, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i)
            if (m.at(i, k))
                for (std::size_t j = 0; j < n; ++j)
                    if (m.at(k, j))
                        m.at(i, j) = 1;
    return m;
}

BitRelation bitsOf(const Cells& m) {
    BitRelation bits(m.size);
    for (std::size_t i = 0; i < m.size; ++i)
        for (std::size_t j = 0; j < m.size; ++j)
            if (m.at(i, j))
                bits.set(i, j);
    return bits;
}

// The cells where the bits and the relation differ.
long differences(const BitRelation& bits, const Cells& m) {
    long wrong = 0;
    for (std::size_t i = 0; i < m.size; ++i)
        for (std::size_t j = 0; j < m.size; ++j)
            wrong += bits.test(i, j) != (m.at(i, j) != 0);
    return wrong;
}

Cells randomCells(std::size_t size, double density, std::mt19937_64& random) {
    std::bernoulli_distribution related(density);
    Cells m{size, std::vector<char>(size * size)};
    for (char& cell : m.related)
        cell = related(random) ? 1 : 0;
    return m;
}

// Every relation on n observations, alone and as the first n of a relation two wider
// whose other cells are all set: those would join every observation to every other if
// they were read, and they must stay as they are.
TEST(CloseBits, MatchesWarshallOnEveryRelationOfUpToFourObservations) {
    for (std::size_t n = 1; n <= 4; ++n) {
        const std::size_t cells = n * n;
        for (unsigned long pattern = 0; pattern < (1ul << cells); ++pattern) {
            Cells alone{n, std::vector<char>(cells)};
            Cells wider{n + 2, std::vector<char>((n + 2) * (n + 2), 1)};
            for (std::size_t c = 0; c < cells; ++c)
                alone.related[c] = wider.at(c / n, c % n) = (pattern >> c) & 1u ? 1 : 0;
            BitRelation bits = bitsOf(alone);
            closeBits(bits);
            ASSERT_EQ(differences(bits, warshall(alone, n)), 0)
                << "n " << n << " pattern " << pattern;
            BitRelation part = bitsOf(wider);
            closeBits(part, n);
            ASSERT_EQ(differences(part, warshall(wider, n)), 0)
                << "n " << n << " pattern " << pattern;
        }
    }
}

struct RandomCase {
    std::size_t size;  // of the relation
    std::size_t n;     // the observations closed
    double density;
};

void PrintTo(const RandomCase& c, std::ostream* out) {
    *out << c.n << " of " << c.size << " at " << c.density;
}

class CloseRandomBits : public ::testing::TestWithParam<RandomCase> {};

TEST_P(CloseRandomBits, MatchesWarshall) {
    const RandomCase c = GetParam();
    std::mt19937_64 random(c.size * 100003 + c.n * 101 +
                           static_cast<std::uint64_t>(c.density * 1000));
    for (int round = 0; round < 5; ++round) {
        const Cells relation = randomCells(c.size, c.density, random);
        BitRelation bits = bitsOf(relation);
        if (c.n == c.size)
            closeBits(bits);
        else
            closeBits(bits, c.n);
        ASSERT_EQ(differences(bits, warshall(relation, c.n)), 0) << "round " << round;
    }
}

// Sparse relations give long chains, dense ones large cycles; the sizes and the counts
// closed straddle the 64-bit words of a row, and the largest are shared out among threads.
INSTANTIATE_TEST_SUITE_P(Whole, CloseRandomBits,
                         ::testing::Values(RandomCase{5, 5, 0.3}, RandomCase{63, 63, 0.03},
                                           RandomCase{64, 64, 0.02}, RandomCase{65, 65, 0.05},
                                           RandomCase{65, 65, 0.5}, RandomCase{129, 129, 0.01},
                                           RandomCase{200, 200, 0.006}, RandomCase{600, 600, 0.002},
                                           RandomCase{700, 700, 0.3}));
INSTANTIATE_TEST_SUITE_P(FirstObservations, CloseRandomBits,
                         ::testing::Values(RandomCase{10, 7, 0.2}, RandomCase{64, 63, 0.03},
                                           RandomCase{65, 63, 0.03}, RandomCase{65, 64, 0.02},
                                           RandomCase{66, 65, 0.05}, RandomCase{130, 63, 0.04},
                                           RandomCase{130, 64, 0.5}, RandomCase{130, 65, 0.03},
                                           RandomCase{130, 129, 0.01}, RandomCase{700, 600, 0.002},
                                           RandomCase{700, 1, 0.5}, RandomCase{65, 0, 0.5}));

TEST(CloseBits, AFirstCountBeyondTheSizeClosesTheWholeRelation) {
    std::mt19937_64 random(7);
    const Cells relation = randomCells(70, 0.03, random);
    BitRelation bits = bitsOf(relation);
    closeBits(bits, 1000);
    EXPECT_EQ(differences(bits, warshall(relation, 70)), 0);
}

}  // namespace
}  // namespace kavrel::analysis
