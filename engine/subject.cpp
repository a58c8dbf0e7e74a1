#include "engine/subject.h"

#include <new>
#include <stdexcept>

#include "core/expenditure.h"

namespace kavrel::engine {
namespace {

// The tests and measures over data that fit in memory; std::bad_alloc when they do not.
Analysis analyseInMemory(const DataSet& data, const MeasureRequest& request,
                         std::size_t powerParts) {
    const std::ptrdiff_t n = data.observations, goods = data.goods;
    const auto cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    if (cells / static_cast<std::size_t>(n) != static_cast<std::size_t>(n))
        throw std::bad_alloc();
    core::Matrix cost, efficiencies;
    if (!cost.obtain(cells) || !efficiencies.obtain(static_cast<std::size_t>(n)))
        throw std::bad_alloc();
    core::fillExpenditures(data.prices, goods, data.quantities, goods, n, goods, cost, n);
    core::BitRelation relation(static_cast<std::size_t>(n));
    const TestInputs in{cost, n, n, n, static_cast<double>(n), relation, efficiencies};
    const TestValues values = runTests(in);

    Analysis a;
    a.observations = n;
    a.warpViolations = values.warp.pairs.size();
    a.garpViolations = values.garp.violations.size();
    a.diagonal = values.warp.diagonal;
    a.tsur = values.tsur;
    a.variance = varianceOf(values.variance);
    a.texts = textsOf(values, static_cast<double>(n));
    const measures::Demand d{cost, n, n, data.prices, data.quantities, goods};
    a.measures = measureValues(
        d, request, [&](std::ptrdiff_t i) { return data.labels[i]; }, powerParts);
    return a;
}

}  // namespace

AnalysisResult analyse(const DataSet& data, const MeasureRequest& request, std::size_t powerParts) {
    if (data.observations <= 0)
        return {std::nullopt, kNoObservations};
    try {
        return {analyseInMemory(data, request, powerParts), {}};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, kNotEnoughMemory};
    } catch (const std::length_error&) {  // a vector longer than any memory
        return {std::nullopt, kNotEnoughMemory};
    }
}

}  // namespace kavrel::engine
