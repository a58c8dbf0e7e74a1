// What the R functions pass down: a measure request made from R's arguments, and the
// checks of the data that the engine takes as given (finite numbers, finite costs).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/request_check.h"
#include "engine/subject.h"

namespace kavrel::r {

// The engine's check of analyze()'s and panel()'s arguments: the measures' names joined by
// commas ("" for none), the efficiency (NaN for none), the power's draws and seed, the
// work limits as kavrel-batch --work-limit takes them ("" for the defaults) and the
// seconds each search may take (0: no limit). The R side words a refusal.
std::variant<engine::MeasureRequest, engine::Refusal> checkedRequest(const std::string& measures,
                                                                     double efficiency,
                                                                     double draws, double seed,
                                                                     const std::string& workLimit,
                                                                     double timeLimit);
// The same, a refusal thrown as std::invalid_argument ("setting: reason"): the R side has
// checked the arguments first, and words their refusals itself.
engine::MeasureRequest requestOf(const std::string& measures, double efficiency, double draws,
                                 double seed, const std::string& workLimit, double timeLimit);

// Why observations `first` .. `first + n - 1` of the columns (prices and quantities,
// `rows` long, `goods` of each) cannot be read, or nothing when they can: a label, price
// or quantity that is missing or not finite. Rows are counted from 1 in the message.
std::optional<std::string> dataError(const double* prices, const double* quantities,
                                     const double* labels, std::size_t rows, std::size_t goods,
                                     std::size_t first, std::size_t n);
// The engine's refusal of a cost beyond a double, in the rows of the data frame: the
// subject's observations start after row `first`.
std::string costError(const engine::AnalysisResult::Cost& cost, std::size_t first);

// Rows `first` .. `first + n - 1` of R's column-major matrix (`rows` x `goods`) with the
// observations in rows, as the engine reads them: good g of observation i at i * goods + g.
std::vector<double> byRows(const double* m, std::size_t rows, std::size_t goods, std::size_t first,
                           std::size_t n);

}  // namespace kavrel::r
