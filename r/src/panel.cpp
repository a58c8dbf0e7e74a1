// panel(): many subjects held in one data frame, a row of engine::panelCells each, the
// subjects shared out among the cores as kavrel-batch --panel shares them.
#include <Rcpp.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/parallel.h"
#include "engine/panel_table.h"
#include "engine/subject.h"
#include "request.h"

namespace kavrel::r {
namespace {

// A subject: a run of consecutive rows with one id.
struct Run {
    std::size_t first = 0, count = 0;
    std::string id;
};

// The runs of the ids (R's strings: one text, one string in R's cache, so that ids are
// compared by their address), with a warning for each id whose rows are not consecutive.
std::vector<Run> runsOf(const Rcpp::CharacterVector& ids, std::vector<std::string>& warnings) {
    std::vector<Run> runs;
    std::unordered_map<SEXP, std::size_t> firstRow;
    const std::size_t rows = static_cast<std::size_t>(ids.size());
    SEXP previous = nullptr;
    for (std::size_t k = 0; k < rows; ++k) {
        SEXP id = STRING_ELT(ids, static_cast<R_xlen_t>(k));
        if (id == previous) {
            ++runs.back().count;
            continue;
        }
        previous = id;
        runs.push_back({k, 1, CHAR(id)});
        const auto [at, fresh] = firstRow.emplace(id, k);
        if (!fresh)
            warnings.push_back(
                "subject '" + runs.back().id + "' has rows that are not consecutive (from row " +
                std::to_string(at->second + 1) + ", and again from row " + std::to_string(k + 1) +
                "): each run of its rows is analysed as a subject of its own");
    }
    return runs;
}

// The columns of the data frame as they fill, row after row.
struct Columns {
    std::vector<engine::Column> kinds;
    std::vector<std::vector<double>> numbers;     // Integer and Real columns, NA for empty
    std::vector<std::vector<int>> booleans;       // NA_LOGICAL for empty
    std::vector<std::vector<std::string>> texts;  // "" for empty

    explicit Columns(const engine::MeasureRequest& request)
        : kinds(engine::panelColumns(request)),
          numbers(kinds.size()),
          booleans(kinds.size()),
          texts(kinds.size()) {}

    void add(const std::vector<engine::Cell>& cells) {
        using K = engine::Cell::Kind;
        for (std::size_t c = 0; c < kinds.size(); ++c) {
            const engine::Cell& cell = cells[c];
            switch (kinds[c].kind) {
                case engine::ColumnKind::Text:
                case engine::ColumnKind::Labels:
                    texts[c].push_back(cell.text);
                    break;
                case engine::ColumnKind::Integer:
                    numbers[c].push_back(cell.kind == K::Integer ? static_cast<double>(cell.integer)
                                                                 : NA_REAL);
                    break;
                case engine::ColumnKind::Real:
                    numbers[c].push_back(cell.kind == K::Real && !std::isnan(cell.real) ? cell.real
                                                                                        : NA_REAL);
                    break;
                case engine::ColumnKind::Boolean:
                    booleans[c].push_back(cell.kind == K::Boolean ? cell.boolean : NA_LOGICAL);
                    break;
            }
        }
    }

    // An integer column stays integer while R's integers hold every value.
    SEXP column(std::size_t c) const {
        switch (kinds[c].kind) {
            case engine::ColumnKind::Text:
            case engine::ColumnKind::Labels:
                return Rcpp::wrap(texts[c]);
            case engine::ColumnKind::Boolean:
                return Rcpp::LogicalVector(booleans[c].begin(), booleans[c].end());
            case engine::ColumnKind::Real:
                return Rcpp::wrap(numbers[c]);
            case engine::ColumnKind::Integer:
                break;
        }
        const std::vector<double>& x = numbers[c];
        if (!std::all_of(x.begin(), x.end(),
                         [](double v) { return std::isnan(v) || std::fabs(v) <= INT_MAX; }))
            return Rcpp::wrap(x);
        Rcpp::IntegerVector out(x.size());
        for (std::size_t k = 0; k < x.size(); ++k)
            out[k] = std::isnan(x[k]) ? NA_INTEGER : static_cast<int>(x[k]);
        return out;
    }
};

// The data frame's columns as the R wrapper reads them.
struct PanelData {
    const double* labels;
    const double* prices;  // column-major, rows x goods
    const double* quantities;
    std::size_t rows, goods;
};

std::vector<engine::Cell> subjectCells(const PanelData& d, const Run& run,
                                       const engine::MeasureRequest& request) {
    engine::AnalysisResult result;
    if (auto error =
            dataError(d.prices, d.quantities, d.labels, d.rows, d.goods, run.first, run.count)) {
        result.error = *error;
    } else {
        const std::vector<double> p = byRows(d.prices, d.rows, d.goods, run.first, run.count);
        const std::vector<double> q = byRows(d.quantities, d.rows, d.goods, run.first, run.count);
        const engine::DataSet data{static_cast<std::ptrdiff_t>(run.count),
                                   static_cast<std::ptrdiff_t>(d.goods), p.data(), q.data(),
                                   d.labels + run.first};
        result = engine::analyse(data, request, 1);  // the subjects share the cores
        if (result.refusedCost)
            result.error = costError(*result.refusedCost, run.first);
    }
    return engine::panelCells(run.id, result, request);
}

}  // namespace
}  // namespace kavrel::r

// The panel's columns as a list (the R wrapper makes it a data frame), with the warnings
// about the subjects' rows in the attribute "warnings".
// [[Rcpp::export(name = ".kavrel_panel")]]
Rcpp::List kavrelPanel(const Rcpp::CharacterVector& subjects, const Rcpp::NumericVector& labels,
                       const Rcpp::NumericMatrix& prices, const Rcpp::NumericMatrix& quantities,
                       const std::string& measures, double efficiency, double draws, double seed,
                       const std::string& workLimit, double timeLimit) {
    using namespace kavrel;
    const std::size_t rows = static_cast<std::size_t>(prices.nrow());
    if (quantities.nrow() != prices.nrow() || quantities.ncol() != prices.ncol() ||
        static_cast<std::size_t>(labels.size()) != rows ||
        static_cast<std::size_t>(subjects.size()) != rows)
        throw std::invalid_argument(
            "subjects, labels, prices and quantities must have as many rows");
    const engine::MeasureRequest request =
        r::requestOf(measures, efficiency, draws, seed, workLimit, timeLimit);
    std::vector<std::string> warnings;
    const std::vector<r::Run> runs = r::runsOf(subjects, warnings);
    const r::PanelData data{labels.begin(), prices.begin(), quantities.begin(), rows,
                            static_cast<std::size_t>(prices.ncol())};

    r::Columns columns(request);
    constexpr std::size_t kBatch = 1 << 16;
    std::vector<std::vector<engine::Cell>> cells;
    bool outOfMemory = false;  // a worker's, told on this thread
    for (std::size_t first = 0; first < runs.size(); first += kBatch) {
        const std::size_t size = std::min(kBatch, runs.size() - first);
        cells.assign(size, {});
        core::forRowParts(size, core::threadsForRows(size, 64),
                          [&](std::size_t, std::size_t from, std::size_t to) {
                              try {
                                  for (std::size_t k = from; k < to; ++k)
                                      cells[k] = r::subjectCells(data, runs[first + k], request);
                              } catch (const std::bad_alloc&) {
                                  outOfMemory = true;
                              }
                          });
        if (outOfMemory)
            throw std::runtime_error(engine::kNotEnoughMemory);
        for (const auto& row : cells)
            columns.add(row);
        Rcpp::checkUserInterrupt();
    }
    Rcpp::List out(columns.kinds.size());
    Rcpp::CharacterVector names(columns.kinds.size());
    for (std::size_t c = 0; c < columns.kinds.size(); ++c) {
        out[c] = columns.column(c);
        names[c] = columns.kinds[c].name;
    }
    out.names() = names;
    out.attr("warnings") = Rcpp::wrap(warnings);
    return out;
}
