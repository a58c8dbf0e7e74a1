// The revealed-preference graph of a data set: the observations, the direct revealed
// preferences between them (i -> j when bundle j cost no more than i spent at i's
// prices; strict when it cost less), and the cycles that make GARP fail.
//
// What is drawn is the order's transitive reduction, so that a picture of many relations
// still reads: between the groups of observations that are revealed preferred to one
// another (the strongly connected components), only the relations that no chain of other
// relations implies, one direct relation (a strict one where there is one) for each; inside
// a group, the chains that join its members through its first one (the shortest out from it
// and back to it), which keep every member revealed preferred to every other. Whatever is
// left out follows from what is drawn: the drawn edges relate the same observations as the
// revealed preference relation does.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "measures/demand.h"

namespace kavrel::pictures {

struct PreferenceEdge {
    std::ptrdiff_t from = 0, to = 0;  // observations, from 0
    bool strict = false;              // E[from][from] > E[from][to]
    // Inside a group of observations revealed preferred to one another where GARP fails
    // (one of them strictly directly preferred to another): on a violating cycle.
    bool onCycle = false;
};

struct PreferenceGraph {
    std::vector<std::string> labels;    // one a node
    std::vector<PreferenceEdge> edges;  // the drawn ones (above), ordered by (from, to)
    std::size_t relations = 0;          // every direct relation i -> j, i != j
    // One cycle for each GARP violation (i, j) (i R j and j P0 i), as observations in
    // order: a shortest chain of direct relations from i to j, closed by the strict
    // relation j -> i. The same cycle is listed once, starting at its least member.
    std::vector<std::vector<std::ptrdiff_t>> cycles;
    std::size_t violations = 0;  // the GARP violations (ordered pairs)
};

// The graph of the first d.n observations, labelled labels[i]. Bit rows throughout: about
// n^3 / 64 word steps, a second or so at a few thousand observations. std::bad_alloc when
// the memory cannot be had.
PreferenceGraph preferenceGraph(const measures::Demand& d, const std::vector<std::string>& labels);

}  // namespace kavrel::pictures
