#include "pictures/preference_graph.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "measures/relation.h"

namespace kavrel::pictures {

namespace {

// Direct relations as adjacency lists: i -> j for i != j when i R0 j.
std::vector<std::vector<std::ptrdiff_t>> directLinks(const measures::Demand& d) {
    std::vector<std::vector<std::ptrdiff_t>> links(static_cast<std::size_t>(d.n));
    for (std::ptrdiff_t i = 0; i < d.n; ++i)
        for (std::ptrdiff_t j = 0; j < d.n; ++j)
            if (i != j && measures::directlyPreferred(d, 1.0, i, j))
                links[static_cast<std::size_t>(i)].push_back(j);
    return links;
}

// From `start`, the previous observation of each on a shortest chain (-1: not reached;
// the start is its own).
std::vector<std::ptrdiff_t> shortestChains(const std::vector<std::vector<std::ptrdiff_t>>& links,
                                           std::ptrdiff_t start) {
    std::vector<std::ptrdiff_t> previous(links.size(), -1);
    std::vector<std::ptrdiff_t> queue{start};
    previous[static_cast<std::size_t>(start)] = start;
    for (std::size_t head = 0; head < queue.size(); ++head)
        for (std::ptrdiff_t next : links[static_cast<std::size_t>(queue[head])])
            if (previous[static_cast<std::size_t>(next)] < 0) {
                previous[static_cast<std::size_t>(next)] = queue[head];
                queue.push_back(next);
            }
    return previous;
}

// The cycle start -> ... -> end -> start, rotated to begin at its least member.
std::vector<std::ptrdiff_t> cycleOf(const std::vector<std::ptrdiff_t>& previous,
                                    std::ptrdiff_t start, std::ptrdiff_t end) {
    std::vector<std::ptrdiff_t> cycle;
    for (std::ptrdiff_t at = end; at != start; at = previous[static_cast<std::size_t>(at)])
        cycle.push_back(at);
    cycle.push_back(start);
    std::reverse(cycle.begin(), cycle.end());
    std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
    return cycle;
}

}  // namespace

PreferenceGraph preferenceGraph(const measures::Demand& d, const std::vector<std::string>& labels) {
    PreferenceGraph graph;
    graph.labels.assign(
        labels.begin(),
        labels.begin() + std::min<std::ptrdiff_t>(d.n, static_cast<std::ptrdiff_t>(labels.size())));
    while (static_cast<std::ptrdiff_t>(graph.labels.size()) < d.n)
        graph.labels.push_back(std::to_string(graph.labels.size() + 1));
    auto links = directLinks(d);
    std::set<std::vector<std::ptrdiff_t>> cycles;
    std::set<std::pair<std::ptrdiff_t, std::ptrdiff_t>> onCycle;
    for (std::ptrdiff_t i = 0; i < d.n; ++i) {
        auto previous = shortestChains(links, i);
        for (std::ptrdiff_t j = 0; j < d.n; ++j) {
            if (j == i || previous[static_cast<std::size_t>(j)] < 0 ||
                !measures::strictlyPreferred(d, 1.0, j, i))
                continue;
            ++graph.violations;
            auto cycle = cycleOf(previous, i, j);
            for (std::size_t k = 0; k < cycle.size(); ++k)
                onCycle.insert({cycle[k], cycle[(k + 1) % cycle.size()]});
            cycles.insert(std::move(cycle));
        }
    }
    for (std::ptrdiff_t i = 0; i < d.n; ++i)
        for (std::ptrdiff_t j : links[static_cast<std::size_t>(i)])
            graph.edges.push_back(
                {i, j, measures::strictlyPreferred(d, 1.0, i, j), onCycle.count({i, j}) > 0});
    graph.cycles.assign(cycles.begin(), cycles.end());
    return graph;
}

}  // namespace kavrel::pictures
