// The revealed-preference graph of a data set: the observations, the direct revealed
// preferences between them (i -> j when bundle j cost no more than i spent at i's
// prices; strict when it cost less), and the cycles that make GARP fail.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "measures/demand.h"

namespace kavrel::pictures {

struct PreferenceEdge {
    std::ptrdiff_t from = 0, to = 0;  // observations, from 0
    bool strict = false;              // E[from][from] > E[from][to]
    bool onCycle = false;             // on a cycle of some GARP violation
};

struct PreferenceGraph {
    std::vector<std::string> labels;    // one a node
    std::vector<PreferenceEdge> edges;  // ordered by (from, to)
    // One cycle for each GARP violation (i, j) (i R j and j P0 i), as observations in
    // order: a shortest chain of direct relations from i to j, closed by the strict
    // relation j -> i. The same cycle is listed once, starting at its least member.
    std::vector<std::vector<std::ptrdiff_t>> cycles;
    std::size_t violations = 0;  // the GARP violations (ordered pairs)
};

// The graph of the first d.n observations, labelled labels[i].
PreferenceGraph preferenceGraph(const measures::Demand& d, const std::vector<std::string>& labels);

}  // namespace kavrel::pictures
