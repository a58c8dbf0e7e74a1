/*
 * Turns the plain scalars R passes into the engine's settings, and checks and reshapes
 * observations stored column by column. One conversion serves both ways of refusing:
 * kavrelCheckRequest hands a refusal back to R as a value, while requestOf throws it. The data
 * helpers keep no state and take whole columns plus a window of rows, so a subject's rows need not
 * be cut out first.
 */
#include "request.h"

#include <Rcpp.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace kavrel::r {
namespace {

// A whole number's digits, as the engine checks them; any other number as R prints it
// with every digit, for the engine to refuse.
std::string digitsOf(double value) {
    char text[64];
    // The format matters because %.17g turns to an exponent from 1e17 on: that value must come out
    // as 100000000000000000, not 1e+17. Below 1e20 there are at most 20 digits and a sign, which
    // fit the buffer. NaN and the infinities take the second format.
    const bool whole =
        std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e20;
    std::snprintf(text, sizeof text, whole ? "%.0f" : "%.17g", value);
    return text;
}

}  // namespace

std::variant<engine::MeasureRequest, engine::Refusal> checkedRequest(const std::string& measures,
                                                                     double efficiency,
                                                                     double draws, double seed,
                                                                     const std::string& workLimit,
                                                                     double timeLimit) {
    engine::RequestSettings settings;
    settings.measures = engine::measureNamesOfText(measures);
    // An empty text leaves the setting untouched; a text that is refused returns here, before
    // checkRequest sees the other settings.
    if (!workLimit.empty()) {
        auto limits = engine::workLimitsOfText(workLimit);
        if (const auto* refusal = std::get_if<engine::Refusal>(&limits))
            return *refusal;
        settings.workLimits = std::get<std::vector<engine::WorkLimitSetting>>(limits);
    }
    // R's NA_real_ is a NaN too, so it also leaves the efficiency unset.
    if (!std::isnan(efficiency))
        settings.efficiency = efficiency;
    settings.draws = digitsOf(draws);
    settings.seed = digitsOf(seed);
    settings.timeLimit = timeLimit;
    return engine::checkRequest(settings);
}

engine::MeasureRequest requestOf(const std::string& measures, double efficiency, double draws,
                                 double seed, const std::string& workLimit, double timeLimit) {
    auto checked = checkedRequest(measures, efficiency, draws, seed, workLimit, timeLimit);
    if (const auto* refusal = std::get_if<engine::Refusal>(&checked))
        throw std::invalid_argument(std::string(engine::settingName(refusal->setting)) + ": " +
                                    refusal->reason);
    return std::get<engine::MeasureRequest>(checked);
}

std::optional<std::string> dataError(const double* prices, const double* quantities,
                                     const double* labels, std::size_t rows, std::size_t goods,
                                     std::size_t first, std::size_t n) {
    // R's matrices hold a column after another: good g of row i is at g * rows + i.
    auto row = [](std::size_t i) { return "row " + std::to_string(i + 1); };
    // The caller keeps first + n within rows. i counts from the top of the whole columns: with
    // rows = 3, a bad good 1 at i = 2 is found at index 5 and reported as row 3. The first bad row
    // ends the search.
    for (std::size_t i = first; i < first + n; ++i) {
        bool finite = std::isfinite(labels[i]);
        for (std::size_t g = 0; g < goods; ++g)
            finite = finite && std::isfinite(prices[g * rows + i]) &&
                     std::isfinite(quantities[g * rows + i]);
        if (!finite)
            return row(i) + ": a label, price or quantity is missing or not finite";
    }
    return std::nullopt;
}

std::string costError(const engine::AnalysisResult::Cost& cost, std::size_t first) {
    // No 1 is added, unlike in dataError: k is taken as counted from 1 within the subject, so k =
    // 1 after first = 10 reads "row 11".
    auto row = [first](std::ptrdiff_t k) {
        return "row " + std::to_string(first + static_cast<std::size_t>(k));
    };
    return row(cost.bundle) + ": the cost of its bundle at the prices of " + row(cost.prices) +
           " is too large for a number";
}

std::vector<double> byRows(const double* m, std::size_t rows, std::size_t goods, std::size_t first,
                           std::size_t n) {
    std::vector<double> out(n * goods);
    // With rows = 5, first = 2 and goods = 2, good 1 of observation 1 is read from m[5 + 2 + 1] =
    // m[8] and lands in out[3].
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t g = 0; g < goods; ++g)
            out[i * goods + g] = m[g * rows + first + i];
    return out;
}

}  // namespace kavrel::r

// NULL when the engine takes the request's arguments, else c(setting, reason) for the R
// side to word (see r::checkedRequest).
// [[Rcpp::export(name = ".kavrel_check_request")]]
Rcpp::Nullable<Rcpp::CharacterVector> kavrelCheckRequest(const std::string& measures,
                                                         double efficiency, double draws,
                                                         double seed, const std::string& workLimit,
                                                         double timeLimit) {
    using namespace kavrel;
    const auto checked = r::checkedRequest(measures, efficiency, draws, seed, workLimit, timeLimit);
    if (const auto* refusal = std::get_if<engine::Refusal>(&checked))
        return Rcpp::CharacterVector::create(engine::settingName(refusal->setting),
                                             refusal->reason);
    return R_NilValue;
}
