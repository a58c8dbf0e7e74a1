// Strongly connected components of a relation given cell by cell: the observations that
// reach one another through it. Linear in the cells, so a dense relation of n observations
// costs n^2 looks and no n^2 storage.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace kavrel::measures {

// component[i] for observations 0..n-1: equal exactly when i and j reach each other
// (every observation is in a component of its own at least), numbered from 0 in the order
// the components close. nextFrom(i, from) is the first j >= from with j != i and i
// directly related to j (n when there is none); it is asked along each row in increasing
// order, each row once.
// Tarjan's algorithm without recursion: a path of observations being explored, each with
// the next cell of its row to look at.
template <typename NextFrom>
std::vector<std::size_t> strongComponentsBy(std::size_t n, NextFrom&& nextFrom) {
    constexpr std::size_t kUnseen = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> index(n, kUnseen), low(n), next(n, 0), component(n, kUnseen);
    std::vector<std::size_t> stack, path;
    std::vector<char> onStack(n, 0);
    std::size_t counter = 0, components = 0;
    auto enter = [&](std::size_t v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack[v] = 1;
        path.push_back(v);
    };
    for (std::size_t root = 0; root < n; ++root) {
        if (index[root] != kUnseen)
            continue;
        enter(root);
        while (!path.empty()) {
            const std::size_t v = path.back();
            bool descended = false;
            while (next[v] < n) {
                const std::size_t w = nextFrom(v, next[v]);
                if (w >= n) {
                    next[v] = n;
                    break;
                }
                next[v] = w + 1;
                if (index[w] == kUnseen) {
                    enter(w);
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

// The same for a relation given cell by cell: related(i, j) tells whether i is directly
// related to j (i != j); it is asked about each pair at most once, row by row.
template <typename Related>
std::vector<std::size_t> strongComponents(std::size_t n, Related&& related) {
    return strongComponentsBy(n, [&related, n](std::size_t v, std::size_t w) {
        while (w < n && (w == v || !related(v, w)))
            ++w;
        return w;
    });
}

// The same for a relation given as bit rows (row(i) points at words of 64 cells, bit j % 64
// of word j / 64 for cell j, no cell of its own set) among the observations whose bit is
// set in `within` alone: as strongComponents with related(i, j) = within(i) && within(j)
// && row(i) has j, in n^2 / 64 steps and one for each relation.
template <typename Row>
std::vector<std::size_t> strongComponentsOfBits(std::size_t n, Row&& row,
                                                const std::uint64_t* within) {
    auto has = [&](std::size_t i) { return (within[i / 64] >> (i % 64)) & 1u; };
    return strongComponentsBy(n, [&](std::size_t v, std::size_t from) {
        if (!has(v) || from >= n)
            return n;
        const std::uint64_t* bits = row(v);
        std::size_t word = from / 64;
        std::uint64_t left = bits[word] & within[word] & (~std::uint64_t{0} << (from % 64));
        const std::size_t words = (n + 63) / 64;
        while (left == 0) {
            if (++word >= words)
                return n;
            left = bits[word] & within[word];
        }
        const std::size_t w = word * 64 + static_cast<std::size_t>(std::countr_zero(left));
        return w < n ? w : n;
    });
}

}  // namespace kavrel::measures
