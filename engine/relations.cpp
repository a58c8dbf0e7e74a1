/*
 * Makes one relation of a data set at a time from its expenditure matrix. The matrix is filled
 * first, and a refusal of the data ends the work there. The strict relation is then set pair by
 * pair, while the closure starts from the direct relation and is closed in place.
 */
#include "engine/relations.h"

#include <new>
#include <vector>

#include "analysis/closure.h"
#include "analysis/garp.h"
#include "analysis/relation.h"
#include "measures/relation.h"

namespace kavrel::engine {

std::optional<RelationKind> relationKind(std::string_view name) {
    if (name == "direct")
        return RelationKind::Direct;
    if (name == "strict")
        return RelationKind::Strict;
    if (name == "closure")
        return RelationKind::Closure;
    return std::nullopt;
}

RevealedRelation revealedRelation(const DataSet& data, RelationKind kind) {
    core::Matrix cost;
    if (std::optional<AnalysisResult> refusal = fillExpenditureMatrix(data, cost))
        return {{}, refusal->error};
    const std::ptrdiff_t n = data.observations;
    RevealedRelation made;
    try {
        // A failed obtain is turned into the exception that the other allocations throw, so every
        // shortage ends in the one handler below.
        if (!made.relation.obtain(static_cast<std::size_t>(n)))
            throw std::bad_alloc();
        if (kind == RelationKind::Strict) {
            const measures::Demand d{cost, n, n, data.prices, data.quantities, data.goods};
            for (std::ptrdiff_t i = 0; i < n; ++i)
                for (std::ptrdiff_t j = 0; j < n; ++j)
                    if (measures::strictlyPreferred(d, 1.0, i, j))
                        made.relation.set(static_cast<std::size_t>(i), static_cast<std::size_t>(j));
            return made;
        }
        const std::vector<double> own = analysis::ownExpenditures(cost, n, n);
        analysis::directRelation(cost, n, n, own.data(), made.relation);
        if (kind == RelationKind::Closure)
            analysis::closeBits(made.relation);
    } catch (const std::bad_alloc&) {
        // Whatever was set so far is dropped: an error comes with an empty relation, never a
        // partial one.
        return {{}, kNotEnoughMemory};
    }
    return made;
}

}  // namespace kavrel::engine
