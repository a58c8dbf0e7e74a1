// The best cycle ratio of a graph by policy iteration (Howard's algorithm, as given for
// cycle ratios by Cochet-Terrasson, Cohen, Gaubert, Mc Gettrick and Quadrat, 1998, and
// compared with the other methods by Dasdan, 2004): the largest of
//   sum gain(i_m, i_{m+1}) / sum cost(i_m)
// over the cycles of a graph whose nodes reach one another. Every cycle must cost a
// positive total; a cycle that costs nothing is counted as a ratio of 0.
//
// The graph is a type with
//   int size() const;                    // nodes 0..size()-1
//   bool arc(int p, int q) const;        // p -> q is an arc
//   Share gain(int p, int q) const;      // of an arc
//   Share cost(int p) const;             // of leaving p
//   Share scale() const;                 // the largest |cost| or |gain|, for the slack
// The money pump's components and the homothetic and quasilinear tests share it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/parallel.h"
#include "measures/money_pump_component.h"

namespace kavrel::measures::pump {

// What a policy iteration ends with: its best cycle, that cycle's ratio, and each node's
// potential under the last policy. When converged, every arc p -> q keeps
//   gain(p, q) - ratio * cost(p) + potential[q] <= potential[p]
// but for rounding.
struct PolicyResult {
    std::vector<int> cycle;  // nodes of the graph
    Share ratio = 0;
    std::vector<Share> potential;
    bool converged = false;
};

template <typename Graph>
class PolicyIteration {
  public:
    // A pass over the arcs shares its nodes out in ranges of at least this many.
    static constexpr std::size_t kNodesPerThread = 64;

    explicit PolicyIteration(const Graph& g)
        : g_(g),
          m_(g.size()),
          policy_(size(), -1),
          ratio_(size()),
          potential_(size()),
          walked_(size()),
          turned_(size()) {
        // Below these, a change is rounding and not a better policy.
        ratioSlack_ = 1e-15L;
        potentialSlack_ = 1e-13L * g.scale();
    }

    // Stops, not converged, after 20 passes a node and 100, or once keepGoing() is false
    // (looked at between passes).
    template <typename KeepGoing>
    PolicyResult run(KeepGoing&& keepGoing);

  private:
    std::size_t size() const { return static_cast<std::size_t>(m_); }
    int follow(int p) const { return policy_[static_cast<std::size_t>(p)]; }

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

    const Graph& g_;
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
template <typename Graph>
void PolicyIteration<Graph>::firstPolicy() {
    eachNode([&](int p) {
        int& chosen = policy_[static_cast<std::size_t>(p)];
        for (int q = 0; q < m_; ++q)
            if (g_.arc(p, q) && (chosen < 0 || g_.gain(p, q) > g_.gain(p, chosen)))
                chosen = q;
    });
}

// Values the new cycle the walk has met at p: its ratio (0 for one that costs nothing,
// which then gains nothing either) and potentials from 0 at p back round it.
template <typename Graph>
void PolicyIteration<Graph>::valueCycle(int p) {
    cycle_.clear();
    Share gained = 0, spent = 0;
    int q = p;
    do {
        cycle_.push_back(q);
        gained += g_.gain(q, follow(q));
        spent += g_.cost(q);
        q = follow(q);
    } while (q != p);
    const Share r = spent > 0 ? gained / spent : 0;
    ratio_[static_cast<std::size_t>(p)] = r;
    potential_[static_cast<std::size_t>(p)] = 0;
    walked_[static_cast<std::size_t>(p)] = m_;
    for (std::size_t k = cycle_.size() - 1; k >= 1; --k) {
        const int u = cycle_[k];
        ratio_[static_cast<std::size_t>(u)] = r;
        potential_[static_cast<std::size_t>(u)] = g_.gain(u, follow(u)) - r * g_.cost(u) +
                                                  potential_[static_cast<std::size_t>(follow(u))];
        walked_[static_cast<std::size_t>(u)] = m_;
    }
    if (best_.empty() || r > bestRatio_) {
        bestRatio_ = r;
        best_ = cycle_;
    }
}

// The ratios and potentials of the policy: a walk from each node until it meets itself
// (a new cycle) or a node already valued, then valued back along the way.
template <typename Graph>
void PolicyIteration<Graph>::evaluate() {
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
            potential_[static_cast<std::size_t>(u)] =
                g_.gain(u, follow(u)) - ratio_[next] * g_.cost(u) + potential_[next];
            walked_[static_cast<std::size_t>(u)] = m_;
        }
    }
}

// Each node turns to the arc into the best ratio above its own, if any.
template <typename Graph>
bool PolicyIteration<Graph>::improveRatios() {
    std::fill(turned_.begin(), turned_.end(), 0);
    eachNode([&](int p) {
        Share target = ratio_[static_cast<std::size_t>(p)] + ratioSlack_;
        for (int q = 0; q < m_; ++q)
            if (ratio_[static_cast<std::size_t>(q)] > target && g_.arc(p, q)) {
                target = ratio_[static_cast<std::size_t>(q)];
                policy_[static_cast<std::size_t>(p)] = q;
                turned_[static_cast<std::size_t>(p)] = 1;
            }
    });
    return std::find(turned_.begin(), turned_.end(), 1) != turned_.end();
}

// Each node turns to the arc, into a ratio as good as its own, that raises its potential
// most, if any does.
template <typename Graph>
bool PolicyIteration<Graph>::improvePotentials() {
    eachNode([&](int p) {
        const Share r = ratio_[static_cast<std::size_t>(p)];
        Share target = potential_[static_cast<std::size_t>(p)] + potentialSlack_;
        for (int q = 0; q < m_; ++q) {
            if (ratio_[static_cast<std::size_t>(q)] < r - ratioSlack_ || !g_.arc(p, q))
                continue;
            const Share value =
                g_.gain(p, q) - r * g_.cost(p) + potential_[static_cast<std::size_t>(q)];
            if (value > target) {
                target = value;
                policy_[static_cast<std::size_t>(p)] = q;
                turned_[static_cast<std::size_t>(p)] = 1;
            }
        }
    });
    return std::find(turned_.begin(), turned_.end(), 1) != turned_.end();
}

template <typename Graph>
template <typename KeepGoing>
PolicyResult PolicyIteration<Graph>::run(KeepGoing&& keepGoing) {
    PolicyResult found;
    firstPolicy();
    const int passes = 20 * m_ + 100;
    for (int pass = 0; pass < passes && !found.converged; ++pass) {
        if (pass > 0 && !keepGoing())
            break;
        evaluate();
        found.converged = !improveRatios() && !improvePotentials();
    }
    found.cycle = best_;
    found.ratio = bestRatio_;
    found.potential = potential_;
    return found;
}

}  // namespace kavrel::measures::pump
