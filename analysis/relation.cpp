#include "analysis/relation.h"

namespace kavrel::analysis {

void directRelation(const core::Matrix& cost, core::Matrix& relation, std::ptrdiff_t columns,
                    std::ptrdiff_t n) {
    for (std::ptrdiff_t i = 1; i <= n; ++i) {
        const double* costs = core::rowStart(cost, columns, i);
        double* related = core::rowStart(relation, columns, i);
        const double own = costs[i - 1];
        for (std::ptrdiff_t j = 0; j < n; ++j)
            related[j] = own >= costs[j] ? 1.0 : 0.0;
    }
}

}  // namespace kavrel::analysis
