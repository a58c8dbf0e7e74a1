#include "measures/varian.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "measures/axioms.h"
#include "measures/ccei.h"
#include "measures/components.h"
#include "measures/cycles.h"
#include "measures/mip.h"
#include "measures/relation.h"
#include "measures/work.h"

namespace kavrel::measures {
namespace {

// Each member's efficiency for an order of the members: the least ratio E[a][b] / E[a][a]
// of the b ranked at or above a (1 when there is none; not below 0).
template <typename AtOrAbove>
std::vector<double> efficienciesFor(const Demand& d, const std::vector<std::ptrdiff_t>& members,
                                    AtOrAbove atOrAbove) {
    const auto k = static_cast<int>(members.size());
    std::vector<double> e(members.size(), 1.0);
    for (int a = 0; a < k; ++a) {
        const std::ptrdiff_t i = members[static_cast<std::size_t>(a)];
        const double own = d.own(i);
        for (int b = 0; b < k; ++b)
            if (a != b && own > 0 && atOrAbove(b, a))
                e[static_cast<std::size_t>(a)] =
                    std::min(e[static_cast<std::size_t>(a)],
                             std::max(d.at(i, members[static_cast<std::size_t>(b)]) / own, 0.0));
    }
    return e;
}

double sum(const std::vector<double>& values) {
    double total = 0;
    for (double v : values)
        total += v;
    return total;
}

// One component's members and their ratios r_ab = E[a][b] / E[a][a] (not below 0: no
// efficiency lies below 0). a is directly revealed preferred to b at its efficiency e_a
// when e_a >= r_ab, strictly when >, for a relation of the data (r_ab <= 1). A relation
// with r_ab > 0 is undone by an e_a at or below r_ab (approached from below: the
// efficiency is a supremum, as the critical cost efficiency index is); one with r_ab = 0
// holds at any e_a, and is weak only at e_a = 0.
class Ratios {
  public:
    Ratios(const Demand& d, const std::vector<std::ptrdiff_t>& members) : k_(members.size()) {
        ratio_.resize(k_ * k_);
        for (std::size_t a = 0; a < k_; ++a) {
            const std::ptrdiff_t i = members[a];
            const double own = d.own(i);
            for (std::size_t b = 0; b < k_; ++b) {
                const double cost = d.at(i, members[b]);
                // A relation the efficiency cannot change (an own expenditure of 0 or
                // less) counts as one at 0, which it never undoes.
                ratio_[a * k_ + b] = a == b || !directlyPreferred(d, 1.0, i, members[b]) ? 2.0
                                     : own > 0 ? std::max(cost / own, 0.0)
                                               : 0.0;
            }
        }
    }
    std::size_t size() const { return k_; }
    bool related(std::size_t a, std::size_t b) const { return ratio(a, b) <= 1; }
    double ratio(std::size_t a, std::size_t b) const { return ratio_[a * k_ + b]; }

  private:
    std::size_t k_;
    std::vector<double> ratio_;  // 2 where there is no relation
};

// Efficiencies within the solver's tolerance of the program's: above a ratio only when
// clearly so.
constexpr double kTolerance = 1e-9;

// The relations that hold at the efficiencies e, and which of them hold strictly.
struct Holding {
    const Ratios& r;
    const std::vector<double>& e;
    bool strictly(std::size_t a, std::size_t b) const {
        return r.related(a, b) && e[a] > r.ratio(a, b) + kTolerance;
    }
    bool weaklyAtZero(std::size_t a, std::size_t b) const {
        return r.related(a, b) && r.ratio(a, b) == 0 && !(e[a] > kTolerance);
    }
    bool holds(std::size_t a, std::size_t b) const { return strictly(a, b) || weaklyAtZero(a, b); }
};

using Cycle = std::vector<std::size_t>;  // members in the order of the relations

// Each of some cycles that share no member must undo a relation of its own, at the least
// waste 1 - r_ab of one of them (or 1 for each member of a cycle of relations at 0, which
// all fall to 0): the least waste of all, from a choice of such cycles among these.
double leastWaste(const Ratios& r, std::vector<Cycle> cycles) {
    double least = 0;
    for (const Cycle& c : disjointCycles(std::move(cycles), r.size())) {
        double undo = static_cast<double>(c.size());
        for (std::size_t m = 0; m < c.size(); ++m) {
            const double ratio = r.ratio(c[m], c[(m + 1) % c.size()]);
            if (ratio > 0)
                undo = std::min(undo, 1 - ratio);
        }
        least += undo;
    }
    return least;
}

using Staircases = std::vector<std::map<double, int>>;  // per member: ratio -> column of y

// Adds the header's staircase of each member a: a column y_at for each ratio r_at of its
// relations on the cycles, y_at <= y_a,t+1, and e_a + sum_t (r_a,t+1 - r_at) y_at <= 1,
// so that e_a <= r_at for the first t with y_at = 1; each y started as `start` sets it.
Staircases addStaircases(Mip& mip, const Ratios& r, const std::vector<Cycle>& cycles,
                         const std::vector<double>& start, const std::vector<int>& e) {
    Staircases undone(r.size());
    for (const Cycle& c : cycles)
        for (std::size_t m = 0; m < c.size(); ++m) {
            const std::size_t a = c[m], b = c[(m + 1) % c.size()];
            if (r.ratio(a, b) > 0)
                undone[a].emplace(r.ratio(a, b), -1);
        }
    for (std::size_t a = 0; a < r.size(); ++a) {
        std::vector<int> columns{e[a]};
        std::vector<double> coefficients{1};
        int below = -1;
        for (auto it = undone[a].begin(); it != undone[a].end(); ++it) {
            it->second = mip.column(0, 1, 0, true);
            mip.start(it->second, start[a] <= it->first ? 1 : 0);
            const double next = std::next(it) == undone[a].end() ? 1.0 : std::next(it)->first;
            columns.push_back(it->second);
            coefficients.push_back(next - it->first);
            if (below >= 0)
                mip.row({below, it->second}, {1, -1}, '<', 0);
            below = it->second;
        }
        if (columns.size() > 1)
            mip.row(columns, coefficients, '<', 1);
    }
    return undone;
}

// The header's program that leaves none of `cycles` violating, started from the
// efficiencies `start`; e[a] is the column of e_a.
Mip undoingProgram(const Ratios& r, const std::vector<Cycle>& cycles,
                   const std::vector<double>& start, std::vector<int>& e) {
    Mip mip;
    e.assign(r.size(), 0);
    for (std::size_t a = 0; a < r.size(); ++a) {
        e[a] = mip.column(0, 1, 1, false);
        mip.start(e[a], start[a]);
    }
    const Staircases undone = addStaircases(mip, r, cycles, start, e);
    for (const Cycle& c : cycles) {
        std::vector<int> columns;
        for (std::size_t m = 0; m < c.size(); ++m) {
            const std::size_t a = c[m], b = c[(m + 1) % c.size()];
            if (r.ratio(a, b) > 0)
                columns.push_back(undone[a].at(r.ratio(a, b)));
        }
        if (!columns.empty())
            mip.row(columns, std::vector<double>(columns.size(), 1.0), '>', 1);
        else
            for (std::size_t a : c)
                mip.row({e[a]}, {1}, '<', 0);
    }
    return mip;
}

// One component's search (the header's program and cut loop): the best efficiencies so
// far, whether they are proven least wasteful, and the cycles known.
class ComponentSearch {
  public:
    ComponentSearch(const Demand& d, const std::vector<std::ptrdiff_t>& members,
                    const std::vector<std::size_t>& start);
    bool proven() const { return proven_; }
    // One round of the cut loop within what the meter leaves; whether to go on.
    bool round(WorkMeter& meter, VarianIndex& result);
    void store(std::vector<double>& efficiencies) const {
        for (std::size_t a = 0; a < best_.size(); ++a)
            efficiencies[static_cast<std::size_t>(members_[a])] = best_[a];
    }

  private:
    // Each member's efficiency for the order `rank` (higher ranks above).
    std::vector<double> ofOrder(const std::vector<std::size_t>& rank) const {
        return efficienciesFor(d_, members_, [&](int b, int a) {
            return rank[static_cast<std::size_t>(b)] >= rank[static_cast<std::size_t>(a)];
        });
    }
    // The violating cycles that the efficiencies e leave, a few for each member.
    std::vector<Cycle> cyclesLeftBy(const std::vector<double>& e) const {
        const Holding holding{r_, e};
        return closingCycles(
            r_.size(), [&](std::size_t a, std::size_t b) { return holding.holds(a, b); },
            [&](std::size_t x, std::size_t y) { return holding.strictly(x, y); },
            4 * r_.size() + 16);
    }
    // The efficiencies of the order that the relations holding at `found` give, kept when
    // no worse than the best.
    void rankBy(const std::vector<double>& found) {
        const Holding holding{r_, found};
        const std::vector<double> ordered = ofOrder(strongComponents(
            r_.size(), [&](std::size_t a, std::size_t b) { return holding.holds(a, b); }));
        if (sum(ordered) >= sum(best_))
            best_ = ordered;
    }

    const Demand& d_;
    const std::vector<std::ptrdiff_t>& members_;
    const Ratios r_;
    std::vector<double> best_;
    std::vector<Cycle> cycles_;
    std::set<Cycle> known_;
    bool proven_ = false;
};

ComponentSearch::ComponentSearch(const Demand& d, const std::vector<std::ptrdiff_t>& members,
                                 const std::vector<std::size_t>& start)
    : d_(d), members_(members), r_(d, members) {
    const std::size_t k = r_.size();
    // Without a first order, everyone at or above everyone: the least ratios of all.
    best_ =
        start.empty() ? efficienciesFor(d, members, [](int, int) { return true; }) : ofOrder(start);
    const std::vector<Cycle> atOne = cyclesLeftBy(std::vector<double>(k, 1.0));
    // At first, the violating pairs at e = 1, unless there are so many that the program
    // would be slow to start; then a few cycles for each member.
    for (std::size_t a = 0; a < k; ++a)
        for (std::size_t b = a + 1; b < k; ++b)
            if (r_.related(a, b) && r_.related(b, a) && (r_.ratio(a, b) < 1 || r_.ratio(b, a) < 1))
                cycles_.push_back({a, b});
    if (cycles_.size() > 16 * k)
        cycles_ = atOne;
    known_.insert(cycles_.begin(), cycles_.end());
    // When the first efficiencies waste no more than some cycles must, they are the best
    // (up to the rounding of the two sums).
    std::vector<Cycle> some = cycles_;
    some.insert(some.end(), atOne.begin(), atOne.end());
    const double least = leastWaste(r_, std::move(some));
    proven_ = static_cast<double>(k) - sum(best_) <= least + 1e-12 * std::max(1.0, least);
}

bool ComponentSearch::round(WorkMeter& meter, VarianIndex& result) {
    std::vector<int> e;
    const Mip::Result solved = solveWithin(undoingProgram(r_, cycles_, best_, e), meter);
    if (solved.status == Mip::Status::Error) {
        result.error = solved.error;
        return false;
    }
    if (!solved.found())
        return false;
    std::vector<double> found(r_.size());
    for (std::size_t a = 0; a < found.size(); ++a)
        found[a] = solved.values[static_cast<std::size_t>(e[a])];
    const bool optimal = solved.status == Mip::Status::Optimal;
    std::vector<Cycle> met = cyclesLeftBy(found);
    if (met.empty()) {
        rankBy(found);
        proven_ = optimal;
        return false;
    }
    bool added = false;
    for (Cycle& c : met)
        if (known_.insert(c).second) {
            cycles_.push_back(std::move(c));
            added = true;
        }
    if (optimal && !added) {
        result.error = "the solution left only cycles already undone";
        meter.stop(Stopped::Failed);
    }
    return optimal && added;
}

// A first order of every observation, from an efficiency at which the data satisfy GARP
// all alike (the critical cost efficiency index, or just below it when GARP fails there):
// the components of the direct relation at it rank them. Empty when there is none.
std::vector<std::size_t> uniformOrder(const Demand& d) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0));
    const std::vector<std::ptrdiff_t> classes = bundleClasses(d);
    double e = ccei(Axiom::Garp, d);
    if (!holdsAt(Axiom::Garp, d, e, classes))
        e = std::nextafter(e, 0.0);
    if (!holdsAt(Axiom::Garp, d, e, classes))
        return {};
    const DirectRelation at(d, e);
    return strongComponents(n, [&](std::size_t i, std::size_t j) { return at.weakly(i, j); });
}

}  // namespace

VarianIndex varianIndex(const Demand& d, const Budget& budget) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0));
    VarianIndex result;
    result.efficiencies.assign(n, 1.0);
    WorkMeter meter(budget);
    const std::vector<std::vector<std::ptrdiff_t>> components = violatingComponents(d);
    const std::vector<std::size_t> order =
        components.empty() ? std::vector<std::size_t>() : uniformOrder(d);
    for (const std::vector<std::ptrdiff_t>& members : components) {
        std::vector<std::size_t> start;
        for (std::size_t a = 0; a < members.size() && !order.empty(); ++a)
            start.push_back(order[static_cast<std::size_t>(members[a])]);
        ComponentSearch search(d, members, start);
        while (!search.proven() && !meter.stopped() && search.round(meter, result)) {
        }
        search.store(result.efficiencies);
        result.exact = result.exact && search.proven();
    }
    double waste = 0;
    for (double e : result.efficiencies)
        waste += 1 - e;
    result.index = n > 0 ? waste / static_cast<double>(n) : 0;
    result.work = meter.spent();
    result.rounds = meter.programs();
    if (!result.exact) {
        // A search ends unproven on a limit or a failure, which the meter knows.
        if (meter.why() == Stopped::No && result.error.empty())
            result.error = "the solver ended without a proof";
        meter.stop(Stopped::Failed);
        result.stopped = meter.why();
    }
    return result;
}

}  // namespace kavrel::measures
