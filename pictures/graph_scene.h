// The picture of a revealed-preference graph, laid out by Graphviz: a node per
// observation with its label, an arrow i -> j per drawn revealed preference (the graph's
// edges: its transitive reduction; strict ones solid, weak ones dashed), those within
// violating cycles drawn over the others in the highlight colour, with the observations on
// the cycles ringed. A caption says what is left out when anything is.
//
// Roles for reading the picture back: "node" (key: the observation, from 1), "label",
// "edge" and "arrow" (key "i>j"; "cycle-edge" and "cycle-arrow" for those on a cycle),
// "counts", "caption".
#pragma once

#include <string>

#include "pictures/preference_graph.h"
#include "platform/scene.h"

namespace kavrel::pictures {

// The scene, or the reason Graphviz gave for failing in `error`.
platform::Scene graphScene(const PreferenceGraph& graph, const std::string& title,
                           std::string& error);

}  // namespace kavrel::pictures
