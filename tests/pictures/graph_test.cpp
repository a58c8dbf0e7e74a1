// The graph's scene read back against the definitions: every direct relation an edge,
// strict ones solid, the cycles those of the GARP violations, and Graphviz's placement
// joining each edge's ends to its two nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

#include "../measures/random_demand.h"
#include "pictures/graph_scene.h"
#include "pictures/preference_graph.h"

namespace kavrel::pictures {
namespace {

using measures::testing::DemandData;
using Edge = std::pair<std::ptrdiff_t, std::ptrdiff_t>;

std::vector<std::string> numbers(std::ptrdiff_t n) {
    std::vector<std::string> labels;
    for (std::ptrdiff_t i = 0; i < n; ++i)
        labels.push_back("obs " + std::to_string(i + 1));
    return labels;
}

// The GARP violations by the definition: i R j (Warshall over R0) and j P0 i.
std::set<Edge> literalViolations(const measures::Demand& d) {
    measures::testing::Relation related(static_cast<std::size_t>(d.n),
                                        std::vector<bool>(static_cast<std::size_t>(d.n)));
    for (std::ptrdiff_t i = 0; i < d.n; ++i)
        for (std::ptrdiff_t j = 0; j < d.n; ++j)
            related[i][j] = d.own(i) >= d.at(i, j);
    measures::testing::closeLiterally(related);
    std::set<Edge> violations;
    for (std::ptrdiff_t i = 0; i < d.n; ++i)
        for (std::ptrdiff_t j = 0; j < d.n; ++j)
            if (i != j && related[i][j] && d.own(j) > d.at(j, i))
                violations.insert({i, j});
    return violations;
}

void expectGraphMatches(const DemandData& data) {
    const measures::Demand d = data.view();
    const PreferenceGraph graph = preferenceGraph(d, numbers(d.n));
    std::set<Edge> edges, onCycles;
    for (const PreferenceEdge& e : graph.edges) {
        edges.insert({e.from, e.to});
        EXPECT_EQ(e.strict, d.own(e.from) > d.at(e.from, e.to));
        if (e.onCycle)
            onCycles.insert({e.from, e.to});
    }
    for (std::ptrdiff_t i = 0; i < d.n; ++i)
        for (std::ptrdiff_t j = 0; j < d.n; ++j)
            EXPECT_EQ(edges.count({i, j}) == 1, i != j && d.own(i) >= d.at(i, j)) << i << " " << j;
    const std::set<Edge> violations = literalViolations(d);
    EXPECT_EQ(graph.violations, violations.size());
    std::set<Edge> cycleEdges;
    for (const auto& cycle : graph.cycles) {
        bool strict = false;
        for (std::size_t k = 0; k < cycle.size(); ++k) {
            Edge e{cycle[k], cycle[(k + 1) % cycle.size()]};
            EXPECT_EQ(edges.count(e), 1u) << "a cycle runs along a relation";
            strict = strict || d.own(e.first) > d.at(e.first, e.second);
            cycleEdges.insert(e);
        }
        EXPECT_TRUE(strict) << "a violating cycle holds a strict relation";
        EXPECT_EQ(cycle.front(), *std::min_element(cycle.begin(), cycle.end()));
    }
    EXPECT_EQ(cycleEdges, onCycles);
    EXPECT_EQ(graph.cycles.empty(), violations.empty());
    // Each violation (i, j) is closed by j -> i, which lies on a highlighted cycle.
    for (const Edge& v : violations)
        EXPECT_EQ(onCycles.count({v.second, v.first}), 1u);
}

TEST(PreferenceGraphTest, EdgesAndCyclesFollowTheDefinitionsOnRandomData) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 300; ++trial)
        expectGraphMatches(measures::testing::randomDemand(random, 9));
}

// Two observations, each buying what the other could have had for less (a violating
// cycle of two strict relations), and a third that buys the first's bundle at other prices
// (weak relations both ways between the two).
DemandData twoCycle() {
    return measures::testing::demandOf(3, 2, {1, 2, 2, 1, 1, 1}, {1, 2, 2, 1, 1, 2});
}

TEST(GraphSceneTest, TheSceneShowsEveryNodeEdgeAndCycleWhereGraphvizPutThem) {
    const DemandData data = twoCycle();
    const measures::Demand d = data.view();
    const PreferenceGraph graph = preferenceGraph(d, {"1995", "1996", "1997"});
    ASSERT_FALSE(graph.cycles.empty());
    std::string error;
    const platform::Scene scene = graphScene(graph, "Revealed preferences", error);
    ASSERT_EQ(error, "");
    std::map<std::string, const platform::Shape*> nodes;
    std::set<std::string> labels, edges, cycleEdges, dashed;
    for (const platform::Shape& s : scene.shapes) {
        if (s.role == "node")
            nodes[s.key] = &s;
        else if (s.role == "label")
            labels.insert(s.text);
        else if (s.role == "edge" || s.role == "cycle-edge") {
            (s.role == "edge" ? edges : cycleEdges).insert(s.key);
            if (s.dashed)
                dashed.insert(s.key);
        }
    }
    EXPECT_EQ(nodes.size(), 3u);
    EXPECT_EQ(labels, (std::set<std::string>{"1995", "1996", "1997"}));
    std::set<std::string> expectedEdges, expectedCycles, expectedDashed;
    for (const PreferenceEdge& e : graph.edges) {
        std::string key = std::to_string(e.from + 1) + ">" + std::to_string(e.to + 1);
        (e.onCycle ? expectedCycles : expectedEdges).insert(key);
        if (!e.strict)
            expectedDashed.insert(key);
    }
    EXPECT_TRUE(expectedDashed.count("1>3") && expectedDashed.count("3>1"));
    EXPECT_TRUE(expectedCycles.count("1>2") && expectedCycles.count("2>1"));
    EXPECT_EQ(cycleEdges, expectedCycles);
    EXPECT_EQ(edges, expectedEdges);
    EXPECT_EQ(dashed, expectedDashed);
    // Each curve leaves its source's outline and its arrow's tip lies on the target's.
    auto distance = [](const platform::Shape& node, platform::Point p) {
        return std::hypot((p.x - node.points[0].x) / node.points[1].x,
                          (p.y - node.points[0].y) / node.points[1].y);
    };
    int arrows = 0;
    for (const platform::Shape& s : scene.shapes) {
        auto split = s.key.find('>');
        if (split == std::string::npos)
            continue;
        const platform::Shape& from = *nodes.at(s.key.substr(0, split));
        const platform::Shape& to = *nodes.at(s.key.substr(split + 1));
        if (s.role == "edge" || s.role == "cycle-edge") {
            EXPECT_NEAR(distance(from, s.points.front()), 1, 0.2) << s.key;
        }
        if (s.role == "arrow" || s.role == "cycle-arrow") {
            EXPECT_NEAR(distance(to, s.points.front()), 1, 0.2) << s.key;
            ++arrows;
        }
    }
    EXPECT_EQ(arrows, static_cast<int>(graph.edges.size()));
    for (const platform::Shape& s : scene.shapes)
        for (const platform::Point& p : s.points)
            if (s.kind != platform::ShapeKind::Ellipse || &p == &s.points[0]) {
                EXPECT_GE(p.x, 0) << s.role;
                EXPECT_LE(p.x, scene.width) << s.role;
                EXPECT_LE(p.y, scene.height) << s.role;
            }
}

TEST(GraphSceneTest, DataThatSatisfyGarpHaveNoCycle) {
    // Prices and bundles along one line: each later bundle is larger at every price.
    const DemandData data = measures::testing::demandOf(3, 1, {1, 1, 1}, {1, 2, 3});
    const PreferenceGraph graph = preferenceGraph(data.view(), numbers(3));
    EXPECT_TRUE(graph.cycles.empty());
    EXPECT_EQ(graph.violations, 0u);
    std::string error;
    const platform::Scene scene = graphScene(graph, "t", error);
    for (const platform::Shape& s : scene.shapes)
        EXPECT_NE(s.role, "cycle-edge");
}

}  // namespace
}  // namespace kavrel::pictures
