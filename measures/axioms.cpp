#include "measures/axioms.h"

#include <algorithm>

#include "analysis/closure.h"
#include "core/bit_relation.h"
#include "core/parallel.h"
#include "measures/components.h"
#include "measures/relation.h"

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

}  // namespace

AxiomCounts violationsAt(const Demand& d, double e) {
    const std::size_t n = count(d);
    const std::vector<std::ptrdiff_t> classes = bundleClasses(d);
    core::BitRelation closure(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i != j && related(d, e, i, j))
                closure.set(i, j);
    core::BitRelation direct(n);
    for (std::size_t i = 0; i < n; ++i)
        std::copy(closure.row(i), closure.row(i) + closure.words(), direct.row(i));
    analysis::closeBits(closure);

    std::vector<AxiomCounts> parts = core::collectRowRanges<AxiomCounts>(
        n, core::kRowsPerThread, [&](std::size_t first, std::size_t last, auto& found) {
            AxiomCounts part;
            for (std::size_t i = first; i < last; ++i)
                for (std::size_t j = 0; j < n; ++j) {
                    if (i == j)
                        continue;
                    const bool apart = classes[i] != classes[j];
                    if (closure.test(i, j) && strictly(d, e, j, i))
                        ++part.garp;
                    if (apart && closure.test(i, j) && direct.test(j, i))
                        ++part.sarp;
                    if (apart && j > i && direct.test(i, j) && direct.test(j, i))
                        ++part.warp;
                }
            found.push_back(part);
        });
    AxiomCounts total;
    for (const AxiomCounts& part : parts) {
        total.garp += part.garp;
        total.sarp += part.sarp;
        total.warp += part.warp;
    }
    return total;
}

bool holdsAt(Axiom axiom, const Demand& d, double e, const std::vector<std::ptrdiff_t>& classes) {
    const std::size_t n = count(d);
    if (axiom == Axiom::Warp) {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (classes[i] != classes[j] && related(d, e, i, j) && related(d, e, j, i))
                    return false;
        return true;
    }
    const std::vector<std::size_t> component =
        strongComponents(n, [&](std::size_t i, std::size_t j) { return related(d, e, i, j); });
    // Components are numbered from 0 as they close: with n of them, each observation is
    // alone in its own and nothing can violate.
    if (n == 0 || *std::max_element(component.begin(), component.end()) + 1 == n)
        return true;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j || component[i] != component[j])
                continue;
            const bool violates = axiom == Axiom::Garp
                                      ? strictly(d, e, i, j)
                                      : classes[i] != classes[j] && related(d, e, i, j);
            if (violates)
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
