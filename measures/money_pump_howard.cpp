#include "measures/money_pump_howard.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/parallel.h"

namespace kavrel::measures::pump {
namespace {

// A pass over the relations shares its nodes out in ranges of at least this many.
constexpr std::size_t kNodesPerThread = 64;

// Each node follows one arc (its policy); the policy's cycles give each node the ratio of
// the cycle it runs into and a potential along the way; a node then turns to an arc into
// a better ratio or, failing that, to one that raises its potential. When no node can, the
// potentials prove that no cycle beats the best of the policy's cycles. The objective and
// the arcs are fixed in the type, so that the passes over the relations read no choice.
template <Objective objective, Arcs arcs>
class PolicyIteration {
  public:
    PolicyIteration(const Component& c, const std::vector<int>& nodes)
        : c_(c), nodes_(nodes), m_(static_cast<int>(nodes.size())),
          policy_(size(), -1), ratio_(size()), potential_(size()), walked_(size()), turned_(size()) {
        Share scale = 0;
        for (int p = 0; p < m_; ++p)
            scale = std::max(scale, std::abs(c_.spent(node(p))));
        // Below these, a change is rounding and not a better policy.
        ratioSlack_ = 1e-15L;
        potentialSlack_ = 1e-13L * scale;
    }

    BestCycle run(Work& work);

  private:
    std::size_t size() const { return static_cast<std::size_t>(m_); }
    int node(int p) const { return nodes_[static_cast<std::size_t>(p)]; }
    int follow(int p) const { return policy_[static_cast<std::size_t>(p)]; }
    bool arc(int p, int q) const {
        if constexpr (arcs == Arcs::Related)
            return c_.related(node(p), node(q));
        else
            return c_.strict(node(p), node(q));
    }
    Share gain(int p, int q) const {
        if constexpr (objective == Objective::LargestShare)
            return c_.pumped(node(p), node(q));
        else if constexpr (objective == Objective::LeastShare)
            return -c_.pumped(node(p), node(q));
        else
            return -c_.spent(node(p));
    }
    Share cost(int p) const {
        if constexpr (objective == Objective::LeastMeanSpent)
            return 1;
        else
            return c_.spent(node(p));
    }

    // Each node's choice depends only on the last values, so the nodes are shared out
    // among the cores and the result is the same on any number of them.
    template <typename Choose>
    void eachNode(Choose&& choose) {
        core::forRowRanges(size(), kNodesPerThread, [&](std::size_t first, std::size_t last) {
            for (auto p = static_cast<int>(first); p < static_cast<int>(last); ++p)
                choose(p);
        });
    }

    void firstPolicy();
    void evaluate();
    void valueCycle(int p);
    bool improveRatios();
    bool improvePotentials();

    const Component& c_;
    const std::vector<int>& nodes_;
    int m_;
    Share ratioSlack_, potentialSlack_;
    std::vector<int> policy_;
    std::vector<Share> ratio_, potential_;
    std::vector<int> walked_;  // -1 unseen, m_ valued, else the start of the walk
    std::vector<char> turned_;
    std::vector<int> path_, cycle_, best_;
    Share bestRatio_ = 0;
};

// Each node's arc of the largest gain.
template <Objective objective, Arcs arcs>
void PolicyIteration<objective, arcs>::firstPolicy() {
    eachNode([&](int p) {
        int& chosen = policy_[static_cast<std::size_t>(p)];
        for (int q = 0; q < m_; ++q)
            if (arc(p, q) && (chosen < 0 || gain(p, q) > gain(p, chosen)))
                chosen = q;
    });
}

// Values the new cycle the walk has met at p: its ratio (0 for one that costs nothing,
// which then gains nothing either) and potentials from 0 at p back round it.
template <Objective objective, Arcs arcs>
void PolicyIteration<objective, arcs>::valueCycle(int p) {
    cycle_.clear();
    Share gained = 0, spent = 0;
    int q = p;
    do {
        cycle_.push_back(q);
        gained += gain(q, follow(q));
        spent += cost(q);
        q = follow(q);
    } while (q != p);
    const Share r = spent > 0 ? gained / spent : 0;
    ratio_[static_cast<std::size_t>(p)] = r;
    potential_[static_cast<std::size_t>(p)] = 0;
    walked_[static_cast<std::size_t>(p)] = m_;
    for (std::size_t k = cycle_.size() - 1; k >= 1; --k) {
        const int u = cycle_[k];
        ratio_[static_cast<std::size_t>(u)] = r;
        potential_[static_cast<std::size_t>(u)] =
            gain(u, follow(u)) - r * cost(u) + potential_[static_cast<std::size_t>(follow(u))];
        walked_[static_cast<std::size_t>(u)] = m_;
    }
    if (best_.empty() || r > bestRatio_) {
        bestRatio_ = r;
        best_ = cycle_;
    }
}

// The ratios and potentials of the policy: a walk from each node until it meets itself
// (a new cycle) or a node already valued, then valued back along the way.
template <Objective objective, Arcs arcs>
void PolicyIteration<objective, arcs>::evaluate() {
    std::fill(walked_.begin(), walked_.end(), -1);
    best_.clear();
    for (int start = 0; start < m_; ++start) {
        path_.clear();
        int p = start;
        while (walked_[static_cast<std::size_t>(p)] == -1) {
            walked_[static_cast<std::size_t>(p)] = start;
            path_.push_back(p);
            p = follow(p);
        }
        if (walked_[static_cast<std::size_t>(p)] == start)
            valueCycle(p);
        for (std::size_t k = path_.size(); k-- > 0;) {
            const int u = path_[k];
            if (walked_[static_cast<std::size_t>(u)] == m_)
                continue;
            const auto next = static_cast<std::size_t>(follow(u));
            ratio_[static_cast<std::size_t>(u)] = ratio_[next];
            potential_[static_cast<std::size_t>(u)] = gain(u, follow(u)) - ratio_[next] * cost(u) + potential_[next];
            walked_[static_cast<std::size_t>(u)] = m_;
        }
    }
}

// Each node turns to the arc into the best ratio above its own, if any.
template <Objective objective, Arcs arcs>
bool PolicyIteration<objective, arcs>::improveRatios() {
    std::fill(turned_.begin(), turned_.end(), 0);
    eachNode([&](int p) {
        Share target = ratio_[static_cast<std::size_t>(p)] + ratioSlack_;
        for (int q = 0; q < m_; ++q)
            if (ratio_[static_cast<std::size_t>(q)] > target && arc(p, q)) {
                target = ratio_[static_cast<std::size_t>(q)];
                policy_[static_cast<std::size_t>(p)] = q;
                turned_[static_cast<std::size_t>(p)] = 1;
            }
    });
    return std::find(turned_.begin(), turned_.end(), 1) != turned_.end();
}

// Each node turns to the arc, into a ratio as good as its own, that raises its potential
// most, if any does.
template <Objective objective, Arcs arcs>
bool PolicyIteration<objective, arcs>::improvePotentials() {
    eachNode([&](int p) {
        const Share r = ratio_[static_cast<std::size_t>(p)];
        Share target = potential_[static_cast<std::size_t>(p)] + potentialSlack_;
        for (int q = 0; q < m_; ++q) {
            if (ratio_[static_cast<std::size_t>(q)] < r - ratioSlack_ || !arc(p, q))
                continue;
            const Share value = gain(p, q) - r * cost(p) + potential_[static_cast<std::size_t>(q)];
            if (value > target) {
                target = value;
                policy_[static_cast<std::size_t>(p)] = q;
                turned_[static_cast<std::size_t>(p)] = 1;
            }
        }
    });
    return std::find(turned_.begin(), turned_.end(), 1) != turned_.end();
}

template <Objective objective, Arcs arcs>
BestCycle PolicyIteration<objective, arcs>::run(Work& work) {
    BestCycle found;
    firstPolicy();
    const int passes = 20 * m_ + 100;
    for (int pass = 0; pass < passes && !found.converged; ++pass) {
        if (pass > 0 && !work.inTime())
            break;
        evaluate();
        found.converged = !improveRatios() && !improvePotentials();
    }
    for (int p : best_)
        found.cycle.push_back(node(p));
    return found;
}

template <Arcs arcs>
BestCycle bestCycleOf(const Component& c, const std::vector<int>& nodes, Objective objective, Work& work) {
    switch (objective) {
    case Objective::LargestShare:
        return PolicyIteration<Objective::LargestShare, arcs>(c, nodes).run(work);
    case Objective::LeastShare:
        return PolicyIteration<Objective::LeastShare, arcs>(c, nodes).run(work);
    case Objective::LeastMeanSpent:
        break;
    }
    return PolicyIteration<Objective::LeastMeanSpent, arcs>(c, nodes).run(work);
}

}  // namespace

BestCycle bestCycle(const Component& c, const std::vector<int>& nodes, Arcs arcs, Objective objective,
                    Work& work) {
    return arcs == Arcs::Related ? bestCycleOf<Arcs::Related>(c, nodes, objective, work)
                                 : bestCycleOf<Arcs::Strict>(c, nodes, objective, work);
}

}  // namespace kavrel::measures::pump
