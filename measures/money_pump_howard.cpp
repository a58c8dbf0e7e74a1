/*
 * Finds the cycle of best ratio among a set of a component's members by handing them to a generic
 * policy iteration as a graph. The caller's two run-time choices are first turned into template
 * arguments, arcs and then objective. The iteration works on positions in `nodes`, and the cycle
 * it returns is mapped back to members at the end.
 */
#include "measures/money_pump_howard.h"

#include <algorithm>
#include <cmath>

#include "measures/cycle_ratio_howard.h"

namespace kavrel::measures::pump {
namespace {

// The nodes of a component as a graph of the policy iteration. The objective and the
// arcs are fixed in the type, so that the passes over the relations read no choice.
template <Objective objective, Arcs arcs>
class ComponentGraph {
  public:
    // Keeps references only, so the component and the node list must outlive the graph.
    ComponentGraph(const Component& c, const std::vector<int>& nodes) : c_(c), nodes_(nodes) {}

    int size() const { return static_cast<int>(nodes_.size()); }
    Share scale() const {
        Share scale = 0;
        for (int p = 0; p < size(); ++p)
            scale = std::max(scale, std::abs(c_.spent(node(p))));
        return scale;
    }
    bool arc(int p, int q) const {
        if constexpr (arcs == Arcs::Related)
            return c_.related(node(p), node(q));
        else
            return c_.strict(node(p), node(q));
    }
    // The iteration maximises, so a least objective is negated: of the shares 0.02 and 0.05, -0.02
    // is the larger. A mean of spending depends on p alone, and q is ignored.
    Share gain(int p, int q) const {
        if constexpr (objective == Objective::LargestShare)
            return c_.pumped(node(p), node(q));
        else if constexpr (objective == Objective::LeastShare)
            return -c_.pumped(node(p), node(q));
        else
            return -c_.spent(node(p));
    }
    // With a cost of 1 a node, the total cost is the cycle's length: members spending 4 and 6 give
    // -10 / 2 = -5, minus their mean.
    Share cost(int p) const {
        if constexpr (objective == Objective::LeastMeanSpent)
            return 1;
        else
            return c_.spent(node(p));
    }
    int node(int p) const { return nodes_[static_cast<std::size_t>(p)]; }

  private:
    const Component& c_;
    const std::vector<int>& nodes_;
};

template <Objective objective, Arcs arcs>
BestCycle bestCycleIn(const Component& c, const std::vector<int>& nodes, Work& work) {
    const ComponentGraph<objective, arcs> graph(c, nodes);
    const PolicyResult result =
        PolicyIteration<ComponentGraph<objective, arcs>>(graph).run([&] { return work.inTime(); });
    BestCycle found;
    found.converged = result.converged;
    // Without this mapping the caller would read positions as members, which agree only when
    // `nodes` lists 0, 1, 2 and so on.
    for (int p : result.cycle)
        found.cycle.push_back(graph.node(p));
    return found;
}

template <Arcs arcs>
BestCycle bestCycleOf(const Component& c, const std::vector<int>& nodes, Objective objective,
                      Work& work) {
    switch (objective) {
        case Objective::LargestShare:
            return bestCycleIn<Objective::LargestShare, arcs>(c, nodes, work);
        case Objective::LeastShare:
            return bestCycleIn<Objective::LeastShare, arcs>(c, nodes, work);
        // Leaves the switch for the return below it, so that every path returns a value.
        case Objective::LeastMeanSpent:
            break;
    }
    return bestCycleIn<Objective::LeastMeanSpent, arcs>(c, nodes, work);
}

}  // namespace

BestCycle bestCycle(const Component& c, const std::vector<int>& nodes, Arcs arcs,
                    Objective objective, Work& work) {
    return arcs == Arcs::Related ? bestCycleOf<Arcs::Related>(c, nodes, objective, work)
                                 : bestCycleOf<Arcs::Strict>(c, nodes, objective, work);
}

}  // namespace kavrel::measures::pump
