// The checks on one word a row against the definitions taken literally, cell by cell, on
// expenditure matrices set cell by cell: every relation of 3 and 4 observations, and
// random ones with ties, zeros, negative and NaN expenditures and bundles bought twice, on
// both sides of the word's 64 observations (where holdsAt and violationsAt take their
// other paths).
#include "measures/small_relation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <random>
#include <string>

#include "tests/measures/random_demand.h"

namespace kavrel::measures {
namespace {

using testing::Relation;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// n observations of one good, i buying quantity bundle[i], with the expenditure matrix
// `cells` as given (row by row) rather than made from prices: the checks read nothing else.
testing::DemandData cellsOf(std::ptrdiff_t n, const std::vector<double>& cells,
                            const std::vector<double>& bundle) {
    testing::DemandData data;
    data.n = n;
    data.goods = 1;
    data.prices.assign(static_cast<std::size_t>(n), 1.0);
    data.quantities = bundle;
    if (!data.cost.obtain(cells.size()))
        throw std::bad_alloc();
    std::copy(cells.begin(), cells.end(), data.cost.data());
    return data;
}

// The three counts of axioms.h, each pair looked at, with the closure by Warshall's loop
// on flags (a flat n x n table, quick enough for the sanitizers' builds).
AxiomCounts literalCounts(const Demand& d, double e, const std::vector<std::ptrdiff_t>& classes) {
    const auto n = static_cast<std::size_t>(d.n);
    auto at = [&](std::size_t i, std::size_t j) {
        return d.at(static_cast<std::ptrdiff_t>(i), static_cast<std::ptrdiff_t>(j));
    };
    std::vector<unsigned char> r0(n * n), p0(n * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            r0[i * n + j] = e * at(i, i) >= at(i, j);
            p0[i * n + j] = e * at(i, i) > at(i, j);
        }
    std::vector<unsigned char> r = r0;
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i)
            if (r[i * n + k])
                for (std::size_t j = 0; j < n; ++j)
                    r[i * n + j] = r[i * n + j] || r[k * n + j];
    AxiomCounts c;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j)
                continue;
            const bool apart = classes[i] != classes[j];
            c.garp += r[i * n + j] && p0[j * n + i];
            c.sarp += apart && r[i * n + j] && r0[j * n + i];
            c.warp += j > i && apart && r0[i * n + j] && r0[j * n + i];
        }
    return c;
}

// holdsAt and violationsAt (on one word a row up to 64 observations, on their other paths
// beyond) against the literal counts; `what` and `number` name the case. False after the
// first disagreement.
bool agree(const testing::DemandData& data, double e, const char* what, std::size_t number) {
    const Demand d = data.view();
    const std::vector<std::ptrdiff_t> classes = bundleClasses(d);
    const AxiomCounts want = literalCounts(d, e, classes);
    const AxiomCounts counted = violationsAt(d, e);
    const bool holds[] = {holdsAt(Axiom::Garp, d, e, classes), holdsAt(Axiom::Sarp, d, e, classes),
                          holdsAt(Axiom::Warp, d, e, classes)};
    if (counted.garp == want.garp && counted.sarp == want.sarp && counted.warp == want.warp &&
        holds[0] == (want.garp == 0) && holds[1] == (want.sarp == 0) &&
        holds[2] == (want.warp == 0))
        return true;
    ADD_FAILURE() << what << " " << number << " of " << data.n << " observations, e " << e
                  << ": counted " << counted.garp << " " << counted.sarp << " " << counted.warp
                  << ", holds " << holds[0] << holds[1] << holds[2] << "; literally " << want.garp
                  << " " << want.sarp << " " << want.warp;
    return false;
}

TEST(SmallRelationTest, EveryRelationOfFewObservationsFollowsTheDefinitions) {
    // Own expenditure 1 and each other cell strict (0.5), weak alone (1), or neither
    // (2, or NaN on every other relation): every pair R0, P0 of 3 and of 4 observations.
    // At e = 0.5 (for 3) the ties and the strict cells change places with those that
    // relate nothing. The bundles go through the partitions of the observations.
    const double kinds[] = {0.5, 1.0, 2.0};
    const std::vector<std::vector<double>> bundles[] = {
        {{0, 1, 2}, {0, 0, 2}, {0, 1, 0}, {0, 1, 1}, {0, 0, 0}},
        {{0, 1, 2, 3},
         {0, 0, 2, 3},
         {0, 1, 0, 3},
         {0, 1, 2, 1},
         {0, 0, 2, 2},
         {0, 1, 0, 1},
         {0, 0, 0, 3},
         {0, 1, 1, 1},
         {0, 0, 0, 0}}};
    for (std::ptrdiff_t n : {3, 4}) {
        const auto size = static_cast<std::size_t>(n);
        const std::size_t offDiagonal = size * (size - 1);
        std::size_t relations = 1;
        for (std::size_t c = 0; c < offDiagonal; ++c)
            relations *= 3;
        const auto& partitions = bundles[n - 3];
        for (std::size_t code = 0; code < relations; ++code) {
            std::vector<double> cells(size * size, 1.0);
            std::size_t left = code, cell = 0;
            for (std::size_t i = 0; i < size; ++i)
                for (std::size_t j = 0; j < size; ++j, ++cell)
                    if (i != j) {
                        cells[cell] = kinds[left % 3];
                        if (cells[cell] == 2.0 && code % 2 == 1)
                            cells[cell] = kNaN;
                        left /= 3;
                    }
            const testing::DemandData data =
                cellsOf(n, cells, partitions[code % partitions.size()]);
            if (!agree(data, 1.0, "relation", code) ||
                (n == 3 && !agree(data, 0.5, "relation", code)))
                return;
        }
    }
}

TEST(SmallRelationTest, RandomRelationsFollowTheDefinitionsOnBothSidesOfAWord) {
    // Cells from a few values (ties and zeros), some own expenditures 0, negative or
    // NaN, bundles from a few (so that many are bought twice); sizes up to a word, a word
    // exactly and beyond it.
    std::mt19937 random(21);
    const double values[] = {0.0, 0.25, 0.5, 1.0, 1.0, 2.0, 3.0, -1.0, kNaN};
    std::uniform_int_distribution<std::size_t> value(0, std::size(values) - 1);
    const int sizes[] = {1, 2, 5, 9, 17, 31, 40, 63, 64, 65, 80, 127};
    for (int round = 0; round < 120; ++round) {
        const int n = sizes[static_cast<std::size_t>(round) % std::size(sizes)];
        const auto size = static_cast<std::size_t>(n);
        // Dense relations, then ones where few cells relate.
        const double ownShare = round % 3 == 0 ? 1.0 : 2.5;
        std::vector<double> cells(size * size), bundle(size);
        for (std::size_t c = 0; c < cells.size(); ++c)
            cells[c] = values[value(random)];
        for (std::size_t i = 0; i < size; ++i) {
            double& own = cells[i * size + i];
            own = value(random) < 7 ? ownShare : values[value(random)];
            bundle[i] = static_cast<double>(value(random) % 4 == 0 ? i : i % 5);
        }
        const testing::DemandData data = cellsOf(n, cells, bundle);
        for (double e : {1.0, 0.0, 0.5, 0.8, 0.25, 1.0 / 3.0})
            if (!agree(data, e, "round", static_cast<std::size_t>(round)))
                return;
    }
}

TEST(SmallRelationTest, ClosureIsTheLiteralOneUpToAWord) {
    // Sparse random relations (own 1, cells 1 relate, 2 do not), the diagonal left out:
    // the closure's rows, with the chains that lead back to their start, bit for bit.
    std::mt19937 random(5);
    std::bernoulli_distribution relates(0.04);
    for (int n : {5, 33, 64}) {
        const auto size = static_cast<std::size_t>(n);
        std::vector<double> cells(size * size);
        Relation literal(size, std::vector<bool>(size));
        for (std::size_t i = 0; i < size; ++i)
            for (std::size_t j = 0; j < size; ++j) {
                literal[i][j] = i != j && relates(random);
                cells[i * size + j] = i == j || literal[i][j] ? 1.0 : 2.0;
            }
        testing::closeLiterally(literal);
        const testing::DemandData data = cellsOf(n, cells, std::vector<double>(size, 0.0));
        const SmallRelation::Rows reach = SmallRelation(data.view(), 1.0).closure();
        for (std::size_t i = 0; i < size; ++i)
            for (std::size_t j = 0; j < size; ++j)
                ASSERT_EQ((reach[i] >> j) & 1u, literal[i][j] ? 1u : 0u)
                    << "n " << n << ", cell " << i << ", " << j;
    }
}

}  // namespace
}  // namespace kavrel::measures
