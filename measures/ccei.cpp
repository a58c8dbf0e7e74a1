#include "measures/ccei.h"

#include <algorithm>
#include <vector>

#include "core/parallel.h"
#include "measures/small_relation.h"

namespace kavrel::measures {
namespace {

// 0, 1 and the ratios E[i][j] / E[i][i] between them: the only places where a relation
// can change as e goes from 0 to 1.
std::vector<double> candidates(const Demand& d) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0));
    // Each part's rows are walked twice, to count their ratios and then to write them
    // where they go, so that the n^2 of them are held once.
    auto eachRatio = [&d](std::size_t first, std::size_t last, auto&& take) {
        for (std::size_t i = first; i < last; ++i) {
            const auto row = static_cast<std::ptrdiff_t>(i);
            const double own = d.own(row);
            if (own == 0)
                continue;
            for (std::ptrdiff_t j = 0; j < d.n; ++j) {
                const double ratio = d.at(row, j) / own;
                if (j != row && ratio > 0 && ratio < 1)
                    take(ratio);
            }
        }
    };
    const std::size_t parts = core::threadsForRows(n, core::kRowsPerThread);
    std::vector<std::size_t> start(parts + 1, 0);
    core::forRowParts(n, parts, [&](std::size_t part, std::size_t first, std::size_t last) {
        std::size_t count = 0;
        eachRatio(first, last, [&count](double) { ++count; });
        start[part + 1] = count;
    });
    for (std::size_t part = 0; part < parts; ++part)
        start[part + 1] += start[part];
    std::vector<double> values(start[parts] + 2);
    core::forRowParts(n, parts, [&](std::size_t part, std::size_t first, std::size_t last) {
        double* at = values.data() + start[part];
        eachRatio(first, last, [&at](double ratio) { *at++ = ratio; });
    });
    values[start[parts]] = 0.0;
    values[start[parts] + 1] = 1.0;
    return values;
}

// The index of an axiom that fails at e = 1, from the candidates `values` (reordered as
// the search goes).
double searchCandidates(Axiom axiom, const Demand& d, const std::vector<std::ptrdiff_t>& classes,
                        std::vector<double> values, const std::atomic<bool>* cancel) {
    // The axiom holds on a first stretch of the candidates in increasing order: find the
    // last candidate where it holds and the first where it fails. The candidates still in
    // question stay in values[first, last), all between the two found so far.
    bool anyHolds = false, anyFails = false;
    double holds = 0, fails = 1;
    std::size_t first = 0, last = values.size();
    while (first < last) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return holds;
        const std::size_t middle = first + (last - first) / 2;
        std::nth_element(values.begin() + static_cast<std::ptrdiff_t>(first),
                         values.begin() + static_cast<std::ptrdiff_t>(middle),
                         values.begin() + static_cast<std::ptrdiff_t>(last));
        const double e = values[middle];
        if (holdsAt(axiom, d, e, classes)) {
            anyHolds = true;
            holds = e;
            first = middle + 1;  // those at or above e
        } else {
            anyFails = true;
            fails = e;
            last = middle;  // those at or below e
        }
    }
    if (!anyFails)
        return 1.0;
    if (!anyHolds)
        return 0.0;
    // Between the two neighbouring candidates every relation is what it is just above the
    // lower one: strict relations of a ratio equal to it have come in, weak ones of the
    // upper one have not. GARP can fail there already (its index is then the lower one,
    // where it still holds) or hold right up to the upper one (whose weak relations make
    // it fail); SARP and WARP, which read weak relations only, always hold there.
    const double between = holds + (fails - holds) / 2;
    if (between > holds && between < fails && !holdsAt(axiom, d, between, classes))
        return holds;
    return fails;
}

// One of the searches of searchSideBySide: the candidates still in question are
// values[first, last), all between the last where the axiom held and the first where it
// failed so far.
struct SideSearch {
    bool open = false, anyHolds = false, anyFails = false;
    double holds = 0, fails = 1;
    std::size_t first = 0, last = 0;
};

// held[k] = whether axiom k holds at at[k], for each k asking: one relation an e, for the
// searches that ask the same e.
void answerAt(const Demand& d, const std::vector<std::ptrdiff_t>& classes, const Axiom (&axioms)[3],
              const double (&at)[3], const bool (&asking)[3], bool (&held)[3]) {
    for (std::size_t k = 0; k < 3; ++k) {
        if (!asking[k])
            continue;
        std::size_t same = 0;
        while (same < k && !(asking[same] && at[same] == at[k]))
            ++same;
        if (same < k)
            continue;  // answered with the relation of that search
        const SmallRelation relation(d, at[k]);
        const bool acyclic = relation.acyclic();
        for (std::size_t m = k; m < 3; ++m)
            if (asking[m] && at[m] == at[k])
                held[m] = acyclic || relation.holdsDespiteCycles(axioms[m], classes);
    }
}

// The index of each open search once its candidates are all decided, as searchCandidates
// takes it: 1 or 0 when the axiom never failed or never held; else, of the two
// neighbouring candidates, the one that the axiom's answer between them tells.
void settle(const Demand& d, const std::vector<std::ptrdiff_t>& classes, const Axiom (&axioms)[3],
            const SideSearch (&searches)[3], double (&indices)[3]) {
    double between[3] = {};
    bool asking[3] = {}, held[3] = {};
    for (std::size_t k = 0; k < 3; ++k) {
        const SideSearch& s = searches[k];
        if (!s.open)
            continue;
        if (!s.anyFails || !s.anyHolds) {
            indices[k] = s.anyFails ? 0.0 : 1.0;
            continue;
        }
        between[k] = s.holds + (s.fails - s.holds) / 2;
        asking[k] = between[k] > s.holds && between[k] < s.fails;
        indices[k] = s.fails;
    }
    answerAt(d, classes, axioms, between, asking, held);
    for (std::size_t k = 0; k < 3; ++k)
        if (asking[k] && !held[k])
            indices[k] = searches[k].holds;
}

// The three searches of searchCandidates side by side, for at most kWordRelationLimit
// observations: over the candidates sorted once (the middle of those left is then the one
// nth_element would pick), each step's relation made once for the searches that look at
// the same e, as they mostly do while their indices agree. An axiom that `passes` at e = 1
// is not searched: its index is 1.
void searchSideBySide(const Demand& d, const std::vector<std::ptrdiff_t>& classes,
                      const Axiom (&axioms)[3], const bool (&passes)[3], double (&indices)[3],
                      std::vector<double> values, const std::atomic<bool>* cancel) {
    std::sort(values.begin(), values.end());
    SideSearch searches[3];
    for (std::size_t k = 0; k < 3; ++k)
        if (!passes[k])
            searches[k] = {true, false, false, 0, 1, 0, values.size()};
    for (;;) {
        double at[3] = {};
        bool asking[3] = {}, held[3] = {};
        for (std::size_t k = 0; k < 3; ++k) {
            const SideSearch& s = searches[k];
            asking[k] = s.open && s.first < s.last;
            if (asking[k])
                at[k] = values[s.first + (s.last - s.first) / 2];
        }
        if (!asking[0] && !asking[1] && !asking[2])
            break;
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            for (std::size_t k = 0; k < 3; ++k)
                if (searches[k].open)
                    indices[k] = searches[k].holds;
            return;
        }
        answerAt(d, classes, axioms, at, asking, held);
        for (std::size_t k = 0; k < 3; ++k) {
            SideSearch& s = searches[k];
            if (!asking[k])
                continue;
            const std::size_t middle = s.first + (s.last - s.first) / 2;
            if (held[k]) {
                s.anyHolds = true;
                s.holds = at[k];
                s.first = middle + 1;
            } else {
                s.anyFails = true;
                s.fails = at[k];
                s.last = middle;
            }
        }
    }
    settle(d, classes, axioms, searches, indices);
}

}  // namespace

double ccei(Axiom axiom, const Demand& d, const std::atomic<bool>* cancel) {
    // GARP reads no bundles.
    const std::vector<std::ptrdiff_t> classes =
        axiom == Axiom::Garp ? std::vector<std::ptrdiff_t>() : bundleClasses(d);
    // Most data sets of a panel pass: no search for them.
    if (holdsAt(axiom, d, 1.0, classes))
        return 1.0;
    return searchCandidates(axiom, d, classes, candidates(d), cancel);
}

CceiIndices cceiOfEach(const Demand& d, const std::atomic<bool>* cancel) {
    constexpr Axiom axioms[] = {Axiom::Garp, Axiom::Warp, Axiom::Sarp};
    bool passes[3];
    double indices[3] = {1.0, 1.0, 1.0};
    if (d.n <= kWordRelationLimit) {
        // No cycle at e = 1, no violation of any axiom: most subjects of a panel, which
        // then need neither the bundles' classes nor the candidates.
        const SmallRelation atOne(d, 1.0);
        if (atOne.acyclic())
            return {};
        const std::vector<std::ptrdiff_t> classes = bundleClasses(d);
        for (std::size_t k = 0; k < 3; ++k)
            passes[k] = atOne.holdsDespiteCycles(axioms[k], classes);
        if (!passes[0] || !passes[1] || !passes[2])
            searchSideBySide(d, classes, axioms, passes, indices, candidates(d), cancel);
        return {indices[0], indices[1], indices[2]};
    }
    const std::vector<std::ptrdiff_t> classes = bundleClasses(d);
    for (std::size_t k = 0; k < 3; ++k)
        passes[k] = holdsAt(axioms[k], d, 1.0, classes);
    std::vector<double> values;
    for (std::size_t k = 0; k < 3; ++k) {
        if (passes[k])
            continue;
        if (values.empty())
            values = candidates(d);
        indices[k] = searchCandidates(axioms[k], d, classes, values, cancel);
    }
    return {indices[0], indices[1], indices[2]};
}

}  // namespace kavrel::measures
