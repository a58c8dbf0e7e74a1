#include "measures/cycle_verdict.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kavrel::measures::cycles {
namespace {

using Share = pump::Share;

// A bound on the rounding of the long double sum w + π(p) - π(q) (two operations).
constexpr long double kSumError = 0x1p-62L;

// The bound below of arc p -> q's reduced weight.
long double reducedBelow(const Weights& w, const std::vector<Share>& pi, int p, int q) {
    const Share pp = pi[static_cast<std::size_t>(p)], pq = pi[static_cast<std::size_t>(q)];
    const long double weight = w.weight(p, q);
    return weight + pp - pq - w.error(p, q) -
           kSumError * (std::fabs(weight) + std::fabs(pp) + std::fabs(pq));
}

// The arcs p -> q (p != q) that may lie on a failing cycle, and (`least`) the least
// bound below of a reduced weight.
std::vector<std::vector<int>> nearTightArcs(const Weights& w, const std::vector<Share>& pi,
                                            long double& least) {
    const int n = w.size();
    least = 0;
    for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q)
            if (p != q)
                least = std::min(least, reducedBelow(w, pi, p, q));
    std::vector<std::vector<int>> arcs(static_cast<std::size_t>(n));
    if (least >= 0)
        return arcs;
    // Every c is at least `least`; a failing cycle's arc is below (n - 1) * -least.
    const long double below = -least * static_cast<long double>(n - 1) * (1 + 1e-9L);
    for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q)
            if (p != q && reducedBelow(w, pi, p, q) < below)
                arcs[static_cast<std::size_t>(p)].push_back(q);
    return arcs;
}

// The strongly connected parts of a graph (Tarjan's, without recursion): each node's part.
std::vector<int> partsOf(const std::vector<std::vector<int>>& arcs) {
    const int n = static_cast<int>(arcs.size());
    std::vector<int> index(static_cast<std::size_t>(n), -1), low(static_cast<std::size_t>(n)),
        part(static_cast<std::size_t>(n), -1), stack;
    std::vector<char> onStack(static_cast<std::size_t>(n), 0);
    std::vector<std::pair<int, std::size_t>> calls;
    int next = 0, parts = 0;
    for (int root = 0; root < n; ++root) {
        if (index[static_cast<std::size_t>(root)] >= 0)
            continue;
        calls.push_back({root, 0});
        while (!calls.empty()) {
            auto& [v, k] = calls.back();
            const auto sv = static_cast<std::size_t>(v);
            if (k == 0 && index[sv] < 0) {
                index[sv] = low[sv] = next++;
                stack.push_back(v);
                onStack[sv] = 1;
            }
            if (k < arcs[sv].size()) {
                const int u = arcs[sv][k++];
                const auto su = static_cast<std::size_t>(u);
                if (index[su] < 0)
                    calls.push_back({u, 0});
                else if (onStack[su])
                    low[sv] = std::min(low[sv], index[su]);
                continue;
            }
            if (low[sv] == index[sv]) {
                int u;
                do {
                    u = stack.back();
                    stack.pop_back();
                    onStack[static_cast<std::size_t>(u)] = 0;
                    part[static_cast<std::size_t>(u)] = parts;
                } while (u != v);
                ++parts;
            }
            const int done = v;
            calls.pop_back();
            if (!calls.empty()) {
                const auto sp = static_cast<std::size_t>(calls.back().first);
                low[sp] = std::min(low[sp], low[static_cast<std::size_t>(done)]);
            }
        }
    }
    return part;
}

// Whether `arcs` hold a failing cycle, by Bellman-Ford in exact values from every node at
// once (stopping early on a round that improves nothing), and one such cycle.
struct Found {
    bool failing = false;
    std::vector<int> cycle;
};
Found failingCycle(const Weights& w, const std::vector<std::vector<int>>& arcs) {
    const int n = static_cast<int>(arcs.size());
    std::vector<Exact> value(static_cast<std::size_t>(n), w.identity());
    std::vector<int> before(static_cast<std::size_t>(n), -1);
    int changed = -1;
    for (int round = 0; round < n; ++round) {
        changed = -1;
        for (int p = 0; p < n; ++p)
            for (int q : arcs[static_cast<std::size_t>(p)]) {
                Exact through = w.combine(value[static_cast<std::size_t>(p)], w.exact(p, q));
                if (through < value[static_cast<std::size_t>(q)]) {
                    value[static_cast<std::size_t>(q)] = std::move(through);
                    before[static_cast<std::size_t>(q)] = p;
                    changed = q;
                }
            }
        if (changed < 0)
            return {};
    }
    // Still improving after n rounds: there is a failing cycle, and walking back n steps
    // from the last node improved lands on one.
    Found found{true, {}};
    int v = changed;
    for (int k = 0; k < n && v >= 0; ++k)
        v = before[static_cast<std::size_t>(v)];
    if (v < 0)
        return found;
    found.cycle.push_back(v);
    for (int u = before[static_cast<std::size_t>(v)]; u != v && u >= 0;
         u = before[static_cast<std::size_t>(u)])
        found.cycle.push_back(u);
    std::reverse(found.cycle.begin(), found.cycle.end());
    if (!fails(w, found.cycle))
        found.cycle.clear();
    return found;
}

// Whether every arc within a part keeps the potentials from the part's first node.
bool keptByStars(const Weights& w, const std::vector<std::vector<int>>& arcs,
                 const std::vector<int>& part) {
    std::vector<int> root(arcs.size(), -1);
    for (int p = 0; p < static_cast<int>(arcs.size()); ++p) {
        int& r = root[static_cast<std::size_t>(part[static_cast<std::size_t>(p)])];
        if (r < 0)
            r = p;
    }
    for (int p = 0; p < static_cast<int>(arcs.size()); ++p) {
        const int r = root[static_cast<std::size_t>(part[static_cast<std::size_t>(p)])];
        for (int q : arcs[static_cast<std::size_t>(p)])
            if (!w.keepsStar(r, p, q))
                return false;
    }
    return true;
}

}  // namespace

bool fails(const Weights& w, const std::vector<int>& cycle) {
    if (cycle.size() < 2)
        return false;
    Exact value = w.identity();
    for (std::size_t k = 0; k < cycle.size(); ++k)
        value = w.combine(value, w.exact(cycle[k], cycle[(k + 1) % cycle.size()]));
    return value < w.identity();
}

Verdict verdictOf(const Weights& w, const std::vector<int>& found,
                  const std::vector<Share>& potential) {
    Verdict verdict;
    if (fails(w, found)) {
        verdict.holds = false;
        return verdict;
    }
    long double least = 0;
    std::vector<std::vector<int>> arcs = nearTightArcs(w, potential, least);
    if (least >= 0)
        return verdict;
    // Only arcs within one strongly connected part lie on a cycle.
    const std::vector<int> part = partsOf(arcs);
    bool onlyNothing = true;
    for (int p = 0; p < w.size(); ++p) {
        auto& out = arcs[static_cast<std::size_t>(p)];
        std::erase_if(out, [&](int q) {
            return part[static_cast<std::size_t>(p)] != part[static_cast<std::size_t>(q)];
        });
        for (int q : out)
            onlyNothing = onlyNothing && w.nothing(p, q);
    }
    if (onlyNothing || keptByStars(w, arcs, part))
        return verdict;
    Found search = failingCycle(w, arcs);
    verdict.holds = !search.failing;
    verdict.failing = std::move(search.cycle);
    return verdict;
}

}  // namespace kavrel::measures::cycles
