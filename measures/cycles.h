// Short cycles through chosen relations, for the integer programs that forbid the cycles
// their solutions meet, a few at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kavrel::measures {

// Cycles y -> ... -> x -> y of members 0..k-1 whose last relation x -> y is a `closing`
// one and whose others are `arc`s, each listed from y in the order of its relations. For
// each y, a breadth-first search along the arcs finds the nearest such x first; at most
// `perMember` cycles for each y and about `most` in all.
template <typename Arc, typename Closing>
std::vector<std::vector<std::size_t>> closingCycles(std::size_t k, Arc&& arc, Closing&& closing,
                                                    std::size_t most, std::size_t perMember = 4) {
    const std::size_t none = k;
    std::vector<std::vector<std::size_t>> cycles;
    std::vector<std::size_t> parent(k), queue;
    for (std::size_t y = 0; y < k && cycles.size() < most; ++y) {
        bool closes = false;
        for (std::size_t x = 0; x < k && !closes; ++x)
            closes = x != y && closing(x, y);
        if (!closes)
            continue;
        std::fill(parent.begin(), parent.end(), none);
        parent[y] = y;
        queue.assign(1, y);
        std::size_t found = 0;
        for (std::size_t head = 0; head < queue.size() && found < perMember; ++head) {
            const std::size_t at = queue[head];
            for (std::size_t b = 0; b < k && found < perMember; ++b) {
                if (parent[b] != none || !arc(at, b))
                    continue;
                parent[b] = at;
                queue.push_back(b);
                if (closing(b, y)) {
                    std::vector<std::size_t> cycle;
                    for (std::size_t c = b; c != y; c = parent[c])
                        cycle.push_back(c);
                    cycle.push_back(y);
                    std::reverse(cycle.begin(), cycle.end());
                    cycles.push_back(std::move(cycle));
                    ++found;
                }
            }
        }
    }
    return cycles;
}

// A greedy choice of cycles that share no member, shorter ones first: every subset of the
// members that satisfies GARP, or every set of efficiencies that does, must undo each of
// them on its own, which bounds what it can keep.
inline std::vector<std::vector<std::size_t>> disjointCycles(std::vector<std::vector<std::size_t>> cycles,
                                                            std::size_t k) {
    std::stable_sort(cycles.begin(), cycles.end(),
                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
    std::vector<char> taken(k, 0);
    std::vector<std::vector<std::size_t>> chosen;
    for (auto& cycle : cycles) {
        if (std::any_of(cycle.begin(), cycle.end(), [&](std::size_t a) { return taken[a] != 0; }))
            continue;
        for (std::size_t a : cycle)
            taken[a] = 1;
        chosen.push_back(std::move(cycle));
    }
    return chosen;
}

}  // namespace kavrel::measures
