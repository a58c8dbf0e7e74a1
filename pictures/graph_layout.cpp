#include "pictures/graph_layout.h"

#include <graphviz/gvc.h>

#include <algorithm>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
// Graphviz 2.43 keeps the text of its plugin configuration, read by each gvContext(), in
// a buffer it never frees (gvconfig): its leak, not the program's. Its frames have no
// frame pointers, so the leak is known by the library that allocated it; what the
// program allocates through cgraph is still checked. Fontconfig, which finds the fonts
// the pictures' files are drawn in (platform/cairo, through Pango), keeps its
// configuration and its patterns for the life of the process in the same way. The one
// list of the program's (a program has one), here where the pictures are made.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgvc.so\nleak:libfontconfig.so\n";
}
#endif

namespace kavrel::pictures {

namespace {

constexpr double kPointsPerInch = 72;

// Graphviz's functions take texts they never change as char*.
char* text(const char* value) {
    return const_cast<char*>(value);
}

struct ContextFree {
    void operator()(GVC_t* gvc) const { gvFreeContext(gvc); }
};
struct GraphClose {
    void operator()(Agraph_t* g) const { agclose(g); }
};

void setGraphAttributes(Agraph_t* g, bool layered) {
    if (!layered) {
        // Straight edges, the nodes kept apart: the force-directed layout's cost stays
        // near n^2 however many edges there are.
        agattr(g, AGRAPH, text("splines"), text("false"));
        agattr(g, AGRAPH, text("overlap"), text("false"));
        agattr(g, AGRAPH, text("start"), text("1"));  // the same picture every time
        agattr(g, AGRAPH, text("sep"), text("+6"));
    }
    agattr(g, AGRAPH, text("rankdir"), text("TB"));
    agattr(g, AGRAPH, text("nodesep"), text("0.3"));
    agattr(g, AGRAPH, text("ranksep"), text("0.6"));
    agattr(g, AGNODE, text("shape"), text("ellipse"));
    agattr(g, AGNODE, text("fixedsize"), text("true"));
    agattr(g, AGNODE, text("label"), text(""));
    agattr(g, AGNODE, text("width"), text("0.75"));
    agattr(g, AGNODE, text("height"), text("0.5"));
}

// Graphviz's y grows upwards from the bounding box's bottom.
platform::Point flipped(pointf p, double height) {
    return {p.x, height - p.y};
}

void readLayout(Agraph_t* g, const std::vector<Agnode_t*>& nodes,
                const std::vector<Agedge_t*>& edges, GraphLayout& layout) {
    boxf box = GD_bb(g);
    layout.width = box.UR.x;
    layout.height = box.UR.y;
    for (Agnode_t* n : nodes)
        layout.nodes.push_back({flipped(ND_coord(n), layout.height), ND_width(n) * kPointsPerInch,
                                ND_height(n) * kPointsPerInch});
    for (Agedge_t* e : edges) {
        EdgePlace place;
        splines* spl = ED_spl(e);
        if (spl && spl->size > 0) {
            const bezier& b = spl->list[0];
            for (int k = 0; k < b.size; ++k)
                place.curve.push_back(flipped(b.list[k], layout.height));
            // An edge laid against the ranks may come from its head to its tail, with the
            // arrow at its start.
            if (b.sflag && !b.eflag) {
                std::reverse(place.curve.begin(), place.curve.end());
                place.tip = flipped(b.sp, layout.height);
            } else {
                place.tip = b.eflag
                                ? flipped(b.ep, layout.height)
                                : (place.curve.empty() ? platform::Point{} : place.curve.back());
            }
        }
        layout.edges.push_back(std::move(place));
    }
}

}  // namespace

GraphLayout layOut(const std::vector<double>& nodeWidths, double nodeHeight,
                   const std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>>& edges) {
    GraphLayout layout;
    std::unique_ptr<GVC_t, ContextFree> gvc(gvContext());
    if (!gvc) {
        layout.error = "Graphviz could not start";
        return layout;
    }
    std::unique_ptr<Agraph_t, GraphClose> g(agopen(text("preferences"), Agdirected, nullptr));
    if (!g) {
        layout.error = "Graphviz could not make the graph";
        return layout;
    }
    const bool layered = edges.size() <= kLayeredEdges;
    setGraphAttributes(g.get(), layered);
    std::vector<Agnode_t*> nodes;
    for (std::size_t i = 0; i < nodeWidths.size(); ++i) {
        std::string name = std::to_string(i);
        Agnode_t* n = agnode(g.get(), name.data(), 1);
        std::string width = std::to_string(nodeWidths[i] / kPointsPerInch);
        std::string height = std::to_string(nodeHeight / kPointsPerInch);
        agset(n, text("width"), width.data());
        agset(n, text("height"), height.data());
        nodes.push_back(n);
    }
    std::vector<Agedge_t*> made;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        std::string name = std::to_string(k);
        made.push_back(agedge(g.get(), nodes[static_cast<std::size_t>(edges[k].first)],
                              nodes[static_cast<std::size_t>(edges[k].second)], name.data(), 1));
        if (!made.back()) {
            layout.error = "Graphviz could not make an edge";
            return layout;
        }
    }
    if (gvLayout(gvc.get(), g.get(), layered ? "dot" : "neato") != 0) {
        layout.error = "Graphviz could not lay the graph out (is its dot layout installed?)";
        return layout;
    }
    readLayout(g.get(), nodes, made, layout);
    gvFreeLayout(gvc.get(), g.get());
    return layout;
}

}  // namespace kavrel::pictures
