#include "measures/houtman_maks.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "core/bit_relation.h"
#include "measures/axioms.h"
#include "measures/components.h"
#include "measures/cycles.h"
#include "measures/mip.h"
#include "measures/relation.h"
#include "measures/work.h"

namespace kavrel::measures {
namespace {

using Cycle = std::vector<std::size_t>;  // the members of a cycle, in the order of its relations

// The direct relations among a component's members (numbered from 0) as bit rows, no
// cell of a member's own: R0, P0, and P0 turned around (row b holds a when a P0 b).
struct MemberRelations {
    core::BitRelation related, strictly, strictlyBy;

    MemberRelations(const Demand& d, const std::vector<std::ptrdiff_t>& members)
        : related(members.size()), strictly(members.size()), strictlyBy(members.size()) {
        const std::size_t k = members.size();
        for (std::size_t a = 0; a < k; ++a)
            for (std::size_t b = 0; b < k; ++b) {
                if (a == b)
                    continue;
                if (directlyPreferred(d, 1.0, members[a], members[b]))
                    related.set(a, b);
                if (strictlyPreferred(d, 1.0, members[a], members[b])) {
                    strictly.set(a, b);
                    strictlyBy.set(b, a);
                }
            }
    }
};

// A subset of a component's members, and the components of the direct relation among the
// kept ones. Copies share the relations.
class Subset {
  public:
    explicit Subset(std::shared_ptr<const MemberRelations> r)
        : r_(std::move(r)), k_(r_->related.size()), words_((k_ + 63) / 64), kept_(words_, 0) {
        for (std::size_t a = 0; a < k_; ++a)
            keep(a, true);
    }

    std::size_t size() const { return k_; }
    bool kept(std::size_t a) const { return (kept_[a / 64] >> (a % 64)) & 1u; }
    void keep(std::size_t a, bool kept) {
        const std::uint64_t bit = std::uint64_t{1} << (a % 64);
        kept_[a / 64] = kept ? kept_[a / 64] | bit : kept_[a / 64] & ~bit;
    }
    std::size_t keptCount() const {
        std::size_t count = 0;
        for (std::uint64_t w : kept_)
            count += static_cast<std::size_t>(std::popcount(w));
        return count;
    }
    bool related(std::size_t a, std::size_t b) const { return r_->related.test(a, b); }
    bool strictly(std::size_t a, std::size_t b) const { return r_->strictly.test(a, b); }
    // The components among the kept members (each dropped one alone in its own), and the
    // kept members of each component of two or more.
    const std::vector<std::size_t>& components() {
        component_ = strongComponentsOfBits(
            k_, [&](std::size_t a) { return r_->related.row(a); }, kept_.data());
        std::vector<std::size_t> members(k_, 0);
        for (std::size_t a = 0; a < k_; ++a)
            ++members[component_[a]];
        slot_.assign(k_, kNone);
        std::size_t slots = 0;
        for (std::size_t c = 0; c < k_; ++c)
            if (members[c] > 1)
                slot_[c] = slots++;
        masks_.assign(slots * words_, 0);
        for (std::size_t a = 0; a < k_; ++a)
            if (slot_[component_[a]] != kNone)
                masks_[slot_[component_[a]] * words_ + a / 64] |= std::uint64_t{1} << (a % 64);
        return component_;
    }
    // Whether a strict relation joins the kept a and b of one component, after
    // components(): exactly the pairs that violate GARP.
    bool violates(std::size_t a, std::size_t b) const {
        return kept(a) && kept(b) && component_[a] == component_[b] && strictly(a, b);
    }
    // Whether b is directly preferred by a and both are kept in one component, after
    // components(): the relations a violating cycle of the subset runs along.
    bool joins(std::size_t a, std::size_t b) const {
        return kept(a) && kept(b) && component_[a] == component_[b] && related(a, b);
    }
    // For each kept member, its violating relations either way, after components(): all
    // 0 exactly when the subset satisfies GARP.
    std::vector<std::size_t> violations() const {
        std::vector<std::size_t> count(k_, 0);
        for (std::size_t a = 0; a < k_; ++a)
            if (const std::uint64_t* mask = maskOf(a))
                count[a] = common(r_->strictly.row(a), mask) + common(r_->strictlyBy.row(a), mask);
        return count;
    }
    bool satisfiesGarp() {
        components();
        for (std::size_t a = 0; a < k_; ++a)
            if (const std::uint64_t* mask = maskOf(a);
                mask && common(r_->strictly.row(a), mask) > 0)
                return false;
        return true;
    }

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The kept members of a's component, when a is kept in one of two or more.
    const std::uint64_t* maskOf(std::size_t a) const {
        const std::size_t slot = slot_[component_[a]];
        return kept(a) && slot != kNone ? masks_.data() + slot * words_ : nullptr;
    }
    std::size_t common(const std::uint64_t* row, const std::uint64_t* mask) const {
        std::size_t count = 0;
        for (std::size_t w = 0; w < words_; ++w)
            count += static_cast<std::size_t>(std::popcount(row[w] & mask[w]));
        return count;
    }

    std::shared_ptr<const MemberRelations> r_;
    std::size_t k_, words_;
    std::vector<std::uint64_t> kept_;
    std::vector<std::size_t> component_, slot_;
    std::vector<std::uint64_t> masks_;
};

// Whether the caller has called the search off (Budget::cancel).
bool calledOff(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Drops, from each component of the kept members that holds a violation, the member with
// the most violating relations (the first of them), until none is left; false when the
// caller called it off first.
bool dropTheWorst(Subset& subset, const std::atomic<bool>* cancel) {
    const std::size_t k = subset.size();
    for (;;) {
        if (calledOff(cancel))
            return false;
        const std::vector<std::size_t>& component = subset.components();
        const std::vector<std::size_t> count = subset.violations();
        std::vector<std::size_t> worst(k, k);  // per component, its member to drop
        for (std::size_t a = 0; a < k; ++a) {
            std::size_t& w = worst[component[a]];
            if (count[a] > 0 && (w == k || count[a] > count[w]))
                w = a;
        }
        bool dropped = false;
        for (std::size_t a = 0; a < k; ++a)
            if (count[a] > 0 && worst[component[a]] == a) {
                subset.keep(a, false);
                dropped = true;
            }
        if (!dropped)
            return true;
    }
}

// Makes the subset satisfy GARP and keep many: drops the worst, then takes back, in order,
// each dropped member that the rest still admit. False when the caller called it off
// first (the subset may then violate GARP).
bool keepGreedily(Subset& subset, const std::atomic<bool>* cancel = nullptr) {
    if (!dropTheWorst(subset, cancel))
        return false;
    for (std::size_t a = 0; a < subset.size(); ++a)
        if (!subset.kept(a)) {
            if (calledOff(cancel))
                return false;
            subset.keep(a, true);
            if (!subset.satisfiesGarp())
                subset.keep(a, false);
        }
    return true;
}

// The pairs of members that violate GARP between themselves (each of the two directly
// preferred to the other, one of them strictly): the program's first cycles.
std::vector<Cycle> violatingPairs(const Subset& s) {
    std::vector<Cycle> pairs;
    for (std::size_t a = 0; a < s.size(); ++a)
        for (std::size_t b = a + 1; b < s.size(); ++b)
            if (s.related(a, b) && s.related(b, a) && (s.strictly(a, b) || s.strictly(b, a)))
                pairs.push_back({a, b});
    return pairs;
}

// At most this many can be kept: each of some violating cycles that share no member loses
// one of its own.
std::int64_t disjointBound(const Subset& s, std::vector<Cycle> cycles) {
    const std::size_t k = s.size();
    const std::vector<Cycle> closing = closingCycles(
        k, [&](std::size_t a, std::size_t b) { return s.related(a, b); },
        [&](std::size_t x, std::size_t y) { return s.strictly(x, y); }, 4 * k + 16);
    cycles.insert(cycles.end(), closing.begin(), closing.end());
    return static_cast<std::int64_t>(k) -
           static_cast<std::int64_t>(disjointCycles(std::move(cycles), k).size());
}

// The program of the header over the cycles known, started from `start` (which keeps no
// cycle whole); keep[a] is the column of keep_a.
Mip keepingProgram(const Subset& start, const std::vector<Cycle>& cycles, std::vector<int>& keep) {
    Mip mip;
    keep.assign(start.size(), 0);
    for (std::size_t a = 0; a < start.size(); ++a) {
        keep[a] = mip.column(0, 1, 1, true);
        mip.start(keep[a], start.kept(a) ? 1 : 0);
    }
    for (const Cycle& c : cycles) {
        std::vector<int> columns;
        for (std::size_t a : c)
            columns.push_back(keep[a]);
        mip.row(columns, std::vector<double>(c.size(), 1.0), '<',
                static_cast<double>(c.size()) - 1);
    }
    return mip;
}

// Cycles that the violating subset keeps: through a violating relation, closed along the
// relations within a component of the kept members. After tried.components().
std::vector<Cycle> cyclesKeptBy(const Subset& tried) {
    return closingCycles(
        tried.size(), [&](std::size_t a, std::size_t b) { return tried.joins(a, b); },
        [&](std::size_t x, std::size_t y) { return tried.violates(x, y); }, 4 * tried.size() + 16);
}

// One component's search: the best subset so far, the bound, and the cycles known.
class ComponentSearch {
  public:
    // The greedy start, unless `cancel` is set first: then nothing is proven, and the
    // subset is no answer.
    ComponentSearch(const Demand& d, const std::vector<std::ptrdiff_t>& members,
                    const std::atomic<bool>* cancel)
        : members_(members),
          relations_(std::make_shared<const MemberRelations>(d, members)),
          best_(relations_) {
        if (!keepGreedily(best_, cancel)) {
            bound_ = static_cast<std::int64_t>(best_.size());
            calledOff_ = true;
            return;
        }
        cycles_ = violatingPairs(best_);
        bound_ = disjointBound(best_, cycles_);
        for (const Cycle& c : cycles_)
            known_.insert(sortedMembers(c));
    }
    bool proven() const {
        return !calledOff_ && static_cast<std::int64_t>(best_.keptCount()) >= bound_;
    }
    // One round of the cut loop within what the meter leaves; whether to go on.
    bool round(WorkMeter& meter, HoutmanMaks& result);
    std::int64_t bound() const {
        return std::max(bound_, static_cast<std::int64_t>(best_.keptCount()));
    }
    std::vector<std::ptrdiff_t> dropped() const {
        std::vector<std::ptrdiff_t> list;
        for (std::size_t a = 0; a < best_.size(); ++a)
            if (!best_.kept(a))
                list.push_back(members_[a]);
        return list;
    }

  private:
    static Cycle sortedMembers(Cycle c) {
        std::sort(c.begin(), c.end());
        return c;
    }
    void offer(const Subset& s) {
        if (s.keptCount() > best_.keptCount())
            best_ = s;
    }
    // Adds the cycles not known yet (by their members: a program's row depends on no
    // more); whether there were any.
    bool learn(std::vector<Cycle> met) {
        bool added = false;
        for (Cycle& c : met)
            if (known_.insert(sortedMembers(c)).second) {
                cycles_.push_back(std::move(c));
                added = true;
            }
        return added;
    }

    const std::vector<std::ptrdiff_t>& members_;
    std::shared_ptr<const MemberRelations> relations_;
    Subset best_;
    std::vector<Cycle> cycles_;
    std::set<Cycle> known_;
    std::int64_t bound_ = 0;
    bool calledOff_ = false;
};

bool ComponentSearch::round(WorkMeter& meter, HoutmanMaks& result) {
    std::vector<int> keep;
    const Mip::Result solved = solveWithin(keepingProgram(best_, cycles_, keep), meter);
    if (solved.status == Mip::Status::Error) {
        result.error = solved.error;
        return false;
    }
    bound_ = std::min(bound_, static_cast<std::int64_t>(std::floor(solved.bound + 1e-6)));
    if (!solved.found())
        return false;
    Subset tried(relations_);
    for (std::size_t a = 0; a < tried.size(); ++a)
        tried.keep(a, solved.values[static_cast<std::size_t>(keep[a])] > 0.5);
    const bool optimal = solved.status == Mip::Status::Optimal;
    if (tried.satisfiesGarp()) {
        offer(tried);
        if (optimal)
            bound_ = std::min(bound_, static_cast<std::int64_t>(tried.keptCount()));
        return false;
    }
    const bool added = learn(cyclesKeptBy(tried));
    keepGreedily(tried);
    offer(tried);
    if (optimal && !added) {
        // An optimal solution obeys every row known, so what it keeps is new.
        result.error = "the solution kept only cycles already excluded";
        meter.stop(Stopped::Failed);
    }
    return optimal && added;
}

}  // namespace

HoutmanMaks houtmanMaks(const Demand& d, const Budget& budget) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0));
    WorkMeter meter(budget);
    HoutmanMaks result;
    result.kept = static_cast<std::int64_t>(n);
    result.bound = static_cast<std::int64_t>(n);
    for (const std::vector<std::ptrdiff_t>& members : violatingComponents(d)) {
        ComponentSearch search(d, members, budget.cancel);
        while (!search.proven() && !meter.stopped() && search.round(meter, result)) {
        }
        const std::vector<std::ptrdiff_t> dropped = search.dropped();
        result.dropped.insert(result.dropped.end(), dropped.begin(), dropped.end());
        result.kept -= static_cast<std::int64_t>(dropped.size());
        result.bound -= static_cast<std::int64_t>(members.size()) - search.bound();
        result.exact = result.exact && search.proven();
    }
    std::sort(result.dropped.begin(), result.dropped.end());
    result.work = meter.spent();
    result.rounds = meter.programs();
    if (result.exact) {
        result.bound = result.kept;
    } else {
        // A search ends unproven on a limit or a failure, which the meter knows.
        if (meter.why() == Stopped::No && result.error.empty())
            result.error = "the solver ended without a proof";
        meter.stop(Stopped::Failed);
        result.stopped = meter.why();
    }
    return result;
}

}  // namespace kavrel::measures
