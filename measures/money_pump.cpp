#include "measures/money_pump.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "measures/axioms.h"
#include "measures/components.h"
#include "measures/money_pump_howard.h"
#include "measures/money_pump_least.h"

namespace kavrel::measures {
namespace {

using pump::Arcs;
using pump::Component;
using pump::Cycle;
using pump::Objective;
using pump::Share;
using pump::Work;

// The least mean own expenditure over a component's cycles counts as positive above this
// share of the largest expenditure: below it, rounding could hide a total of 0.
constexpr Share kMeanMargin = 1e-12L;

std::vector<int> allMembers(const Component& c) {
    std::vector<int> all(static_cast<std::size_t>(c.size()));
    std::iota(all.begin(), all.end(), 0);
    return all;
}

// The groups of `members` of c that reach one another by `arc`, those of two or more.
template <typename Arc>
std::vector<std::vector<int>> groupsOf(const std::vector<int>& members, Arc arc) {
    const std::vector<std::size_t> group = strongComponents(members.size(), [&](std::size_t a, std::size_t b) {
        return arc(members[a], members[b]);
    });
    std::vector<std::vector<int>> groups(members.size());
    for (std::size_t a = 0; a < members.size(); ++a)
        groups[group[a]].push_back(members[a]);
    std::erase_if(groups, [](const std::vector<int>& g) { return g.size() < 2; });
    return groups;
}

// Whether the members of c that spend nothing hold a violating cycle among themselves.
bool violatesWhereNothingIsSpent(const Component& c) {
    std::vector<int> nothing;
    for (int a = 0; a < c.size(); ++a)
        if (c.spent(a) == 0)
            nothing.push_back(a);
    for (const std::vector<int>& group : groupsOf(nothing, [&](int a, int b) { return c.related(a, b); }))
        for (int a : group)
            for (int b : group)
                if (c.strict(a, b))
                    return true;
    return false;
}

// Whether every cycle of relations in c spends a positive total, clear of rounding; not
// `proven` (and false) when the policy iteration did not converge.
bool everyCycleSpends(const Component& c, Work& work, bool& proven) {
    const pump::BestCycle least = pump::bestCycle(c, allMembers(c), Arcs::Related, Objective::LeastMeanSpent, work);
    proven = least.converged;
    if (!least.converged)
        return false;
    Share scale = 0, spent = 0;
    for (int a = 0; a < c.size(); ++a)
        scale = std::max(scale, std::abs(c.spent(a)));
    for (int a : least.cycle)
        spent += c.spent(a);
    return spent / static_cast<Share>(least.cycle.size()) > kMeanMargin * scale;
}

// The rule of the header: whether each violating cycle of c spends a positive total.
bool sharesDefined(const Component& c, Work& work, bool& proven) {
    for (int a = 0; a < c.size(); ++a)
        if (!(c.spent(a) >= 0))
            return everyCycleSpends(c, work, proven);
    return !violatesWhereNothingIsSpent(c);
}

// A violating cycle of c: a strict relation a -> b and the shortest way back from b to a.
Cycle someViolatingCycle(const Component& c) {
    const int k = c.size();
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b) {
            if (!c.strict(a, b))
                continue;
            std::vector<int> parent(static_cast<std::size_t>(k), -1), queue{b};
            parent[static_cast<std::size_t>(b)] = b;
            for (std::size_t head = 0; head < queue.size(); ++head)
                for (int w = 0; w < k; ++w)
                    if (parent[static_cast<std::size_t>(w)] < 0 && c.related(queue[head], w)) {
                        parent[static_cast<std::size_t>(w)] = queue[head];
                        queue.push_back(w);
                    }
            if (parent[static_cast<std::size_t>(a)] < 0)
                continue;  // b does not lead back (not within one component)
            Cycle cycle;
            for (int v = a; v != b; v = parent[static_cast<std::size_t>(v)])
                cycle.push_back(v);
            cycle.push_back(b);
            std::reverse(cycle.begin(), cycle.end());  // b ... a, then back to b
            return cycle;
        }
    return {};
}

struct Found {
    Cycle least, largest;
    bool proven = true;
};

// The least share when ties form cycles: the least of the largest and of the cycles of
// strict relations alone (they all violate), then the search.
Cycle leastStart(const Component& c, const Cycle& largest, Work& work) {
    Cycle least = largest;
    auto strictOnly = [&](int a, int b) { return c.strict(a, b); };
    for (const std::vector<int>& group : groupsOf(allMembers(c), strictOnly)) {
        Cycle cycle = pump::bestCycle(c, group, Arcs::Strict, Objective::LeastShare, work).cycle;
        if (pump::shareOf(c, cycle) < pump::shareOf(c, least))
            least = std::move(cycle);
    }
    return least;
}

Found pumpsOf(const Component& c, Work& work) {
    Found found;
    pump::BestCycle largest = pump::bestCycle(c, allMembers(c), Arcs::Related, Objective::LargestShare, work);
    found.proven = largest.converged;
    // Short of convergence, the last policy's best cycle may be one of ties alone.
    found.largest = pump::violates(c, largest.cycle) ? std::move(largest.cycle) : someViolatingCycle(c);
    if (groupsOf(allMembers(c), [&](int a, int b) { return c.weak(a, b); }).empty()) {
        pump::BestCycle least = pump::bestCycle(c, allMembers(c), Arcs::Related, Objective::LeastShare, work);
        found.least = std::move(least.cycle);
        found.proven = found.proven && least.converged;
        return found;
    }
    found.least = leastStart(c, found.largest, work);
    found.proven = pump::searchLeast(c, found.least, work) && found.proven;
    return found;
}

}  // namespace

double cycleMoneyPump(const Demand& d, const std::vector<std::ptrdiff_t>& cycle) {
    return static_cast<double>(pump::shareOf(d, cycle));
}

MoneyPump moneyPump(const Demand& d, const Budget& budget) {
    Work work(budget);
    MoneyPump result;
    const std::vector<std::vector<std::ptrdiff_t>> components = violatingComponents(d);
    bool proven = true;
    auto finish = [&] {
        result.stopped = proven ? Stopped::No : work.stopped() ? work.why() : Stopped::Work;
        result.exact = result.stopped == Stopped::No;
        return result;
    };
    for (const std::vector<std::ptrdiff_t>& members : components)
        if (!sharesDefined(Component{d, members}, work, proven)) {
            result.defined = false;
            return finish();
        }
    bool first = true;
    for (const std::vector<std::ptrdiff_t>& members : components) {
        const Component c{d, members};
        const Found found = pumpsOf(c, work);
        std::vector<std::ptrdiff_t> least = pump::observationsOf(c, found.least);
        std::vector<std::ptrdiff_t> largest = pump::observationsOf(c, found.largest);
        const double leastShare = cycleMoneyPump(d, least), largestShare = cycleMoneyPump(d, largest);
        if (first || leastShare < result.min) {
            result.min = leastShare;
            result.minCycle = std::move(least);
        }
        if (first || largestShare > result.max) {
            result.max = largestShare;
            result.maxCycle = std::move(largest);
        }
        proven = proven && found.proven;
        first = false;
    }
    return finish();
}

}  // namespace kavrel::measures
