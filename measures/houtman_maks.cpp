#include "measures/houtman_maks.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "measures/axioms.h"
#include "measures/components.h"
#include "measures/cycles.h"
#include "measures/mip.h"

namespace kavrel::measures {
namespace {

// The largest subset of `members` (observations of one component) that satisfies GARP.
struct Solved {
    std::vector<std::ptrdiff_t> dropped;
    bool exact = true;
    std::int64_t bound = 0;  // of those kept
};

// A subset of a component's members (numbered from 0), and the components of the direct
// relation among the kept ones.
class Subset {
  public:
    Subset(const Demand& d, const std::vector<std::ptrdiff_t>& members)
        : d_(&d), members_(&members), kept_(members.size(), 1) {}

    std::size_t size() const { return members_->size(); }
    bool kept(std::size_t a) const { return kept_[a] != 0; }
    void keep(std::size_t a, bool kept) { kept_[a] = kept ? 1 : 0; }
    std::size_t keptCount() const {
        return static_cast<std::size_t>(std::count(kept_.begin(), kept_.end(), 1));
    }
    bool related(std::size_t a, std::size_t b) const {
        return a != b && d_->own(of(a)) >= d_->at(of(a), of(b));
    }
    bool strictly(std::size_t a, std::size_t b) const {
        return a != b && d_->own(of(a)) > d_->at(of(a), of(b));
    }
    // The components among the kept members (each dropped one alone in its own).
    const std::vector<std::size_t>& components() {
        component_ = strongComponents(size(), [&](std::size_t a, std::size_t b) {
            return kept(a) && kept(b) && related(a, b);
        });
        return component_;
    }
    // Whether a strict relation joins the kept a and b of one component, after
    // components(): exactly the pairs that violate GARP.
    bool violates(std::size_t a, std::size_t b) const {
        return kept(a) && kept(b) && component_[a] == component_[b] && strictly(a, b);
    }
    // For each kept member, its violating relations either way, after components(): all
    // 0 exactly when the subset satisfies GARP.
    std::vector<std::size_t> violations() const {
        std::vector<std::size_t> count(size(), 0);
        for (std::size_t a = 0; a < size(); ++a)
            for (std::size_t b = 0; b < size(); ++b)
                if (violates(a, b)) {
                    ++count[a];
                    ++count[b];
                }
        return count;
    }
    bool satisfiesGarp() {
        components();
        for (std::size_t a = 0; a < size(); ++a)
            for (std::size_t b = 0; b < size(); ++b)
                if (violates(a, b))
                    return false;
        return true;
    }

  private:
    std::ptrdiff_t of(std::size_t a) const { return (*members_)[a]; }

    const Demand* d_;
    const std::vector<std::ptrdiff_t>* members_;
    std::vector<char> kept_;
    std::vector<std::size_t> component_;
};

// Makes the subset satisfy GARP and keep many: drops, from each component that holds a
// violation, the member with the most violating relations, until none is left; then
// takes back, one by one, each dropped member that the rest still admits. When the
// deadline passes, what still violates is dropped whole.
void keepGreedily(Subset& subset, const Deadline& deadline) {
    const std::size_t k = subset.size();
    for (;;) {
        const std::vector<std::size_t>& component = subset.components();
        const std::vector<std::size_t> count = subset.violations();
        std::vector<std::size_t> worst(k, k);  // per component, its member to drop
        for (std::size_t a = 0; a < k; ++a) {
            std::size_t& w = worst[component[a]];
            if (count[a] > 0 && (w == k || count[a] > count[w]))
                w = a;
        }
        const bool late = deadline.passed();
        bool dropped = false;
        for (std::size_t a = 0; a < k; ++a)
            if (count[a] > 0 && (late || worst[component[a]] == a)) {
                subset.keep(a, false);
                dropped = true;
            }
        if (!dropped)
            break;
    }
    for (std::size_t a = 0; a < k && !deadline.passed(); ++a)
        if (!subset.kept(a)) {
            subset.keep(a, true);
            if (!subset.satisfiesGarp())
                subset.keep(a, false);
        }
}

using Cycle = std::vector<std::size_t>;  // the members of a cycle

// The largest subset of a component's members that satisfies GARP, as a program over
// keep_a in {0, 1} that keeps no violating cycle whole. The cycles are too many to list,
// so they are added as they are met: solve with those known; if what is kept still
// violates, add cycles it keeps and solve again. Each solution bounds what can be kept
// (it obeys fewer conditions than the whole problem); the first that satisfies GARP is
// the largest. Each violating solution, mended greedily, is a subset kept if better.
Solved solveComponent(const Demand& d, const std::vector<std::ptrdiff_t>& members,
                      const Deadline& deadline) {
    const std::size_t k = members.size();
    Subset best(d, members);
    keepGreedily(best, deadline);
    Solved solved;
    solved.exact = false;
    solved.bound = static_cast<std::int64_t>(k);

    std::vector<Cycle> cycles;
    for (std::size_t a = 0; a < k; ++a)  // the violating pairs
        for (std::size_t b = a + 1; b < k; ++b)
            if (best.related(a, b) && best.related(b, a) && (best.strictly(a, b) || best.strictly(b, a)))
                cycles.push_back({a, b});
    // Each of some cycles that share no observation loses one of its own: when the
    // greedy subset loses no more, it is the largest.
    {
        std::vector<Cycle> some = cycles;
        const std::vector<Cycle> closing = closingCycles(
            k, [&](std::size_t a, std::size_t b) { return best.related(a, b); },
            [&](std::size_t x, std::size_t y) { return best.strictly(x, y); }, 4 * k + 16);
        some.insert(some.end(), closing.begin(), closing.end());
        solved.bound -= static_cast<std::int64_t>(disjointCycles(std::move(some), k).size());
    }
    std::set<Cycle> known;
    for (Cycle& c : cycles) {
        std::sort(c.begin(), c.end());
        known.insert(c);
    }
    while (static_cast<std::int64_t>(best.keptCount()) < solved.bound && !deadline.passed()) {
        Mip mip;
        std::vector<int> keep(k);
        for (std::size_t a = 0; a < k; ++a) {
            keep[a] = mip.column(0, 1, 1, true);
            mip.start(keep[a], best.kept(a) ? 1 : 0);  // satisfies GARP: keeps no cycle whole
        }
        for (const Cycle& c : cycles) {
            std::vector<int> columns;
            for (std::size_t a : c)
                columns.push_back(keep[a]);
            mip.row(columns, std::vector<double>(c.size(), 1.0), '<', static_cast<double>(c.size()) - 1);
        }
        const Mip::Result result = mip.maximise(deadline.left());
        solved.bound = std::min(solved.bound, static_cast<std::int64_t>(std::floor(result.bound + 1e-6)));
        if (!result.found)
            break;
        Subset tried(d, members);
        for (std::size_t a = 0; a < k; ++a)
            tried.keep(a, result.values[static_cast<std::size_t>(keep[a])] > 0.5);
        if (tried.satisfiesGarp()) {
            if (tried.keptCount() > best.keptCount())
                best = tried;
            if (result.optimal)
                solved.bound = std::min(solved.bound, static_cast<std::int64_t>(tried.keptCount()));
            break;
        }
        // Cycles through a violating relation, closed along the relations within a
        // component.
        const std::vector<std::size_t>& component = tried.components();
        std::vector<Cycle> met = closingCycles(
            k,
            [&](std::size_t a, std::size_t b) {
                return tried.kept(a) && tried.kept(b) && component[a] == component[b] &&
                       tried.related(a, b);
            },
            [&](std::size_t x, std::size_t y) { return tried.violates(x, y); }, 4 * k + 16);
        keepGreedily(tried, deadline);
        if (tried.keptCount() > best.keptCount())
            best = tried;
        bool added = false;
        for (Cycle& c : met) {
            Cycle key = c;
            std::sort(key.begin(), key.end());
            if (known.insert(key).second) {
                cycles.push_back(std::move(c));
                added = true;
            }
        }
        if (!added || !result.optimal)
            break;
    }
    solved.exact = static_cast<std::int64_t>(best.keptCount()) >= solved.bound;
    for (std::size_t a = 0; a < k; ++a)
        if (!best.kept(a))
            solved.dropped.push_back(members[a]);
    solved.bound = std::max(solved.bound, static_cast<std::int64_t>(best.keptCount()));
    return solved;
}

}  // namespace

HoutmanMaks houtmanMaks(const Demand& d, double seconds) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0));
    const Deadline deadline(seconds);
    HoutmanMaks result;
    result.kept = static_cast<std::int64_t>(n);
    result.bound = static_cast<std::int64_t>(n);
    for (const std::vector<std::ptrdiff_t>& list : violatingComponents(d)) {
        const Solved solved = solveComponent(d, list, deadline);
        result.dropped.insert(result.dropped.end(), solved.dropped.begin(), solved.dropped.end());
        result.kept -= static_cast<std::int64_t>(solved.dropped.size());
        result.bound -= static_cast<std::int64_t>(list.size()) - solved.bound;
        result.exact = result.exact && solved.exact;
    }
    std::sort(result.dropped.begin(), result.dropped.end());
    if (result.exact)
        result.bound = result.kept;
    return result;
}

}  // namespace kavrel::measures
