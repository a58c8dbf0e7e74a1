// The components of a bit relation against its closure, and the GARP violations found
// from them against the scan over the closure: random relations across the 64-bit word
// boundaries, and expenditure matrices with ties, zeros, repeated bundles and NaN; for at most
// 64 observations, the violations from the closure on words as well.
#include "analysis/components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "analysis/closure.h"
#include "analysis/relation.h"
#include "analysis/transpose.h"

namespace kavrel::analysis {
namespace {

BitRelation randomBits(std::size_t size, double density, std::mt19937_64& random) {
    std::bernoulli_distribution related(density);
    BitRelation bits(size);
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = 0; j < size; ++j)
            if (related(random))
                bits.set(i, j);
    return bits;
}

TEST(Components, TransposeMovesEveryBitOfTheFirstObservations) {
    std::mt19937_64 random(11);
    struct Case {
        std::size_t size, n;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{63, 63}, Case{64, 64}, Case{65, 65},
                         Case{130, 130}, Case{300, 257}, Case{300, 200}}) {
        SCOPED_TRACE(testing::Message() << c.size << " wide, first " << c.n);
        const BitRelation bits = randomBits(c.size, 0.3, random);
        BitRelation transposed(c.n);
        transposeBits(bits, c.n, transposed);
        long wrong = 0;
        for (std::size_t i = 0; i < c.n; ++i)
            for (std::size_t j = 0; j < c.n; ++j)
                wrong += transposed.test(j, i) != bits.test(i, j);
        EXPECT_EQ(wrong, 0);
        // Nothing beyond the first n columns is set.
        for (std::size_t r = 0; r < c.n; ++r)
            for (std::size_t j = c.n; j < transposed.words() * 64; ++j)
                ASSERT_FALSE(transposed.test(r, j));
    }
}

TEST(Components, ObservationsShareAComponentExactlyWhenTheyReachEachOther) {
    std::mt19937_64 random(12);
    // Sparse relations make many small components and long chains; dense ones few large.
    for (std::size_t size : {1, 2, 5, 64, 65, 129, 200})
        for (double density : {0.0, 0.01, 0.03, 0.1, 0.5}) {
            SCOPED_TRACE(testing::Message() << size << " observations, density " << density);
            const BitRelation bits = randomBits(size, density, random);
            BitRelation closed = randomBits(size, 0, random);
            for (std::size_t i = 0; i < size; ++i)
                std::copy_n(bits.row(i), bits.words(), closed.row(i));
            closeBits(closed);
            const Components c = strongComponents(bits, size);
            ASSERT_EQ(c.of.size(), size);
            std::vector<std::int32_t> counted(c.count(), 0);
            long wrong = 0;
            for (std::size_t i = 0; i < size; ++i) {
                ++counted[static_cast<std::size_t>(c.of[i])];
                for (std::size_t j = 0; j < size; ++j) {
                    const bool mutual = i == j || (closed.test(i, j) && closed.test(j, i));
                    wrong += (c.of[i] == c.of[j]) != mutual;
                    // The numbers run in a topological order.
                    if (bits.test(i, j))
                        wrong += c.of[i] > c.of[j];
                }
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(counted, c.sizes);
        }
}

// An expenditure matrix of n observations with many violations, ties (equal costs),
// repeated bundles, zero rows and, when asked, NaN cells.
core::Matrix randomCosts(std::size_t n, bool withNaN, std::mt19937_64& random) {
    core::Matrix cost;
    EXPECT_TRUE(cost.obtain(n * n));
    std::uniform_int_distribution<int> level(1, 6);
    std::bernoulli_distribution rare(0.02);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            cost[i * n + j] = withNaN && rare(random) ? std::numeric_limits<double>::quiet_NaN()
                                                      : static_cast<double>(level(random));
    if (n > 3) {
        for (std::size_t j = 0; j < n; ++j)
            cost[3 * n + j] = 0;  // an observation that spent nothing
        for (std::size_t i = 0; i < n; ++i)
            cost[i * n + 1] = cost[i * n + 2];  // a bundle bought twice
    }
    return cost;
}

TEST(Components, GarpViolationsFromTheComponentsAreTheScanOverTheClosure) {
    std::mt19937_64 random(13);
    for (std::size_t n : {1, 2, 3, 7, 64, 65, 150, 300})
        for (bool withNaN : {false, true}) {
            SCOPED_TRACE(testing::Message() << n << " observations" << (withNaN ? ", NaN" : ""));
            const core::Matrix cost = randomCosts(n, withNaN, random);
            const auto rows = static_cast<std::ptrdiff_t>(n);
            std::vector<double> own(n);
            for (std::size_t i = 0; i < n; ++i)
                own[i] = cost[i * n + i];
            BitRelation direct(n);
            directRelation(cost, rows, rows, own.data(), direct);
            const Components components = strongComponents(direct, n);
            closeBits(direct);
            const std::vector<ObservationPair> expected =
                violatingPairs(direct, cost, rows, rows, own.data());
            EXPECT_EQ(violatingPairsOfComponents(components, cost, rows, rows, own.data()),
                      expected);
            if (n <= 64) {
                BitRelation again(n);
                directRelation(cost, rows, rows, own.data(), again);
                EXPECT_EQ(violatingPairsInOneWord(again, cost, rows, rows, own.data()), expected);
                EXPECT_EQ(anyViolatingPairInOneWord(again, cost, rows, rows, own.data()),
                          !expected.empty());
            }
            EXPECT_EQ(anyViolatingPairOfComponents(components, cost, rows, rows, own.data()),
                      !expected.empty());
        }
}

TEST(Components, GarpViolationsMatchTheClosureOnEveryRelationOfUpToFourObservations) {
    // Each pair i != j is unrelated, weakly related (a tie: E[i][j] = E[i][i]) or
    // strictly related; every observation spends 1 on its own bundle.
    for (std::size_t n = 1; n <= 4; ++n) {
        const std::size_t pairs = n * (n - 1);
        std::size_t relations = 1;
        for (std::size_t k = 0; k < pairs; ++k)
            relations *= 3;
        core::Matrix cost;
        ASSERT_TRUE(cost.obtain(n * n));
        const std::vector<double> own(n, 1.0);
        const auto rows = static_cast<std::ptrdiff_t>(n);
        long wrong = 0;
        for (std::size_t code = 0; code < relations; ++code) {
            std::size_t left = code;
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t j = 0; j < n; ++j) {
                    if (i == j) {
                        cost[i * n + j] = 1;
                        continue;
                    }
                    const double state[] = {2.0, 1.0, 0.5};  // unrelated, weak, strict
                    cost[i * n + j] = state[left % 3];
                    left /= 3;
                }
            BitRelation direct(n);
            directRelation(cost, rows, rows, own.data(), direct);
            const Components components = strongComponents(direct, n);
            const std::vector<ObservationPair> inOneWord =
                violatingPairsInOneWord(direct, cost, rows, rows, own.data());
            closeBits(direct);
            const std::vector<ObservationPair> expected =
                violatingPairs(direct, cost, rows, rows, own.data());
            wrong +=
                violatingPairsOfComponents(components, cost, rows, rows, own.data()) != expected;
            wrong += inOneWord != expected;
        }
        EXPECT_EQ(wrong, 0) << n << " observations";
    }
}

TEST(Components, ConsistentDataHaveNoViolation) {
    // Each observation spends the most on its own bundle: the relation is an order.
    const std::size_t n = 100;
    core::Matrix cost;
    ASSERT_TRUE(cost.obtain(n * n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            cost[i * n + j] = i >= j ? static_cast<double>(j) : 2.0 * n;
    std::vector<double> own(n);
    for (std::size_t i = 0; i < n; ++i)
        own[i] = cost[i * n + i];
    BitRelation direct(n);
    directRelation(cost, 100, 100, own.data(), direct);
    const Components components = strongComponents(direct, n);
    EXPECT_EQ(components.count(), n);
    EXPECT_TRUE(violatingPairsOfComponents(components, cost, 100, 100, own.data()).empty());
    EXPECT_FALSE(anyViolatingPairOfComponents(components, cost, 100, 100, own.data()));
}

}  // namespace
}  // namespace kavrel::analysis
