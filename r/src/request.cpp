/*
 * Checks what R passes, as doubles and strings, and turns it into what the engine takes. requestOf
 * throws on a bad argument, while dataError and costError only build messages, so that analyze()
 * can raise them and panel() can keep them with the one subject concerned. For each data set
 * dataError comes first, then byRows, then the engine. panel() calls these last three helpers from
 * its worker threads, so they must stay free of R calls.
 */
#include "request.h"

#include <cmath>
#include <stdexcept>

namespace kavrel::r {
namespace {

// A whole number from `low` to `high`, or the error naming the argument.
double wholeIn(const char* name, double value, double low, double high) {
    // NA arrives as NaN and is refused here, as is 2.5, which differs from its floor.
    if (!std::isfinite(value) || value != std::floor(value) || value < low || value > high)
        throw std::invalid_argument(std::string(name) + " must be a whole number from " +
                                    std::to_string(static_cast<long long>(low)) + " to " +
                                    std::to_string(static_cast<long long>(high)));
    return value;
}

}  // namespace

engine::MeasureRequest requestOf(const std::string& measures, double efficiency, double draws,
                                 double seed, const std::string& workLimit, double timeLimit) {
    engine::MeasureRequest request;
    if (!measures.empty())
        if (auto error = engine::takeMeasureNames(measures, request))
            throw std::invalid_argument("measures: " + *error);
    if (!workLimit.empty())
        if (auto error = engine::takeWorkLimits(workLimit, request))
            throw std::invalid_argument("work_limit: " + *error);
    // NaN stands for an efficiency not given and leaves the request's own value; an infinity is an
    // error, and 0 and 1 are accepted.
    if (!std::isnan(efficiency)) {
        if (!std::isfinite(efficiency) || efficiency < 0 || efficiency > 1)
            throw std::invalid_argument("efficiency must be a number from 0 to 1");
        request.efficiency = efficiency;
    }
    // The range is checked before the cast, because casting a double that the integer type cannot
    // hold is undefined.
    request.draws = static_cast<std::int64_t>(wholeIn("draws", draws, 1, 1e8));
    // The seeds a double holds exactly.
    request.seed = static_cast<std::uint64_t>(wholeIn("seed", seed, 0, 9007199254740992.0));
    if (!std::isfinite(timeLimit) || timeLimit <= 0 || timeLimit > 1e9)
        throw std::invalid_argument("time_limit must be a number of seconds above 0, at most 1e9");
    request.timeLimit = timeLimit;
    return request;
}

std::optional<std::string> dataError(const double* prices, const double* quantities,
                                     const double* labels, std::size_t rows, std::size_t goods,
                                     std::size_t first, std::size_t n) {
    // R's matrices hold a column after another: good g of row i is at g * rows + i.
    auto row = [](std::size_t i) { return "row " + std::to_string(i + 1); };
    // The index runs over the whole columns, so the message names the data frame's row: with first
    // = 10, the subject's third observation has i = 12 and is reported as row 13.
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
    // Unlike dataError this adds no 1, so the engine's numbers are taken as counted from 1: first
    // = 10 and k = 3 name row 13.
    auto row = [first](std::ptrdiff_t k) {
        return "row " + std::to_string(first + static_cast<std::size_t>(k));
    };
    return row(cost.bundle) + ": the cost of its bundle at the prices of " + row(cost.prices) +
           " is too large for a number";
}

std::vector<double> byRows(const double* m, std::size_t rows, std::size_t goods, std::size_t first,
                           std::size_t n) {
    std::vector<double> out(n * goods);
    // The stride in m is the full column length, not n: with rows = 5, first = 2 and goods = 3,
    // good 1 of observation 0 is read from m[7] and written to out[1].
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t g = 0; g < goods; ++g)
            out[i * goods + g] = m[g * rows + first + i];
    return out;
}

}  // namespace kavrel::r
