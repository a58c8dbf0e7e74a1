// The axioms at an efficiency level e in [0, 1], the same for every observation. With
// R0 and P0 the direct relations of relation.h at e (i R0 j when e E[i][i] >= E[i][j],
// i P0 j when e E[i][i] > E[i][j]) and R the transitive closure of R0, the violations:
// - GARP (Varian 1982): ordered pairs (i, j), i != j, with i R j and j P0 i;
// - SARP (Houthakker 1950): ordered pairs (i, j), i != j, with different bundles, i R j
//   and j R0 i;
// - WARP (Samuelson 1938, the strict form): unordered pairs {i, j} with different
//   bundles, i R0 j and j R0 i.
// An axiom holds when it has no violation. At e = 1, GARP is the program's GARP test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "measures/demand.h"

namespace kavrel::measures {

enum class Axiom { Garp, Sarp, Warp };

struct AxiomCounts {
    std::int64_t garp = 0;
    std::int64_t sarp = 0;
    std::int64_t warp = 0;
};

// The violations of each axiom at e (the closure on all cores).
AxiomCounts violationsAt(const Demand& d, double e);

// Whether the axiom holds at e, in n^2 steps (through the strongly connected components
// of R0: GARP fails exactly when a strict relation joins two observations of one
// component, SARP when any relation joins two different bundles of one; up to
// kWordRelationLimit observations, on one word a row, small_relation.h). `classes` are
// the bundle classes of the data (bundleClasses); GARP reads none and may be given none.
bool holdsAt(Axiom axiom, const Demand& d, double e, const std::vector<std::ptrdiff_t>& classes);

// The strongly connected components of the direct relation at e = 1 that hold a GARP
// violation (a strict relation between two of their members), each as its members in
// order: only their observations can lie on a violating cycle.
std::vector<std::vector<std::ptrdiff_t>> violatingComponents(const Demand& d);

}  // namespace kavrel::measures
