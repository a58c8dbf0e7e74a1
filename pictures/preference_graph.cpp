#include "pictures/preference_graph.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <new>
#include <set>
#include <utility>

#include "analysis/components.h"
#include "core/bit_relation.h"
#include "measures/relation.h"

namespace kavrel::pictures {

namespace {

using core::BitRelation;
using Pair = std::pair<std::ptrdiff_t, std::ptrdiff_t>;
constexpr std::size_t kBits = BitRelation::kWordBits;

std::size_t at(std::ptrdiff_t i) {
    return static_cast<std::size_t>(i);
}

BitRelation relationOf(std::size_t n) {
    BitRelation r;
    if (!r.obtain(n))
        throw std::bad_alloc();
    return r;
}

// Calls f(j) for each j whose bit is set in `row` (of `words` words), in increasing order.
template <typename F>
void eachBit(const std::uint64_t* row, std::size_t words, F&& f) {
    for (std::size_t w = 0; w < words; ++w)
        for (std::uint64_t word = row[w]; word != 0; word &= word - 1)
            f(w * kBits + static_cast<std::size_t>(std::countr_zero(word)));
}

// The direct relation (i R0 j, i != j) and its transpose.
struct Direct {
    BitRelation forward, backward;
    std::size_t count = 0;
};

Direct directOf(const measures::Demand& d) {
    const auto n = at(d.n);
    Direct r{relationOf(n), relationOf(n)};
    for (std::ptrdiff_t i = 0; i < d.n; ++i)
        for (std::ptrdiff_t j = 0; j < d.n; ++j)
            if (i != j && measures::directlyPreferred(d, 1.0, i, j)) {
                r.forward.set(at(i), at(j));
                r.backward.set(at(j), at(i));
                ++r.count;
            }
    return r;
}

// Breadth-first search from `start` through `relation`, over the observations of `within`
// (all when null): the previous observation of each on a shortest chain (-1: not reached;
// the start is its own). Rows are taken a word at a time, the unreached in increasing
// order, so the chains are those of a search over sorted adjacency lists.
std::vector<std::ptrdiff_t> shortestChains(const BitRelation& relation, std::size_t start,
                                           const std::vector<std::uint64_t>* within) {
    const std::size_t words = relation.words();
    std::vector<std::uint64_t> reached(words, 0);
    std::vector<std::ptrdiff_t> previous(relation.size(), -1);
    std::vector<std::size_t> queue{start};
    reached[start / kBits] |= std::uint64_t{1} << (start % kBits);
    previous[start] = static_cast<std::ptrdiff_t>(start);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint64_t* row = relation.row(queue[head]);
        for (std::size_t w = 0; w < words; ++w) {
            std::uint64_t fresh =
                row[w] & ~reached[w] & (within ? (*within)[w] : ~std::uint64_t{0});
            reached[w] |= fresh;
            for (; fresh != 0; fresh &= fresh - 1) {
                std::size_t next = w * kBits + static_cast<std::size_t>(std::countr_zero(fresh));
                previous[next] = static_cast<std::ptrdiff_t>(queue[head]);
                queue.push_back(next);
            }
        }
    }
    return previous;
}

// The cycle start -> ... -> end -> start, rotated to begin at its least member.
std::vector<std::ptrdiff_t> cycleOf(const std::vector<std::ptrdiff_t>& previous,
                                    std::ptrdiff_t start, std::ptrdiff_t end) {
    std::vector<std::ptrdiff_t> cycle;
    for (std::ptrdiff_t a = end; a != start; a = previous[at(a)])
        cycle.push_back(a);
    cycle.push_back(start);
    std::reverse(cycle.begin(), cycle.end());
    std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
    return cycle;
}

// The violations (i, j): j P0 i inside one component (i and j revealed preferred to each
// other), each with its cycle. Marks the components where GARP fails.
void addCycles(const measures::Demand& d, const Direct& direct,
               const analysis::Components& components, PreferenceGraph& graph,
               std::vector<bool>& failing) {
    std::vector<std::vector<std::ptrdiff_t>>& cycles = graph.cycles;
    for (std::ptrdiff_t i = 0; i < d.n; ++i) {
        std::vector<std::ptrdiff_t> previous;
        eachBit(direct.backward.row(at(i)), direct.backward.words(), [&](std::size_t jj) {
            const auto j = static_cast<std::ptrdiff_t>(jj);
            if (components.of[jj] != components.of[at(i)] ||
                !measures::strictlyPreferred(d, 1.0, j, i))
                return;
            if (previous.empty())
                previous = shortestChains(direct.forward, at(i), nullptr);
            ++graph.violations;
            failing[static_cast<std::size_t>(components.of[jj])] = true;
            cycles.push_back(cycleOf(previous, i, j));
        });
    }
    std::sort(cycles.begin(), cycles.end());
    cycles.erase(std::unique(cycles.begin(), cycles.end()), cycles.end());
    cycles.shrink_to_fit();
}

// The relations between components that no chain through a third implies, each as the
// first of its direct relations (a strict one where there is one).
std::set<Pair> reducedBetween(const measures::Demand& d, const Direct& direct,
                              const analysis::Components& components) {
    const std::size_t count = components.count();
    BitRelation between = relationOf(count), beyond = relationOf(count);
    for (std::size_t i = 0; i < at(d.n); ++i)
        eachBit(direct.forward.row(i), direct.forward.words(), [&](std::size_t j) {
            if (components.of[i] != components.of[j])
                between.set(static_cast<std::size_t>(components.of[i]),
                            static_cast<std::size_t>(components.of[j]));
        });
    // Components reach only larger numbers: each one's reach from those after it.
    const std::size_t words = between.words();
    for (std::size_t a = count; a-- > 0;)
        eachBit(between.row(a), words, [&](std::size_t b) {
            for (std::size_t w = 0; w < words; ++w)
                beyond.row(a)[w] |= beyond.row(b)[w] | between.row(b)[w];
        });
    BitRelation kept = relationOf(count);
    for (std::size_t a = 0; a < count; ++a) {
        std::vector<std::uint64_t> implied(words, 0);
        eachBit(between.row(a), words, [&](std::size_t c) {
            for (std::size_t w = 0; w < words; ++w)
                implied[w] |= beyond.row(c)[w] | between.row(c)[w];
        });
        for (std::size_t w = 0; w < words; ++w)
            kept.row(a)[w] = between.row(a)[w] & ~implied[w];
    }
    std::map<Pair, Pair> chosen;  // by the components' pair
    for (std::size_t i = 0; i < at(d.n); ++i)
        eachBit(direct.forward.row(i), direct.forward.words(), [&](std::size_t j) {
            const auto a = static_cast<std::size_t>(components.of[i]);
            const auto b = static_cast<std::size_t>(components.of[j]);
            if (a == b || !kept.test(a, b))
                return;
            const Pair edge{static_cast<std::ptrdiff_t>(i), static_cast<std::ptrdiff_t>(j)};
            auto [place, fresh] = chosen.try_emplace(
                Pair(static_cast<std::ptrdiff_t>(a), static_cast<std::ptrdiff_t>(b)), edge);
            if (!fresh &&
                !measures::strictlyPreferred(d, 1.0, place->second.first, place->second.second) &&
                measures::strictlyPreferred(d, 1.0, edge.first, edge.second))
                place->second = edge;
        });
    std::set<Pair> edges;
    for (const auto& entry : chosen)
        edges.insert(entry.second);
    return edges;
}

// Inside each component of two or more: the shortest chains from its least member to each
// other one and from each back to it.
std::set<Pair> chainsWithin(const Direct& direct, const analysis::Components& components) {
    const analysis::ComponentMembers members = analysis::membersOf(components);
    std::set<Pair> edges;
    for (std::size_t c = 0; c < components.count(); ++c) {
        if (components.sizes[c] < 2)
            continue;
        std::vector<std::uint64_t> within(direct.forward.words(), 0);
        for (std::size_t k = members.start[c]; k < members.start[c + 1]; ++k) {
            const auto v = static_cast<std::size_t>(members.observations[k]);
            within[v / kBits] |= std::uint64_t{1} << (v % kBits);
        }
        const auto root = static_cast<std::size_t>(members.observations[members.start[c]]);
        const auto out = shortestChains(direct.forward, root, &within);
        const auto back = shortestChains(direct.backward, root, &within);
        for (std::size_t k = members.start[c] + 1; k < members.start[c + 1]; ++k) {
            const std::ptrdiff_t v = members.observations[k];
            edges.insert({out[at(v)], v});
            edges.insert({v, back[at(v)]});
        }
    }
    return edges;
}

}  // namespace

PreferenceGraph preferenceGraph(const measures::Demand& d, const std::vector<std::string>& labels) {
    PreferenceGraph graph;
    graph.labels.assign(
        labels.begin(),
        labels.begin() + std::min<std::ptrdiff_t>(d.n, static_cast<std::ptrdiff_t>(labels.size())));
    while (static_cast<std::ptrdiff_t>(graph.labels.size()) < d.n)
        graph.labels.push_back(std::to_string(graph.labels.size() + 1));
    if (d.n <= 0)
        return graph;
    const Direct direct = directOf(d);
    graph.relations = direct.count;
    const analysis::Components components = analysis::strongComponents(direct.forward, at(d.n));
    std::vector<bool> failing(components.count(), false);
    addCycles(d, direct, components, graph, failing);
    std::set<Pair> drawn = reducedBetween(d, direct, components);
    drawn.merge(chainsWithin(direct, components));
    for (const auto& [i, j] : drawn) {
        const std::int32_t c = components.of[at(i)];
        graph.edges.push_back({i, j, measures::strictlyPreferred(d, 1.0, i, j),
                               c == components.of[at(j)] && failing[static_cast<std::size_t>(c)]});
    }
    return graph;
}

}  // namespace kavrel::pictures
