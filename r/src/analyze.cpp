// analyze(): one data set held in R, through engine::analyseFully.
#include <Rcpp.h>

#include <stdexcept>
#include <vector>

#include "engine/subject.h"
#include "request.h"
#include "values.h"

// The run's values (see values.h); an R error with the engine's message when there are
// none. The R wrapper has given prices and quantities of one shape and a label a row.
// [[Rcpp::export(name = ".kavrel_analyze")]]
Rcpp::List kavrelAnalyze(const Rcpp::NumericMatrix& prices, const Rcpp::NumericMatrix& quantities,
                         const Rcpp::NumericVector& labels, const std::string& measures,
                         double efficiency, double draws, double seed, const std::string& workLimit,
                         double timeLimit) {
    using namespace kavrel;
    const std::size_t n = static_cast<std::size_t>(prices.nrow());
    const std::size_t goods = static_cast<std::size_t>(prices.ncol());
    if (quantities.nrow() != prices.nrow() || quantities.ncol() != prices.ncol() ||
        static_cast<std::size_t>(labels.size()) != n)
        throw std::invalid_argument("prices, quantities and labels must have as many rows");
    const engine::MeasureRequest request =
        r::requestOf(measures, efficiency, draws, seed, workLimit, timeLimit);
    if (auto error =
            r::dataError(prices.begin(), quantities.begin(), labels.begin(), n, goods, 0, n))
        throw std::invalid_argument(*error);
    const std::vector<double> p = r::byRows(prices.begin(), n, goods, 0, n),
                              q = r::byRows(quantities.begin(), n, goods, 0, n);
    const engine::DataSet data{static_cast<std::ptrdiff_t>(n), static_cast<std::ptrdiff_t>(goods),
                               p.data(), q.data(), labels.begin()};
    const engine::AnalysisResult result = engine::analyseFully(data, request);
    if (result.refusedCost)
        throw std::invalid_argument(r::costError(*result.refusedCost, 0));
    if (!result.analysis)
        throw std::runtime_error(result.error);
    return r::runValues(*result.analysis);
}
