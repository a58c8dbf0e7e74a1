// What a measure that searches may spend. The work limit is the budget that decides the
// result: counted in steps of the search itself (the solver's branch-and-bound nodes, the
// cycles a search visits), so that the same data and the same limit give the same result
// on any machine, under any load and on any number of threads. The wall-clock limit is
// only an outer guard against a runaway search; when it is what stopped a measure, the
// result says so, since only then may it differ from run to run.
#pragma once

#include <atomic>
#include <cstdint>

namespace kavrel::measures {

struct Budget {
    std::int64_t work = 0;  // steps of the search; 0: no limit
    double seconds = 0;     // wall-clock guard, from the start of the search; 0: none
    // Set by the caller (from any thread) to stop the search at its next look; the result
    // is then the best found so far, stopped as Cancelled. Null: never. The flag outlives
    // the search.
    const std::atomic<bool>* cancel = nullptr;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

// The default work of the indices solved as integer programs (Houtman-Maks, Varian): the
// solver's branch-and-bound nodes over all the programs of one measure, each node weighed
// by its program's size (Mip::nodeWork). Data that the programs settle at all settle
// within a few dozen (noisy demand of 2,000 observations and random bundles of 100 take at
// most 39); on random bundles of 1,000 it affords a node of the first program (some
// seconds to tens of seconds), on 2,000 not one, and the subset or efficiencies found by
// then are given, stopped on work.
inline constexpr std::int64_t kDefaultWork = 1000;

// Why a search gave its best found rather than a proven result.
enum class Stopped {
    No,         // the result is proven (exact)
    Work,       // the work limit was reached: deterministic
    Time,       // the wall-clock guard was reached first: may differ between runs
    Failed,     // the solver failed (the measure's `error` says how): may differ between runs
    Cancelled,  // the caller asked the search to stop (Budget::cancel)
};

inline const char* stoppedName(Stopped s) {
    return s == Stopped::No       ? "no"
           : s == Stopped::Work   ? "work"
           : s == Stopped::Time   ? "time"
           : s == Stopped::Failed ? "failed"
                                  : "cancelled";
}

}  // namespace kavrel::measures
