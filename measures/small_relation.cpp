#include "measures/small_relation.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "analysis/closure.h"

namespace kavrel::measures {
namespace {

constexpr std::uint64_t bitOf(std::size_t j) {
    return std::uint64_t{1} << j;
}

bool has(std::uint64_t row, std::size_t j) {
    return (row >> j) & 1u;
}

// The cells (j, i) of each row i of `rows`.
SmallRelation::Rows transposed(const SmallRelation::Rows& rows, std::size_t n) {
    SmallRelation::Rows columns{};
    for (std::size_t i = 0; i < n; ++i)
        for (std::uint64_t left = rows[i]; left != 0; left &= left - 1)
            columns[static_cast<std::size_t>(std::countr_zero(left))] |= bitOf(i);
    return columns;
}

// Whether some bit j of `candidates` has (j, i) in `rows` while j buys another bundle than i.
bool anyBack(std::uint64_t candidates, const SmallRelation::Rows& rows, std::size_t i,
             const std::vector<std::ptrdiff_t>& classes) {
    for (; candidates != 0; candidates &= candidates - 1) {
        const auto j = static_cast<std::size_t>(std::countr_zero(candidates));
        if (has(rows[j], i) && classes[i] != classes[j])
            return true;
    }
    return false;
}

// Bit j of `weak` when own >= cost[j], of `strict` when own > cost[j], for j < n: the
// comparisons of relation.h (a NaN on either side sets neither), two cells at a time where
// the processor compares two doubles in one instruction.
void compareRow(double own, const double* cost, std::size_t n, std::uint64_t& weak,
                std::uint64_t& strict) {
    weak = 0;
    strict = 0;
    std::size_t j = 0;
#if defined(__SSE2__)
    const __m128d owns = _mm_set1_pd(own);
    for (; j + 2 <= n; j += 2) {
        const __m128d costs = _mm_loadu_pd(cost + j);
        weak |= static_cast<std::uint64_t>(_mm_movemask_pd(_mm_cmpge_pd(owns, costs))) << j;
        strict |= static_cast<std::uint64_t>(_mm_movemask_pd(_mm_cmpgt_pd(owns, costs))) << j;
    }
#endif
    for (; j < n; ++j) {
        weak |= static_cast<std::uint64_t>(own >= cost[j]) << j;
        strict |= static_cast<std::uint64_t>(own > cost[j]) << j;
    }
}

}  // namespace

SmallRelation::SmallRelation(const Demand& d, double e)
    : n_(static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(d.n, 0, kWordRelationLimit))) {
    for (std::size_t i = 0; i < n_; ++i) {
        const auto row = static_cast<std::ptrdiff_t>(i);
        std::uint64_t weak, strict;
        compareRow(e * d.own(row), d.cost.data() + row * d.columns, n_, weak, strict);
        weak_[i] = weak & ~bitOf(i);
        strict_[i] = strict & ~bitOf(i);
    }
}

SmallRelation::Rows SmallRelation::closure() const {
    Rows reach = weak_;
    analysis::closeWords(reach.data(), n_);
    return reach;
}

bool SmallRelation::acyclic() const {
    // Depth first, the path on a stack and in `onPath`: a relation has a cycle exactly
    // when an observation on the path relates to one below it on the path. Each step goes
    // down to an observation not yet finished or finishes one: 2n steps.
    std::array<std::size_t, kWordRelationLimit> path;
    std::uint64_t finished = 0, onPath = 0;
    for (std::size_t root = 0; root < n_; ++root) {
        if (has(finished, root))
            continue;
        std::size_t depth = 0;
        path[depth++] = root;
        onPath |= bitOf(root);
        while (depth > 0) {
            const std::size_t v = path[depth - 1];
            if (weak_[v] & onPath)
                return false;
            const std::uint64_t next = weak_[v] & ~finished;
            if (next != 0) {
                const auto w = static_cast<std::size_t>(std::countr_zero(next));
                path[depth++] = w;
                onPath |= bitOf(w);
            } else {
                --depth;
                onPath &= ~bitOf(v);
                finished |= bitOf(v);
            }
        }
    }
    return true;
}

bool SmallRelation::holds(Axiom axiom, const std::vector<std::ptrdiff_t>& classes) const {
    // Every violation lies on a cycle of R0 (a WARP one on a cycle of two).
    return acyclic() || holdsDespiteCycles(axiom, classes);
}

bool SmallRelation::holdsDespiteCycles(Axiom axiom,
                                       const std::vector<std::ptrdiff_t>& classes) const {
    if (axiom == Axiom::Warp) {
        for (std::size_t i = 0; i < n_; ++i)
            if (anyBack(weak_[i] & ~(bitOf(i) | (bitOf(i) - 1)), weak_, i, classes))
                return false;
        return true;
    }
    // GARP: i P0 j while j reaches i back; SARP: i R0 j, another bundle, while j reaches i
    // back. Reached back directly first, without the closure: most data that fail show it so.
    auto anyReachedBack = [&](const Rows& back) {
        for (std::size_t i = 0; i < n_; ++i) {
            if (axiom == Axiom::Sarp) {
                if (anyBack(weak_[i], back, i, classes))
                    return true;
                continue;
            }
            for (std::uint64_t left = strict_[i]; left != 0; left &= left - 1)
                if (has(back[static_cast<std::size_t>(std::countr_zero(left))], i))
                    return true;
        }
        return false;
    };
    return !anyReachedBack(weak_) && !anyReachedBack(closure());
}

AxiomCounts SmallRelation::violations(const std::vector<std::ptrdiff_t>& classes) const {
    const Rows reachedFrom = transposed(closure(), n_);
    const Rows weakBack = transposed(weak_, n_);
    AxiomCounts counts;
    for (std::size_t i = 0; i < n_; ++i) {
        std::uint64_t same = 0;
        for (std::size_t j = 0; j < n_; ++j)
            same |= static_cast<std::uint64_t>(classes[j] == classes[i]) << j;
        // (j, i) with j R i and i P0 j; the same with i R0 j and another bundle; {i, j}
        // with j above i, R0 both ways and another bundle.
        counts.garp += std::popcount(strict_[i] & reachedFrom[i]);
        counts.sarp += std::popcount(weak_[i] & reachedFrom[i] & ~same);
        counts.warp += std::popcount(weak_[i] & weakBack[i] & ~same & ~(bitOf(i) | (bitOf(i) - 1)));
    }
    return counts;
}

}  // namespace kavrel::measures
