// Strongly connected components of a relation given cell by cell: the observations that
// reach one another through it. Linear in the cells, so a dense relation of n observations
// costs n^2 looks and no n^2 storage.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace kavrel::measures {

// component[i] for observations 0..n-1: equal exactly when i and j reach each other
// (every observation is in a component of its own at least). related(i, j) tells whether
// i is directly related to j (i != j); it is asked about each pair at most once, row by
// row.
// Tarjan's algorithm without recursion: a path of observations being explored, each with
// the next cell of its row to look at.
template <typename Related>
std::vector<std::size_t> strongComponents(std::size_t n, Related&& related) {
    constexpr std::size_t kUnseen = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> index(n, kUnseen), low(n), next(n, 0), component(n, kUnseen);
    std::vector<std::size_t> stack, path;
    std::vector<char> onStack(n, 0);
    std::size_t counter = 0, components = 0;
    for (std::size_t root = 0; root < n; ++root) {
        if (index[root] != kUnseen)
            continue;
        path.push_back(root);
        index[root] = low[root] = counter++;
        stack.push_back(root);
        onStack[root] = 1;
        while (!path.empty()) {
            const std::size_t v = path.back();
            bool descended = false;
            while (next[v] < n) {
                const std::size_t w = next[v]++;
                if (w == v || !related(v, w))
                    continue;
                if (index[w] == kUnseen) {
                    index[w] = low[w] = counter++;
                    stack.push_back(w);
                    onStack[w] = 1;
                    path.push_back(w);
                    descended = true;
                    break;
                }
                if (onStack[w] && index[w] < low[v])
                    low[v] = index[w];
            }
            if (descended)
                continue;
            // v's row is done: it closes a component, or hands its reach to its parent.
            path.pop_back();
            if (low[v] == index[v]) {
                std::size_t w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = 0;
                    component[w] = components;
                } while (w != v);
                ++components;
            }
            if (!path.empty() && low[v] < low[path.back()])
                low[path.back()] = low[v];
        }
    }
    return component;
}

}  // namespace kavrel::measures
