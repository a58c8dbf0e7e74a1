#include "measures/houtman_maks.h"

#include <algorithm>
#include <cmath>

#include "measures/axioms.h"
#include "measures/mip.h"

namespace kavrel::measures {
namespace {

// The largest subset of `members` (observations of one component) that satisfies GARP.
struct Solved {
    std::vector<std::ptrdiff_t> dropped;
    bool exact = true;
    std::int64_t bound = 0;  // of those kept
};

Solved solveComponent(const Demand& d, const std::vector<std::ptrdiff_t>& members,
                      double seconds) {
    const int k = static_cast<int>(members.size());
    Mip mip;
    std::vector<int> keep(static_cast<std::size_t>(k));
    for (int a = 0; a < k; ++a)
        keep[static_cast<std::size_t>(a)] = mip.column(0, 1, 1, true);
    const WeakOrder order(mip, k);
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b) {
            if (a == b)
                continue;
            const int above = order.above(a, b);
            const int ka = keep[static_cast<std::size_t>(a)], kb = keep[static_cast<std::size_t>(b)];
            const std::ptrdiff_t i = members[static_cast<std::size_t>(a)];
            const std::ptrdiff_t j = members[static_cast<std::size_t>(b)];
            if (d.own(i) >= d.at(i, j))  // a kept, directly preferred to a kept b
                mip.row({above, ka, kb}, {1, -1, -1}, '>', -1);
            if (d.own(j) > d.at(j, i))  // b kept, strictly directly preferred to a kept a
                mip.row({above, ka, kb}, {1, 1, 1}, '<', 2);
        }
    const Mip::Result result = mip.maximise(seconds);
    Solved solved;
    solved.exact = result.optimal;
    solved.bound = static_cast<std::int64_t>(std::floor(result.bound + 1e-6));
    for (int a = 0; a < k; ++a) {
        // Without a solution in time, the component is given up whole (nothing of it
        // proven kept).
        const bool kept = result.found && result.values[static_cast<std::size_t>(keep[static_cast<std::size_t>(a)])] > 0.5;
        if (!kept)
            solved.dropped.push_back(members[static_cast<std::size_t>(a)]);
    }
    if (!result.found)
        solved.bound = k;
    return solved;
}

}  // namespace

HoutmanMaks houtmanMaks(const Demand& d, double seconds) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0));
    const Deadline deadline(seconds);
    HoutmanMaks result;
    result.kept = static_cast<std::int64_t>(n);
    result.bound = static_cast<std::int64_t>(n);
    for (const std::vector<std::ptrdiff_t>& list : violatingComponents(d)) {
        const Solved solved = solveComponent(d, list, deadline.left());
        result.dropped.insert(result.dropped.end(), solved.dropped.begin(), solved.dropped.end());
        result.kept -= static_cast<std::int64_t>(solved.dropped.size());
        result.bound -= static_cast<std::int64_t>(list.size()) - solved.bound;
        result.exact = result.exact && solved.exact;
    }
    std::sort(result.dropped.begin(), result.dropped.end());
    if (result.exact)
        result.bound = result.kept;
    return result;
}

}  // namespace kavrel::measures
