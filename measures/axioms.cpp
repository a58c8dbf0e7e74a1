#include "measures/axioms.h"

#include <algorithm>

#include "analysis/components.h"
#include "analysis/relation.h"
#include "core/bit_relation.h"
#include "core/parallel.h"
#include "measures/components.h"
#include "measures/relation.h"
#include "measures/small_relation.h"

namespace kavrel::measures {
namespace {

std::size_t count(const Demand& d) {
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0));
}

bool related(const Demand& d, double e, std::size_t i, std::size_t j) {
    return directlyPreferred(d, e, static_cast<std::ptrdiff_t>(i), static_cast<std::ptrdiff_t>(j));
}

bool strictly(const Demand& d, double e, std::size_t i, std::size_t j) {
    return strictlyPreferred(d, e, static_cast<std::ptrdiff_t>(i), static_cast<std::ptrdiff_t>(j));
}

// Up to kWordRelationLimit observations a check is made on one word a row
// (small_relation.h); from there to below this many it walks the relation cell by cell;
// from it on, the relation is made as bits on all cores and its components found a word at
// a time.
constexpr std::size_t kBitsFrom = 128;

// The direct relation R0 at efficiency e as bits (each product e * E[i][i] made once, as
// directlyPreferred makes it), and its components.
struct BitsAt {
    core::BitRelation direct;
    analysis::Components components;
};
BitsAt bitsAt(const Demand& d, double e) {
    const std::size_t n = count(d);
    std::vector<double> own(n);
    for (std::size_t i = 0; i < n; ++i)
        own[i] = e * d.own(static_cast<std::ptrdiff_t>(i));
    BitsAt bits{core::BitRelation(n), {}};
    analysis::directRelation(d.cost, d.columns, d.n, own.data(), bits.direct);
    bits.components = analysis::strongComponents(bits.direct, n);
    return bits;
}

// Calls visit(i, j, part) for the pairs i != j of one component, the rows shared out among
// the cores, each range counting into a part of its own.
template <typename Part, typename Visit>
std::vector<Part> forPairsInComponents(const analysis::Components& components, Visit&& visit) {
    const analysis::ComponentMembers members = analysis::membersOf(components);
    return core::collectRowRanges<Part>(
        components.of.size(), core::kRowsPerThread,
        [&](std::size_t first, std::size_t last, auto& found) {
            Part part{};
            for (std::size_t i = first; i < last; ++i) {
                const auto c = static_cast<std::size_t>(components.of[i]);
                for (std::size_t k = members.start[c]; k < members.start[c + 1]; ++k) {
                    const auto j = static_cast<std::size_t>(members.observations[k]);
                    if (j != i)
                        visit(i, j, part);
                }
            }
            found.push_back(part);
        });
}

}  // namespace

AxiomCounts violationsAt(const Demand& d, double e) {
    const std::size_t n = count(d);
    const std::vector<std::ptrdiff_t> classes = bundleClasses(d);
    if (d.n <= kWordRelationLimit)
        return SmallRelation(d, e).violations(classes);
    const BitsAt bits = bitsAt(d, e);
    // i revealed preferred to j with j related back directly puts both in one component.
    std::vector<AxiomCounts> parts = forPairsInComponents<AxiomCounts>(
        bits.components, [&](std::size_t i, std::size_t j, AxiomCounts& part) {
            const bool apart = classes[i] != classes[j];
            if (strictly(d, e, j, i))
                ++part.garp;
            if (apart && bits.direct.test(j, i))
                ++part.sarp;
        });
    // WARP reads the direct relation alone.
    std::vector<AxiomCounts> warp = core::collectRowRanges<AxiomCounts>(
        n, core::kRowsPerThread, [&](std::size_t first, std::size_t last, auto& found) {
            AxiomCounts part;
            for (std::size_t i = first; i < last; ++i)
                for (std::size_t j = i + 1; j < n; ++j)
                    if (classes[i] != classes[j] && bits.direct.test(i, j) &&
                        bits.direct.test(j, i))
                        ++part.warp;
            found.push_back(part);
        });
    parts.insert(parts.end(), warp.begin(), warp.end());
    AxiomCounts total;
    for (const AxiomCounts& part : parts) {
        total.garp += part.garp;
        total.sarp += part.sarp;
        total.warp += part.warp;
    }
    return total;
}

bool holdsAt(Axiom axiom, const Demand& d, double e, const std::vector<std::ptrdiff_t>& classes) {
    if (d.n <= kWordRelationLimit)
        return SmallRelation(d, e).holds(axiom, classes);
    const std::size_t n = count(d);
    if (axiom == Axiom::Warp && n < kBitsFrom) {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (classes[i] != classes[j] && related(d, e, i, j) && related(d, e, j, i))
                    return false;
        return true;
    }
    // Each violation lies inside a component: for WARP, i and j related both ways.
    auto violates = [&](std::size_t i, std::size_t j) {
        switch (axiom) {
            case Axiom::Garp:
                return strictly(d, e, i, j);
            case Axiom::Sarp:
                return classes[i] != classes[j] && related(d, e, i, j);
            case Axiom::Warp:
                break;
        }
        return classes[i] != classes[j] && related(d, e, i, j) && related(d, e, j, i);
    };
    if (n >= kBitsFrom) {
        const BitsAt bits = bitsAt(d, e);
        if (bits.components.count() == n)
            return true;
        const std::vector<char> any = forPairsInComponents<char>(
            bits.components,
            [&](std::size_t i, std::size_t j, char& part) { part = part || violates(i, j); });
        return std::find(any.begin(), any.end(), 1) == any.end();
    }
    const std::vector<std::size_t> component =
        strongComponents(n, [&](std::size_t i, std::size_t j) { return related(d, e, i, j); });
    // Components are numbered from 0 as they close: with n of them, each observation is
    // alone in its own and nothing can violate.
    if (n == 0 || *std::max_element(component.begin(), component.end()) + 1 == n)
        return true;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            if (i != j && component[i] == component[j] && violates(i, j))
                return false;
        }
    return true;
}

std::vector<std::vector<std::ptrdiff_t>> violatingComponents(const Demand& d) {
    const std::size_t n = count(d);
    const std::vector<std::size_t> component =
        strongComponents(n, [&](std::size_t i, std::size_t j) { return related(d, 1.0, i, j); });
    std::vector<std::vector<std::ptrdiff_t>> members(n);
    for (std::size_t i = 0; i < n; ++i)
        members[component[i]].push_back(static_cast<std::ptrdiff_t>(i));
    std::vector<std::vector<std::ptrdiff_t>> violating;
    for (std::vector<std::ptrdiff_t>& list : members) {
        bool violates = false;
        for (std::ptrdiff_t i : list)
            for (std::ptrdiff_t j : list)
                violates = violates || (i != j && strictly(d, 1.0, static_cast<std::size_t>(i),
                                                           static_cast<std::size_t>(j)));
        if (violates)
            violating.push_back(std::move(list));
    }
    return violating;
}

}  // namespace kavrel::measures
