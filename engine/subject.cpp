#include "engine/subject.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "analysis/warp.h"
#include "core/expenditure.h"
#include "engine/verdict.h"

namespace kavrel::engine {
namespace {

// The lists and the statistics of a run over the expenditure matrix `cost` (n columns).
RunDetails detailsOf(const TestValues& values, const RunTexts& texts, const core::Matrix& cost,
                     const DataSet& data) {
    const std::ptrdiff_t n = data.observations;
    const ListSource source{&cost, n, data.labels, 1};
    RunDetails d;
    d.pairsIJ.reserve(values.warp.pairs.size());
    d.pairsJI.reserve(values.warp.pairs.size());
    for (const ObservationPair& p : values.warp.pairs) {
        d.pairsIJ.push_back(labelledPair(source, p.i, p.j));
        d.pairsJI.push_back(labelledPair(source, p.j, p.i));
    }
    d.garpViolations.reserve(values.garp.violations.size());
    for (const ObservationPair& v : values.garp.violations)
        d.garpViolations.push_back(labelledViolation(source, v));
    d.recorded = values.garp.recorded;
    std::vector<double> spent(static_cast<std::size_t>(n));
    for (std::ptrdiff_t i = 1; i <= n; ++i)
        spent[static_cast<std::size_t>(i - 1)] = core::element(cost, n, i, i);
    d.statistics = expenditureStatistics(static_cast<double>(n), spent);
    d.summary = summaryOfTexts(texts.compareWith, texts.sigma1, texts.sigma5);
    return d;
}

// The first cost beyond a double, by the observations' numbers from 1, as the refusal of
// the data; none when every cost is a number.
std::optional<AnalysisResult> costRefusal(const core::Matrix& cost, std::ptrdiff_t n) {
    const double* at = cost.data();
    for (std::ptrdiff_t k = 0; k < n * n; ++k)
        if (!std::isfinite(at[k])) {
            const AnalysisResult::Cost refused{k % n + 1, k / n + 1};
            return AnalysisResult{std::nullopt,
                                  "the cost of bundle " + std::to_string(refused.bundle) +
                                      " at the prices of observation " +
                                      std::to_string(refused.prices) + " is too large for a number",
                                  refused};
        }
    return std::nullopt;
}

// The tests and measures over data that fit in memory, with the details when `full`;
// std::bad_alloc when they do not fit.
AnalysisResult analyseInMemory(const DataSet& data, const MeasureRequest& request,
                               std::size_t powerParts, bool full, const MeasureWatch& watch) {
    const std::ptrdiff_t n = data.observations, goods = data.goods;
    const auto cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    if (cells / static_cast<std::size_t>(n) != static_cast<std::size_t>(n))
        throw std::bad_alloc();
    core::Matrix cost, efficiencies;
    if (!cost.obtain(cells) || !efficiencies.obtain(static_cast<std::size_t>(n)))
        throw std::bad_alloc();
    core::fillExpenditures(data.prices, goods, data.quantities, goods, n, goods, cost, n);
    if (std::optional<AnalysisResult> refusal = costRefusal(cost, n))
        return std::move(*refusal);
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
    if (full)
        a.details = detailsOf(values, a.texts, cost, data);
    const measures::Demand d{cost, n, n, data.prices, data.quantities, goods};
    a.measures = measureValues(
        d, request, [&](std::ptrdiff_t i) { return data.labels[i]; }, powerParts, watch);
    return {std::move(a), {}};
}

AnalysisResult analyseChecked(const DataSet& data, const MeasureRequest& request,
                              std::size_t powerParts, bool full, const MeasureWatch& watch) {
    if (data.observations <= 0)
        return {std::nullopt, kNoObservations};
    try {
        return analyseInMemory(data, request, powerParts, full, watch);
    } catch (const std::bad_alloc&) {
        return {std::nullopt, kNotEnoughMemory};
    } catch (const std::length_error&) {  // a vector longer than any memory
        return {std::nullopt, kNotEnoughMemory};
    }
}

}  // namespace

LabelledPair labelledPair(const ListSource& source, std::int32_t i, std::int32_t j) {
    return {source.label(i), source.label(j),
            analysis::warpRatio(source.at(i, j), source.at(i, i))};
}

LabelledViolation labelledViolation(const ListSource& source, ObservationPair v) {
    return {source.label(v.i), source.label(v.j), source.at(v.j, v.i), source.at(v.j, v.j)};
}

AnalysisResult analyse(const DataSet& data, const MeasureRequest& request, std::size_t powerParts,
                       const MeasureWatch& watch) {
    return analyseChecked(data, request, powerParts, false, watch);
}

AnalysisResult analyseFully(const DataSet& data, const MeasureRequest& request,
                            std::size_t powerParts, const MeasureWatch& watch) {
    return analyseChecked(data, request, powerParts, true, watch);
}

}  // namespace kavrel::engine
