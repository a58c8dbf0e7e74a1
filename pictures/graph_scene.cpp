#include "pictures/graph_scene.h"

#include <algorithm>
#include <cmath>

#include "pictures/drawing.h"
#include "pictures/graph_layout.h"

namespace kavrel::pictures {

namespace {

constexpr double kMargin = 24;
constexpr double kHeader = 78;  // the title, the counts, what is left out and the legend
constexpr double kNodeHeight = 26;
constexpr double kLabelSize = 10;
constexpr std::size_t kManyEdges = 400;
constexpr double kLegendWidth = 720;  // the header's room
// What the picture leaves out, told when it leaves anything out.
constexpr const char* kLeftOutCaption =
    "Edges implied by a chain of others are left out; within a cycle, only the shortest "
    "chains out of its first observation and back.";

std::string edgeKey(const PreferenceEdge& e) {
    return std::to_string(e.from + 1) + ">" + std::to_string(e.to + 1);
}

Point shifted(Point p) {
    return {p.x + kMargin, p.y + kHeader};
}

// The arrow head from the curve's end to its tip.
Shape arrowHead(Point from, Point tip, Colour colour, bool small) {
    double dx = tip.x - from.x, dy = tip.y - from.y;
    double length = std::hypot(dx, dy);
    if (length == 0) {
        dx = 1;
        length = 1;
    }
    double ux = dx / length, uy = dy / length;
    double back = std::max(length, small ? 5.0 : 7.0), half = small ? 2.0 : 3.5;
    Point base{tip.x - ux * back, tip.y - uy * back};
    Shape s;
    s.kind = platform::ShapeKind::Polygon;
    s.points = {
        tip, {base.x - uy * half, base.y + ux * half}, {base.x + uy * half, base.y - ux * half}};
    s.fill = colour;
    s.stroke = colour;
    s.lineWidth = 0.5;
    return s;
}

// Many edges are drawn finer, so that the nodes and the cycles still show through.
double edgeWidth(bool onCycle, std::size_t edges) {
    if (onCycle)
        return edges > kManyEdges ? 1.2 : 2.2;
    return edges > kManyEdges ? 0.5 : 1.0;
}

void addEdge(Scene& scene, const PreferenceEdge& e, const EdgePlace& place, std::size_t edges) {
    if (place.curve.empty())
        return;
    Colour colour = e.onCycle ? palette::kVermillion : (e.strict ? palette::kBlue : palette::kGrey);
    if (!e.onCycle)
        colour.a = 150;  // the cycles stand out against the rest
    Shape curve;
    curve.kind = platform::ShapeKind::Path;
    curve.curved = place.curve.size() >= 4;
    for (Point p : place.curve)
        curve.points.push_back(shifted(p));
    curve.stroke = colour;
    curve.lineWidth = edgeWidth(e.onCycle, edges);
    curve.dashed = !e.strict;
    curve.role = e.onCycle ? "cycle-edge" : "edge";
    curve.key = edgeKey(e);
    scene.shapes.push_back(curve);
    Shape head =
        arrowHead(shifted(place.curve.back()), shifted(place.tip), colour, edges > kManyEdges);
    head.role = e.onCycle ? "cycle-arrow" : "arrow";
    head.key = curve.key;
    scene.shapes.push_back(std::move(head));
}

void addNodes(Scene& scene, const PreferenceGraph& graph, const GraphLayout& layout) {
    std::vector<bool> onCycle(graph.labels.size(), false);
    for (const auto& cycle : graph.cycles)
        for (std::ptrdiff_t member : cycle)
            onCycle[static_cast<std::size_t>(member)] = true;
    for (std::size_t i = 0; i < graph.labels.size(); ++i) {
        const NodePlace& place = layout.nodes[i];
        Shape node;
        node.kind = platform::ShapeKind::Ellipse;
        node.points = {shifted(place.centre), {place.width / 2, place.height / 2}};
        node.fill = palette::kPaleBlue;
        node.stroke = onCycle[i] ? palette::kVermillion : palette::kBlack;
        node.lineWidth = onCycle[i] ? 2.2 : 1.0;
        node.role = "node";
        node.key = std::to_string(i + 1);
        scene.shapes.push_back(std::move(node));
        Point centre = shifted(place.centre);
        addText(scene, {centre.x, centre.y + kLabelSize * 0.35}, graph.labels[i], kLabelSize,
                platform::Align::Middle, "label")
            .key = std::to_string(i + 1);
    }
}

void addHeader(Scene& scene, const PreferenceGraph& graph, const std::string& title) {
    addText(scene, {kMargin, 22}, title, kTitleSize, platform::Align::Start, "title").bold = true;
    std::string counts = std::to_string(graph.labels.size()) + " observations, " +
                         std::to_string(std::max(graph.relations, graph.edges.size())) +
                         " direct revealed preferences (" + std::to_string(graph.edges.size()) +
                         " drawn), " + std::to_string(graph.violations) + " GARP violations on " +
                         std::to_string(graph.cycles.size()) + " cycles";
    addText(scene, {kMargin, 38}, counts, kTickSize, platform::Align::Start, "counts");
    if (graph.relations > graph.edges.size())
        addText(scene, {kMargin, 52}, kLeftOutCaption, kTickSize, platform::Align::Start,
                "caption");
    addLegend(scene, {kMargin, 68},
              {{"i strictly preferred to j: E[i][i] > E[i][j]", palette::kBlue},
               {"weakly: E[i][i] = E[i][j]", palette::kGrey, true},
               {"within a GARP-violating cycle", palette::kVermillion}});
}

}  // namespace

platform::Scene graphScene(const PreferenceGraph& graph, const std::string& title,
                           std::string& error) {
    std::vector<double> widths;
    for (const std::string& label : graph.labels)
        widths.push_back(std::max(40.0, textWidth(label, kLabelSize) + 18));
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> edges;
    for (const PreferenceEdge& e : graph.edges)
        edges.push_back({e.from, e.to});
    GraphLayout layout = layOut(widths, kNodeHeight, edges);
    Scene scene;
    scene.title = title;
    if (!layout.error.empty()) {
        error = layout.error;
        return scene;
    }
    scene.width = std::max(layout.width + 2 * kMargin, kLegendWidth);
    scene.height = layout.height + kHeader + kMargin;
    addHeader(scene, graph, title);
    for (const Shape& s : scene.shapes)  // the header's words all on the page
        scene.width =
            std::max(scene.width, s.points[0].x + textWidth(s.text, s.fontSize) + kMargin);
    for (int pass = 0; pass < 2; ++pass)  // the cycles over the rest
        for (std::size_t k = 0; k < graph.edges.size(); ++k)
            if (graph.edges[k].onCycle == (pass == 1))
                addEdge(scene, graph.edges[k], layout.edges[k], graph.edges.size());
    addNodes(scene, graph, layout);
    return scene;
}

}  // namespace kavrel::pictures
