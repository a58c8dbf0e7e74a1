#include "measures/money_pump.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/parallel.h"
#include "measures/axioms.h"
#include "measures/components.h"
#include "measures/deadline.h"

namespace kavrel::measures {
namespace {

using Share = long double;

// A pass over the relations shares its nodes out in ranges of at least this many.
constexpr std::size_t kNodesPerThread = 64;

// One strongly connected component of R0, its members numbered from 0 in the order of
// the observations.
struct Component {
    const Demand& d;
    const std::vector<std::ptrdiff_t>& members;

    int size() const { return static_cast<int>(members.size()); }
    std::ptrdiff_t of(int a) const { return members[static_cast<std::size_t>(a)]; }
    bool related(int a, int b) const { return a != b && d.own(of(a)) >= d.at(of(a), of(b)); }
    // What moving from a's bundle to b's leaves over at a's prices (0 on a weak relation).
    Share pumped(int a, int b) const {
        return static_cast<Share>(d.own(of(a))) - static_cast<Share>(d.at(of(a), of(b)));
    }
    Share spent(int a) const { return d.own(of(a)); }
};

Share shareOf(const Demand& d, const std::vector<std::ptrdiff_t>& cycle) {
    Share pumped = 0, spent = 0;
    for (std::size_t m = 0; m < cycle.size(); ++m) {
        const std::ptrdiff_t i = cycle[m], next = cycle[(m + 1) % cycle.size()];
        pumped += static_cast<Share>(d.own(i)) - static_cast<Share>(d.at(i, next));
        spent += d.own(i);
    }
    return pumped / spent;
}

// The cycle through the given members of c, turned to start at its first observation.
std::vector<std::ptrdiff_t> observationsOf(const Component& c, const std::vector<int>& cycle) {
    std::vector<std::ptrdiff_t> observations;
    for (int a : cycle)
        observations.push_back(c.of(a));
    std::rotate(observations.begin(), std::min_element(observations.begin(), observations.end()),
                observations.end());
    return observations;
}

// Howard's policy iteration for the best cycle ratio sign * pumped / spent among `nodes`
// (members of c that reach one another by `arc`): each node follows one arc (its policy);
// the policy's cycles give each node the ratio of the cycle it runs into and a potential
// along the way; a node then turns to an arc into a better ratio or, failing that, to one
// that raises its potential. When no node can, the best of the policy's cycles is the
// best cycle. `converged` is false if it had to stop early.
template <typename Arc>
std::vector<int> bestCycle(const Component& c, const std::vector<int>& nodes, Arc arc, int sign,
                           bool& converged) {
    const int m = static_cast<int>(nodes.size());
    auto node = [&](int p) { return nodes[static_cast<std::size_t>(p)]; };
    auto gain = [&](int p, int q) { return sign * c.pumped(node(p), node(q)); };
    Share largestSpent = 0;
    for (int p = 0; p < m; ++p)
        largestSpent = std::max(largestSpent, c.spent(node(p)));
    // Below these, a change is rounding and not a better policy.
    const Share ratioSlack = 1e-15L, potentialSlack = 1e-13L * largestSpent;

    // Each node's choice depends only on the last values, so the nodes are shared out
    // among the cores and the result is the same on any number of them.
    auto eachNode = [m](auto&& choose) {
        core::forRowRanges(static_cast<std::size_t>(m), kNodesPerThread,
                           [&](std::size_t first, std::size_t last) {
                               for (auto p = static_cast<int>(first); p < static_cast<int>(last); ++p)
                                   choose(p);
                           });
    };
    std::vector<int> policy(static_cast<std::size_t>(m), -1);
    eachNode([&](int p) {
        for (int q = 0; q < m; ++q)
            if (arc(node(p), node(q)) &&
                (policy[static_cast<std::size_t>(p)] < 0 || gain(p, q) > gain(p, policy[static_cast<std::size_t>(p)])))
                policy[static_cast<std::size_t>(p)] = q;
    });

    std::vector<Share> ratio(static_cast<std::size_t>(m)), potential(static_cast<std::size_t>(m));
    std::vector<int> walked(static_cast<std::size_t>(m)), path, cycle, best;
    std::vector<char> turned(static_cast<std::size_t>(m));
    auto follow = [&](int p) { return policy[static_cast<std::size_t>(p)]; };
    const int passes = 20 * m + 100;
    converged = false;
    for (int pass = 0; pass < passes && !converged; ++pass) {
        // The ratios and potentials of the policy: walk from each node until the walk
        // meets itself (a new cycle) or a node already valued.
        std::fill(walked.begin(), walked.end(), -1);  // -1 unseen, m valued, else the walk
        Share bestRatio = -std::numeric_limits<Share>::infinity();
        for (int start = 0; start < m; ++start) {
            path.clear();
            int p = start;
            while (walked[static_cast<std::size_t>(p)] == -1) {
                walked[static_cast<std::size_t>(p)] = start;
                path.push_back(p);
                p = follow(p);
            }
            if (walked[static_cast<std::size_t>(p)] == start) {
                cycle.clear();
                Share gained = 0, spent = 0;
                int q = p;
                do {
                    cycle.push_back(q);
                    gained += gain(q, follow(q));
                    spent += c.spent(node(q));
                    q = follow(q);
                } while (q != p);
                const Share r = gained / spent;
                ratio[static_cast<std::size_t>(p)] = r;
                potential[static_cast<std::size_t>(p)] = 0;
                walked[static_cast<std::size_t>(p)] = m;
                for (std::size_t k = cycle.size() - 1; k >= 1; --k) {
                    const int u = cycle[k];
                    ratio[static_cast<std::size_t>(u)] = r;
                    potential[static_cast<std::size_t>(u)] =
                        gain(u, follow(u)) - r * c.spent(node(u)) + potential[static_cast<std::size_t>(follow(u))];
                    walked[static_cast<std::size_t>(u)] = m;
                }
                if (r > bestRatio) {
                    bestRatio = r;
                    best = cycle;
                }
            }
            for (std::size_t k = path.size(); k-- > 0;) {
                const int u = path[k];
                if (walked[static_cast<std::size_t>(u)] == m)
                    continue;
                const auto next = static_cast<std::size_t>(follow(u));
                ratio[static_cast<std::size_t>(u)] = ratio[next];
                potential[static_cast<std::size_t>(u)] =
                    gain(u, follow(u)) - ratio[next] * c.spent(node(u)) + potential[next];
                walked[static_cast<std::size_t>(u)] = m;
            }
        }
        // Better ratios first; only when there are none, better potentials.
        std::fill(turned.begin(), turned.end(), 0);
        eachNode([&](int p) {
            Share target = ratio[static_cast<std::size_t>(p)] + ratioSlack;
            for (int q = 0; q < m; ++q)
                if (ratio[static_cast<std::size_t>(q)] > target && arc(node(p), node(q))) {
                    target = ratio[static_cast<std::size_t>(q)];
                    policy[static_cast<std::size_t>(p)] = q;
                    turned[static_cast<std::size_t>(p)] = 1;
                }
        });
        bool changed = std::find(turned.begin(), turned.end(), 1) != turned.end();
        if (!changed) {
            eachNode([&](int p) {
                const Share r = ratio[static_cast<std::size_t>(p)];
                Share target = potential[static_cast<std::size_t>(p)] + potentialSlack;
                for (int q = 0; q < m; ++q) {
                    if (ratio[static_cast<std::size_t>(q)] < r - ratioSlack || !arc(node(p), node(q)))
                        continue;
                    const Share value =
                        gain(p, q) - r * c.spent(node(p)) + potential[static_cast<std::size_t>(q)];
                    if (value > target) {
                        target = value;
                        policy[static_cast<std::size_t>(p)] = q;
                        turned[static_cast<std::size_t>(p)] = 1;
                    }
                }
            });
            changed = std::find(turned.begin(), turned.end(), 1) != turned.end();
        }
        converged = !changed;
    }
    for (int& p : best)
        p = node(p);
    return best;
}

// The least share over the violating cycles of c that visit each member once, by a
// depth-first search from each member over paths through later members, cut where even
// the best completion (every other later member added at no gain, and a strict relation
// still to come if none was taken) could not beat the least share known. `least` holds a
// violating cycle to beat, and is replaced by every better one found. False when the
// deadline passed first.
bool searchLeast(const Component& c, std::vector<int>& least, const Deadline& deadline) {
    const int k = c.size();
    Share leastShare = shareOf(c.d, observationsOf(c, least));
    if (!(leastShare > 0))  // not a violating cycle: nothing to beat yet
        leastShare = std::numeric_limits<Share>::infinity();
    Share smallestStrict = std::numeric_limits<Share>::infinity();
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b)
            if (c.related(a, b) && c.pumped(a, b) > 0)
                smallestStrict = std::min(smallestStrict, c.pumped(a, b));
    std::vector<Share> spentFrom(static_cast<std::size_t>(k) + 1, 0);  // by members >= a
    for (int a = k; a-- > 0;)
        spentFrom[static_cast<std::size_t>(a)] = spentFrom[static_cast<std::size_t>(a) + 1] + c.spent(a);

    struct Step {
        int member, next;
        Share pumped, spent;
        bool strict;
    };
    std::vector<Step> path;
    std::vector<char> onPath(static_cast<std::size_t>(k), 0);
    std::uint64_t looks = 0;
    for (int first = 0; first < k; ++first) {
        if (smallestStrict / spentFrom[static_cast<std::size_t>(first)] >= leastShare)
            break;  // and for every later first member, which has less left to spend
        path.assign(1, Step{first, first + 1, 0, c.spent(first), false});
        onPath[static_cast<std::size_t>(first)] = 1;
        while (!path.empty()) {
            if ((++looks & 0xfff) == 0 && deadline.passed())
                return false;
            Step& at = path.back();
            while (at.next < k && (onPath[static_cast<std::size_t>(at.next)] || !c.related(at.member, at.next)))
                ++at.next;
            if (at.next == k) {
                onPath[static_cast<std::size_t>(at.member)] = 0;
                path.pop_back();
                continue;
            }
            const int b = at.next++;
            const Share step = c.pumped(at.member, b);
            const Step reached{b, first + 1, at.pumped + step, at.spent + c.spent(b), at.strict || step > 0};
            // At best, the cycle takes in every later member that is not on it yet.
            if ((reached.pumped + (reached.strict ? 0 : smallestStrict)) /
                    spentFrom[static_cast<std::size_t>(first)] >=
                leastShare)
                continue;
            if (c.related(b, first)) {
                const Share back = c.pumped(b, first);
                if ((reached.strict || back > 0) && (reached.pumped + back) / reached.spent < leastShare) {
                    least.clear();
                    for (const Step& s : path)
                        least.push_back(s.member);
                    least.push_back(b);
                    leastShare = shareOf(c.d, observationsOf(c, least));
                }
            }
            path.push_back(reached);
            onPath[static_cast<std::size_t>(b)] = 1;
        }
    }
    return true;
}

std::vector<int> allMembers(const Component& c) {
    std::vector<int> all(static_cast<std::size_t>(c.size()));
    for (int a = 0; a < c.size(); ++a)
        all[static_cast<std::size_t>(a)] = a;
    return all;
}

// The groups of members of c that reach one another by `arc`, those of two or more.
template <typename Arc>
std::vector<std::vector<int>> groupsOf(const Component& c, Arc arc) {
    const auto k = static_cast<std::size_t>(c.size());
    const std::vector<std::size_t> group = strongComponents(
        k, [&](std::size_t a, std::size_t b) { return arc(static_cast<int>(a), static_cast<int>(b)); });
    std::vector<std::vector<int>> groups(k);
    for (std::size_t a = 0; a < k; ++a)
        groups[group[a]].push_back(static_cast<int>(a));
    std::erase_if(groups, [](const std::vector<int>& g) { return g.size() < 2; });
    return groups;
}

struct Found {
    std::vector<int> least, largest;
    bool exact = true;
};

Found pumpsOf(const Component& c, const Deadline& deadline) {
    Found found;
    bool converged = false;
    auto related = [&](int a, int b) { return c.related(a, b); };
    found.largest = bestCycle(c, allMembers(c), related, 1, converged);
    found.exact = converged;
    auto weakOnly = [&](int a, int b) { return c.related(a, b) && c.pumped(a, b) == 0; };
    if (groupsOf(c, weakOnly).empty()) {
        found.least = bestCycle(c, allMembers(c), related, -1, converged);
        found.exact = found.exact && converged;
        return found;
    }
    // Cycles of strict relations alone all violate: the least of them is a first bound.
    found.least = found.largest;
    auto strictOnly = [&](int a, int b) { return c.related(a, b) && c.pumped(a, b) > 0; };
    for (const std::vector<int>& group : groupsOf(c, strictOnly)) {
        std::vector<int> cycle = bestCycle(c, group, strictOnly, -1, converged);
        if (shareOf(c.d, observationsOf(c, cycle)) < shareOf(c.d, observationsOf(c, found.least)))
            found.least = std::move(cycle);
    }
    found.exact = searchLeast(c, found.least, deadline) && found.exact;
    return found;
}

}  // namespace

double cycleMoneyPump(const Demand& d, const std::vector<std::ptrdiff_t>& cycle) {
    return static_cast<double>(shareOf(d, cycle));
}

MoneyPump moneyPump(const Demand& d, double seconds) {
    const Deadline deadline(seconds);
    MoneyPump result;
    const std::vector<std::vector<std::ptrdiff_t>> components = violatingComponents(d);
    for (const std::vector<std::ptrdiff_t>& members : components)
        for (std::ptrdiff_t i : members)
            if (!(d.own(i) > 0)) {
                result.defined = false;
                return result;
            }
    bool first = true;
    for (const std::vector<std::ptrdiff_t>& members : components) {
        const Component c{d, members};
        const Found found = pumpsOf(c, deadline);
        std::vector<std::ptrdiff_t> least = observationsOf(c, found.least);
        std::vector<std::ptrdiff_t> largest = observationsOf(c, found.largest);
        const double leastShare = cycleMoneyPump(d, least), largestShare = cycleMoneyPump(d, largest);
        if (first || leastShare < result.min) {
            result.min = leastShare;
            result.minCycle = std::move(least);
        }
        if (first || largestShare > result.max) {
            result.max = largestShare;
            result.maxCycle = std::move(largest);
        }
        result.exact = result.exact && found.exact;
        first = false;
    }
    return result;
}

}  // namespace kavrel::measures
