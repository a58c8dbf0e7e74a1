// The placement of a directed graph's nodes and edges by Graphviz, in points with y
// growing downwards and the origin at the top left.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene.h"

namespace kavrel::pictures {

struct NodePlace {
    platform::Point centre;
    double width = 0, height = 0;  // the node's ellipse
};

struct EdgePlace {
    // The edge's curve: a start, then cubic Bezier triples; it ends where the arrow head
    // starts.
    std::vector<platform::Point> curve;
    platform::Point tip;  // the arrow head's point, on the target's outline
};

struct GraphLayout {
    double width = 0, height = 0;
    std::vector<NodePlace> nodes;
    std::vector<EdgePlace> edges;  // in the order the edges were given
    std::string error;             // when Graphviz could not lay the graph out: why
};

// Up to this many edges the layout is layered (Graphviz's dot, the most preferred at the
// top); beyond, where dot's time grows as the edges times the ranks they span, it is
// force-directed (neato) with straight edges.
inline constexpr std::size_t kLayeredEdges = 150;

// Lays out nodes of the given widths (points; all of one height) joined by the edges
// (from, to), numbered from 0.
GraphLayout layOut(const std::vector<double>& nodeWidths, double nodeHeight,
                   const std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>>& edges);

}  // namespace kavrel::pictures
