// panel(): many subjects held in one data frame, over the engine's panel runner: the R
// side gives each row its subject's code, this side fills R's vectors from the rows.
#include <Rcpp.h>

#include <R_ext/Utils.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/panel_runner.h"
#include "engine/panel_table.h"
#include "request.h"

namespace kavrel::r {
namespace {

// The columns of the data frame, one cell a subject, each written by one thread alone. The
// subject column is the R side's: it holds the ids.
class FrameSink : public engine::RowSink {
  public:
    FrameSink(const engine::MeasureRequest& request, std::vector<std::string> valueNames)
        : kinds(engine::panelColumns(request)), names_(std::move(valueNames)) {}

    bool open(std::size_t subjects) override {
        numbers.assign(kinds.size(), {});
        booleans.assign(kinds.size(), {});
        texts.assign(kinds.size(), {});
        labels.assign(kinds.size(), {});
        for (std::size_t c = 1; c < kinds.size(); ++c)
            switch (kinds[c].kind) {
                case engine::ColumnKind::Text:
                    texts[c].resize(subjects);
                    break;
                case engine::ColumnKind::Labels:
                    labels[c].resize(subjects);
                    break;
                case engine::ColumnKind::Boolean:
                    booleans[c].resize(subjects);
                    break;
                case engine::ColumnKind::Integer:
                case engine::ColumnKind::Real:
                    numbers[c].resize(subjects);
                    break;
            }
        return true;
    }

    void row(engine::SubjectRow& row) override {
        using K = engine::Cell::Kind;
        const std::size_t s = row.subject;
        for (std::size_t c = 1; c < kinds.size(); ++c) {
            engine::Cell& cell = row.cells[c];
            switch (kinds[c].kind) {
                case engine::ColumnKind::Text:
                    texts[c][s] = std::move(cell.text);
                    break;
                case engine::ColumnKind::Labels:
                    labels[c][s] = {cell.kind == K::Labels, std::move(cell.labels)};
                    break;
                case engine::ColumnKind::Integer:
                    numbers[c][s] =
                        cell.kind == K::Integer ? static_cast<double>(cell.integer) : NA_REAL;
                    break;
                case engine::ColumnKind::Real:
                    numbers[c][s] =
                        cell.kind == K::Real && !std::isnan(cell.real) ? cell.real : NA_REAL;
                    break;
                case engine::ColumnKind::Boolean:
                    booleans[c][s] = cell.kind == K::Boolean ? cell.boolean : NA_LOGICAL;
                    break;
            }
        }
    }

    // Rows counted from 1, as R counts a data frame's.
    std::string faultText(const engine::SubjectFault& f) const override {
        const std::string row = "row " + std::to_string(f.row + 1);
        switch (f.kind) {
            case engine::SubjectFault::Kind::Missing:
                return row + ": the value of " + names_[f.column] + " is missing";
            case engine::SubjectFault::Kind::NotFinite:
                return row + ": the value of " + names_[f.column] + " is not finite";
            case engine::SubjectFault::Kind::Cost:
                break;
        }
        return row + ": the cost of its bundle at the prices of row " +
               std::to_string(f.otherRow + 1) + " is too large for a number";
    }

    // Column c as R holds it: an integer column stays integer while R's integers hold every
    // value; a labels column is a list of the labels' rows (from 1), NULL where empty.
    SEXP column(std::size_t c) const {
        switch (kinds[c].kind) {
            case engine::ColumnKind::Text:
                return Rcpp::wrap(texts[c]);
            case engine::ColumnKind::Boolean:
                return Rcpp::LogicalVector(booleans[c].begin(), booleans[c].end());
            case engine::ColumnKind::Real:
                return Rcpp::wrap(numbers[c]);
            case engine::ColumnKind::Labels: {
                Rcpp::List list(labels[c].size());
                for (std::size_t s = 0; s < labels[c].size(); ++s)
                    if (labels[c][s].first)
                        list[static_cast<R_xlen_t>(s)] = Rcpp::wrap(labels[c][s].second);
                return list;
            }
            case engine::ColumnKind::Integer:
                break;
        }
        const std::vector<double>& x = numbers[c];
        if (!std::all_of(x.begin(), x.end(),
                         [](double v) { return std::isnan(v) || std::fabs(v) <= INT_MAX; }))
            return Rcpp::wrap(x);
        Rcpp::IntegerVector out(x.size());
        for (std::size_t k = 0; k < x.size(); ++k)
            out[static_cast<R_xlen_t>(k)] = std::isnan(x[k]) ? NA_INTEGER : static_cast<int>(x[k]);
        return out;
    }

    std::vector<engine::Column> kinds;

  private:
    std::vector<std::string> names_;  // of the value columns: the label, prices, quantities
    std::vector<std::vector<double>> numbers;     // Integer and Real columns, NA for empty
    std::vector<std::vector<int>> booleans;       // NA_LOGICAL for empty
    std::vector<std::vector<std::string>> texts;  // "" for empty
    std::vector<std::vector<std::pair<bool, std::vector<double>>>> labels;  // held or empty
};

void checkInterrupt(void*) {
    R_CheckUserInterrupt();
}

// Whether R has a pending interrupt (Ctrl-C), taken without leaving this frame.
bool interruptPending() {
    return R_ToplevelExec(checkInterrupt, nullptr) == FALSE;
}

}  // namespace
}  // namespace kavrel::r

// The panel's columns as a list, the first (the subject's) NULL (the R side makes it a
// data frame, its subject column the ids), or, when the panel is refused, a list with the element "failure": "refused" and
// the reason the rule `missing` is not one; or the kind ("missing_value" or "missing_id"),
// then the value's column (from 1), its subject's code and its row (both from 1). `codes` are the
// rows' subjects from 1, NA where the id is missing; `labels` the rows' labels, or NULL for each
// subject's rows 1 to n; `names` the value columns' names (the label's, the prices', the
// quantities') for the error rows.
// [[Rcpp::export(name = ".kavrel_panel")]]
Rcpp::List kavrelPanel(const Rcpp::IntegerVector& codes,
                       const Rcpp::Nullable<Rcpp::NumericVector>& labels,
                       const Rcpp::NumericMatrix& prices, const Rcpp::NumericMatrix& quantities,
                       const std::vector<std::string>& names, const std::string& measures,
                       double efficiency, double draws, double seed, const std::string& workLimit,
                       double timeLimit, const std::string& missing) {
    using namespace kavrel;
    const auto rows = static_cast<std::size_t>(prices.nrow());
    const auto goods = static_cast<std::size_t>(prices.ncol());
    Rcpp::NumericVector given;
    if (labels.isNotNull())
        given = Rcpp::NumericVector(labels.get());
    if (quantities.nrow() != prices.nrow() || quantities.ncol() != prices.ncol() ||
        static_cast<std::size_t>(codes.size()) != rows ||
        (labels.isNotNull() && static_cast<std::size_t>(given.size()) != rows) ||
        names.size() != 1 + 2 * goods)
        throw std::invalid_argument("codes, labels, prices and quantities must have as many rows");
    engine::PanelSettings settings{
        r::requestOf(measures, efficiency, draws, seed, workLimit, timeLimit)};
    const auto rule = engine::missingRuleNamed(missing);
    if (const auto* refusal = std::get_if<engine::Refusal>(&rule))
        return Rcpp::List::create(Rcpp::Named("failure") =
                                      Rcpp::List::create("refused", refusal->reason));
    settings.missing = std::get<engine::MissingRule>(rule);
    settings.interrupted = [] { return r::interruptPending(); };
    std::vector<std::int64_t> subjects(rows);
    for (std::size_t r = 0; r < rows; ++r)
        subjects[r] = codes[static_cast<R_xlen_t>(r)] == NA_INTEGER
                          ? -1
                          : codes[static_cast<R_xlen_t>(r)] - 1;
    // R's matrices hold a column after another.
    engine::PanelColumns columns{
        rows, {}, {}, labels.isNotNull() ? given.begin() : nullptr, subjects.data()};
    for (std::size_t g = 0; g < goods; ++g) {
        columns.prices.push_back(prices.begin() + g * rows);
        columns.quantities.push_back(quantities.begin() + g * rows);
    }
    r::FrameSink sink(settings.request, names);
    const auto failure = engine::runPanel(columns, settings, sink);
    using Kind = engine::PanelFailure::Kind;
    if (failure && failure->kind == Kind::Interrupted)
        throw Rcpp::internal::InterruptedException();
    if (failure) {
        const bool value = failure->kind == Kind::MissingValue;
        return Rcpp::List::create(Rcpp::Named("failure") = Rcpp::List::create(
                                      value ? "missing_value" : "missing_id",
                                      static_cast<double>(failure->missing.column + 1),
                                      static_cast<double>(failure->missing.subject + 1),
                                      static_cast<double>(failure->row + 1)));
    }
    // The subject column is left NULL for the ids.
    Rcpp::List out(sink.kinds.size());
    Rcpp::CharacterVector columnNames(sink.kinds.size());
    for (std::size_t c = 0; c < sink.kinds.size(); ++c) {
        if (c > 0)
            out[static_cast<R_xlen_t>(c)] = sink.column(c);
        columnNames[static_cast<R_xlen_t>(c)] = sink.kinds[c].name;
    }
    out.names() = columnNames;
    return out;
}
