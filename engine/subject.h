// One data set analysed straight over the engine's values: the tests of a run and the
// measures asked for, from prices, quantities and labels. What a panel's subject, a
// script's data frame or any other front end without a window gets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/measures_run.h"
#include "engine/show.h"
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
};

// The analysis, or why there is none (no observations; "not enough memory" when the data
// set does not fit: nothing else is lost). `powerParts` as measureValues takes it.
struct AnalysisResult {
    std::optional<Analysis> analysis;
    std::string error;
};
AnalysisResult analyse(const DataSet& data, const MeasureRequest& request,
                       std::size_t powerParts = 0);

inline constexpr const char* kNoObservations = "no observations";
inline constexpr const char* kNotEnoughMemory = "not enough memory";

}  // namespace kavrel::engine
