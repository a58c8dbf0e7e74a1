// The search the homothetic and the quasilinear tests share: the least cycle of their
// graph by policy iteration (cycle_ratio_howard.h), then the exact verdict over every
// cycle (cycle_verdict.h), and the cycle to show for it.
#pragma once

#include <atomic>
#include <vector>

#include "measures/cycle_ratio_howard.h"
#include "measures/cycle_verdict.h"

namespace kavrel::measures::cycles {

struct LeastCycle {
    bool converged = false;
    bool cancelled = false;  // then nothing else is worth its proof
    bool holds = true;
    std::vector<int> cycle;  // a failing one where the verdict found one, else the least
};

template <typename Graph>
LeastCycle leastCycle(const Graph& g, const std::atomic<bool>* cancel) {
    LeastCycle out;
    auto going = [cancel] { return !(cancel && cancel->load(std::memory_order_relaxed)); };
    const pump::PolicyResult best = pump::PolicyIteration<Graph>(g).run(going);
    out.converged = best.converged;
    if (!going()) {
        out.cancelled = true;
        return out;
    }
    const Verdict verdict = verdictOf(g, best.cycle, best.potential);
    out.holds = verdict.holds;
    out.cycle = verdict.failing.empty() ? best.cycle : verdict.failing;
    return out;
}

}  // namespace kavrel::measures::cycles
