// One data set analysed straight over the engine's values: the tests of a run and the
// measures asked for, from prices, quantities and labels. What a panel's subject, a
// script's data frame or any other front end without a window gets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/common_texts.h"
#include "engine/measures_run.h"
#include "engine/show.h"
#include "engine/statistics.h"
#include "engine/test_run.h"

namespace kavrel::engine {

// Observations in rows: observation i buys quantities[i * goods + g] of good g at
// prices[i * goods + g], and is labelled labels[i]. Views: the caller keeps the data.
struct DataSet {
    std::ptrdiff_t observations = 0;
    std::ptrdiff_t goods = 0;
    const double* prices = nullptr;
    const double* quantities = nullptr;
    const double* labels = nullptr;
};

// A pair of observations by their labels, with i's WARP ratio E[i][j] / E[i][i].
struct LabelledPair {
    double i = 0, j = 0;
    double ratio = 0;
};
// A GARP violation (i, j) by the labels: i revealed preferred to j while j's own spending
// costJ = E[j][j] exceeds costI = E[j][i], what bundle i cost at j's prices.
struct LabelledViolation {
    double i = 0, j = 0;
    double costI = 0, costJ = 0;
};

// What a run's lists refer to: the expenditure matrix (`columns` columns) and the
// observations' labels (observation i's at labels[(i - 1) * labelStride]), observations
// numbered from 1 as the tests number them. Views: the caller keeps the data.
struct ListSource {
    const core::Matrix* cost = nullptr;
    std::ptrdiff_t columns = 0;
    const double* labels = nullptr;
    std::ptrdiff_t labelStride = 1;

    double label(std::int32_t i) const { return labels[(i - 1) * labelStride]; }
    double at(std::int32_t i, std::int32_t j) const { return core::element(*cost, columns, i, j); }
};
// The pair (i, j) with i's WARP ratio.
LabelledPair labelledPair(const ListSource& source, std::int32_t i, std::int32_t j);
// The GARP violation (i, j) with its two costs.
LabelledViolation labelledViolation(const ListSource& source, ObservationPair violation);

// What a run shows beyond its counts: the lists of the result panel as numbers, the
// statistics of the expenditures and the summary's text.
struct RunDetails {
    std::vector<LabelledPair> pairsIJ;  // each WARP violation, i < j, in the order i then j
    std::vector<LabelledPair> pairsJI;  // the same pairs the other way round
    std::vector<LabelledViolation> garpViolations;  // in the order i then j
    std::size_t recorded = 0;  // the pair list the Tsur test read: the first `recorded`
    Statistics statistics;
    std::string summary;  // the verdict's text, empty when there is none
};

// What the analysis of a data set gives: the tests' values and texts and the measures.
struct Analysis {
    std::ptrdiff_t observations = 0;
    std::size_t warpViolations = 0;
    std::size_t garpViolations = 0;
    analysis::DiagonalCounts diagonal;
    analysis::TsurValues tsur;
    std::optional<double> variance;
    RunTexts texts;
    MeasureValues measures;
    std::optional<RunDetails> details;  // analyseFully's alone
};

// The analysis, or why there is none (no observations; a cost beyond the range of a
// double; "not enough memory" when the data set does not fit: nothing else is lost).
// `powerParts` and `watch` as measureValues takes them.
struct AnalysisResult {
    std::optional<Analysis> analysis;
    std::string error;
    // When the error is a cost beyond a double: bundle `bundle` at the prices of
    // observation `prices` (both from 1), for a front end that names them its own way.
    struct Cost {
        std::ptrdiff_t bundle = 0, prices = 0;
    };
    std::optional<Cost> refusedCost;
};
AnalysisResult analyse(const DataSet& data, const MeasureRequest& request,
                       std::size_t powerParts = 0, const MeasureWatch& watch = {});
// The same with the run's details, for a front end that shows a single data set: the
// lists cost memory and time that a panel's subjects do without.
AnalysisResult analyseFully(const DataSet& data, const MeasureRequest& request,
                            std::size_t powerParts = 0, const MeasureWatch& watch = {});

inline constexpr const char* kNoObservations = "no observations";
inline constexpr const char* kNotEnoughMemory = core::kNotEnoughMemoryText;

}  // namespace kavrel::engine
