// The graph's scene read back against the definitions: every direct relation an edge,
// strict ones solid, the cycles those of the GARP violations, and Graphviz's placement
// joining each edge's ends to its two nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "../measures/random_demand.h"
#include "pictures/graph_scene.h"
#include "pictures/preference_graph.h"
#include "scene_checks.h"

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

using Relation = measures::testing::Relation;

Relation closureOf(std::ptrdiff_t n, const std::set<Edge>& edges) {
    Relation related(static_cast<std::size_t>(n), std::vector<bool>(static_cast<std::size_t>(n)));
    for (const Edge& e : edges)
        related[e.first][e.second] = true;
    measures::testing::closeLiterally(related);
    return related;
}

// The transitive reduction by the definitions, on the classes of observations revealed
// preferred to one another (i ~ j: i = j, or i R j and j R i): the pairs of classes (A, B)
// joined by a direct relation with no third class C that A reaches and that reaches B.
std::set<Edge> literalReduction(std::ptrdiff_t n, const std::set<Edge>& direct,
                                const Relation& related, std::vector<std::ptrdiff_t>& classOf) {
    classOf.assign(static_cast<std::size_t>(n), -1);
    for (std::ptrdiff_t i = 0; i < n; ++i)
        for (std::ptrdiff_t j = 0; j <= i && classOf[i] < 0; ++j)
            if (j == i || (related[i][j] && related[j][i]))
                classOf[i] = j == i ? i : classOf[j];
    std::set<Edge> classes;
    for (const Edge& e : direct)
        if (classOf[e.first] != classOf[e.second])
            classes.insert({classOf[e.first], classOf[e.second]});
    std::set<Edge> reduced;
    for (const Edge& ab : classes) {
        bool implied = false;
        for (std::ptrdiff_t c = 0; c < n && !implied; ++c)
            implied = classOf[c] == c && c != ab.first && c != ab.second && related[ab.first][c] &&
                      related[c][ab.second];
        if (!implied)
            reduced.insert(ab);
    }
    return reduced;
}

void expectGraphMatches(const DemandData& data) {
    const measures::Demand d = data.view();
    const PreferenceGraph graph = preferenceGraph(d, numbers(d.n));
    std::set<Edge> direct, strictDirect;
    for (std::ptrdiff_t i = 0; i < d.n; ++i)
        for (std::ptrdiff_t j = 0; j < d.n; ++j)
            if (i != j && d.own(i) >= d.at(i, j)) {
                direct.insert({i, j});
                if (d.own(i) > d.at(i, j))
                    strictDirect.insert({i, j});
            }
    EXPECT_EQ(graph.relations, direct.size());
    const Relation related = closureOf(d.n, direct);
    std::vector<std::ptrdiff_t> classOf;
    const std::set<Edge> reduction = literalReduction(d.n, direct, related, classOf);
    const std::set<Edge> violations = literalViolations(d);
    std::set<std::ptrdiff_t> failingClasses;
    for (const Edge& v : violations)
        failingClasses.insert(classOf[v.first]);

    std::set<Edge> drawn, onCycles, betweenClasses;
    std::map<std::ptrdiff_t, std::set<Edge>> withinClass;
    for (const PreferenceEdge& e : graph.edges) {
        const Edge edge{e.from, e.to};
        EXPECT_TRUE(drawn.insert(edge).second) << "drawn once";
        EXPECT_EQ(direct.count(edge), 1u) << "a drawn edge is a direct relation";
        EXPECT_EQ(e.strict, strictDirect.count(edge) == 1);
        const std::ptrdiff_t a = classOf[e.from], b = classOf[e.to];
        EXPECT_EQ(e.onCycle, a == b && failingClasses.count(a) == 1);
        if (e.onCycle)
            onCycles.insert(edge);
        if (a == b) {
            withinClass[a].insert(edge);
            continue;
        }
        EXPECT_TRUE(betweenClasses.insert({a, b}).second) << "one edge for each pair of classes";
        // The strict relation stands for its classes wherever there is one.
        bool anyStrict = false;
        for (const Edge& s : strictDirect)
            anyStrict = anyStrict || (classOf[s.first] == a && classOf[s.second] == b);
        EXPECT_EQ(e.strict, anyStrict);
    }
    EXPECT_EQ(betweenClasses, reduction);
    EXPECT_EQ(std::is_sorted(graph.edges.begin(), graph.edges.end(),
                             [](const PreferenceEdge& x, const PreferenceEdge& y) {
                                 return Edge{x.from, x.to} < Edge{y.from, y.to};
                             }),
              true);
    // What is left out follows from what is drawn, and each class is joined by at most
    // two chains a member.
    EXPECT_EQ(closureOf(d.n, drawn), related);
    for (const auto& [c, edges] : withinClass) {
        const auto size = std::count(classOf.begin(), classOf.end(), c);
        EXPECT_LE(static_cast<std::ptrdiff_t>(edges.size()), 2 * (size - 1));
    }

    EXPECT_EQ(graph.violations, violations.size());
    std::set<std::ptrdiff_t> ringed;
    for (const auto& cycle : graph.cycles) {
        bool strict = false;
        for (std::size_t k = 0; k < cycle.size(); ++k) {
            Edge e{cycle[k], cycle[(k + 1) % cycle.size()]};
            EXPECT_EQ(direct.count(e), 1u) << "a cycle runs along a relation";
            strict = strict || strictDirect.count(e) == 1;
            EXPECT_EQ(classOf[cycle[k]], classOf[cycle[0]]);
        }
        EXPECT_TRUE(strict) << "a violating cycle holds a strict relation";
        EXPECT_EQ(cycle.front(), *std::min_element(cycle.begin(), cycle.end()));
        ringed.insert(classOf[cycle[0]]);
    }
    EXPECT_EQ(ringed, failingClasses);
    EXPECT_EQ(graph.cycles.empty(), violations.empty());
}

TEST(PreferenceGraphTest, EdgesAndCyclesFollowTheDefinitionsOnRandomData) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 400; ++trial)
        expectGraphMatches(measures::testing::randomDemand(random, 9));
    // Demand on one budget share (few cycles: long chains of components to reduce), and
    // more observations than a word holds.
    for (int n : {5, 20, 70}) {
        std::vector<double> prices, quantities;
        std::uniform_real_distribution<double> price(0.5, 2), noise(0.9, 1.1);
        for (int i = 0; i < n; ++i) {
            const double p1 = price(random), p2 = price(random), income = 10 + i;
            prices.insert(prices.end(), {p1, p2});
            quantities.insert(quantities.end(),
                              {income / 2 / p1 * noise(random), income / 2 / p2 * noise(random)});
        }
        expectGraphMatches(measures::testing::demandOf(n, 2, prices, quantities));
    }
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

// The counts and the caption say what is drawn and what is left out, on the page.
TEST(GraphSceneTest, TheHeaderSaysWhatIsLeftOutAndAllWordsAreOnThePage) {
    std::mt19937 random(9);
    for (int n : {2, 12, 60}) {
        const auto data = measures::testing::continuousDemand(random, n, 3, {0.5, 2}, {0.5, 2});
        const PreferenceGraph graph = preferenceGraph(data.view(), numbers(n));
        std::string error;
        const platform::Scene scene = graphScene(graph, "Revealed preferences: a data set", error);
        ASSERT_EQ(error, "");
        testing::expectWordsOnThePage(scene);
        std::string counts, caption;
        for (const platform::Shape& s : scene.shapes)
            (s.role == "counts" ? counts : s.role == "caption" ? caption : error) = s.text;
        EXPECT_NE(counts.find(std::to_string(graph.relations) + " direct revealed preferences (" +
                              std::to_string(graph.edges.size()) + " drawn)"),
                  std::string::npos)
            << counts;
        EXPECT_EQ(caption.empty(), graph.relations == graph.edges.size()) << n;
        if (!caption.empty()) {
            EXPECT_NE(caption.find("implied by a chain of others are left out"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace kavrel::pictures
