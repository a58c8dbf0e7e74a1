// Small random demand data for the measures' checks: prices and quantities of a few goods
// with ties, zeros and identical bundles, and the brute-force forms of the definitions.
#pragma once

#include <random>
#include <vector>

#include "core/block.h"
#include "measures/axioms.h"
#include "measures/demand.h"

namespace kavrel::measures::testing {

struct DemandData {
    std::ptrdiff_t n = 0, goods = 0;
    std::vector<double> prices, quantities;  // n x goods
    core::Matrix cost;                       // n x n, p_i . x_j

    Demand view() const { return {cost, n, n, prices.data(), quantities.data(), goods}; }
};

// n observations of `goods` goods from the given prices and quantities (row by row).
DemandData demandOf(std::ptrdiff_t n, std::ptrdiff_t goods, std::vector<double> prices,
                    std::vector<double> quantities);
// 2 to `largest` observations of 1 to 3 goods, small values with ties; sometimes a bundle
// bought twice.
DemandData randomDemand(std::mt19937& random, int largest = 12);
// n observations of `goods` goods in general position (no ties): each price drawn from
// `price` and each quantity from `quantity`, good after good.
struct Range {
    double low, high;
};
DemandData continuousDemand(std::mt19937& random, int n, int goods, Range price, Range quantity);

using Relation = std::vector<std::vector<bool>>;

// The transitive closure by Warshall's loop on booleans.
void closeLiterally(Relation& related);
// Whether no i is revealed preferred (through `related`) to a j that is strictly directly
// preferred to it (`strictly`), each pair looked at.
bool garpHoldsLiterally(Relation related, const Relation& strictly);

// The definitions taken literally: the closure by Warshall's loop on booleans, each pair
// looked at.
AxiomCounts bruteViolations(const DemandData& data, double e);
// The least upper bound of the e in [0, 1] where the axiom holds, by looking at every
// ratio and at a point between each two neighbouring ones.
double bruteIndex(Axiom axiom, const DemandData& data);

}  // namespace kavrel::measures::testing
