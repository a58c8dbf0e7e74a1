/*
 * Builds the R object for one run: a named list of sections, with the display texts and the S3
 * class as attributes. runValues reads the analysis and its details and calls one builder per
 * section. The measures come through a ListSink, which engine::describeMeasures fills and whose
 * root becomes the section. count() and orNA() settle how integers and absent numbers look in R. R
 * objects are allocated throughout, so this must run on R's main thread.
 */
#include "values.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/measures_run.h"
#include "engine/show.h"
#include "engine/value_sink.h"

namespace kavrel::r {
namespace {

using Rcpp::_;

// The columns are allocated at full length and then filled; no pairs give a data frame of zero
// rows that still has its three columns.
Rcpp::DataFrame pairsOf(const std::vector<engine::LabelledPair>& pairs) {
    Rcpp::NumericVector i(pairs.size()), j(pairs.size()), ratio(pairs.size());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        i[k] = pairs[k].i;
        j[k] = pairs[k].j;
        ratio[k] = pairs[k].ratio;
    }
    return Rcpp::DataFrame::create(_["i"] = i, _["j"] = j, _["ratio"] = ratio);
}

Rcpp::DataFrame violationsOf(const std::vector<engine::LabelledViolation>& list) {
    Rcpp::NumericVector i(list.size()), j(list.size()), costI(list.size()), costJ(list.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        i[k] = list[k].i;
        j[k] = list[k].j;
        costI[k] = list[k].costI;
        costJ[k] = list[k].costJ;
    }
    return Rcpp::DataFrame::create(_["i"] = i, _["j"] = j, _["cost_i"] = costI,
                                   _["cost_j"] = costJ);
}

Rcpp::List warpOf(const engine::Analysis& a, const engine::RunDetails& d) {
    return Rcpp::List::create(_["violations"] = count(static_cast<std::int64_t>(a.warpViolations)),
                              _["pairs_ij"] = pairsOf(d.pairsIJ),
                              _["pairs_ji"] = pairsOf(d.pairsJI),
                              _["above_diagonal"] = count(a.diagonal.above),
                              _["below_diagonal"] = count(a.diagonal.below),
                              _["pairs_of_observations"] = count(a.diagonal.total));
}

Rcpp::List garpOf(const engine::Analysis& a, const engine::RunDetails& d) {
    return Rcpp::List::create(_["violations"] = count(static_cast<std::int64_t>(a.garpViolations)),
                              _["violations_list"] = violationsOf(d.garpViolations),
                              _["recorded"] = count(static_cast<std::int64_t>(d.recorded)));
}

// The number of observations is stored as a double whatever its size, while the iterations go
// through count() and are an integer when they fit.
Rcpp::List tsurOf(const engine::Analysis& a) {
    const analysis::TsurValues& t = a.tsur;
    return Rcpp::List::create(_["observations"] = static_cast<double>(a.observations),
                              _["rho"] = t.rho, _["chi_square_1"] = t.chiSquare1,
                              _["chi_square_5"] = t.chiSquare5, _["sigma_1"] = t.sigma1,
                              _["sigma_5"] = t.sigma5, _["compare_with"] = orNA(a.variance),
                              _["iterations"] = count(t.iterations));
}

Rcpp::List statsOf(const engine::Statistics& s) {
    return Rcpp::List::create(_["mean"] = orNA(s.mean),
                              _["standard_deviation"] = orNA(s.standardDeviation),
                              _["skewness"] = orNA(s.skewness), _["kurtosis"] = orNA(s.kurtosis));
}

Rcpp::CharacterVector textsOf(const engine::RunTexts& t) {
    using namespace engine::shown;
    // Texts and names are matched by position alone, so an entry added, removed or moved here
    // needs the same change in the names below.
    Rcpp::CharacterVector texts = Rcpp::wrap(std::vector<std::string>{
        t.observations, t.warpViolations, t.aboveDiagonal, t.belowDiagonal, t.garpViolations, t.rho,
        t.chiSquare1, t.chiSquare5, t.sigma1, t.sigma5, t.compareWith, t.iterations});
    texts.names() = Rcpp::wrap(std::vector<std::string>{
        kObservations.column, kWarpViolations.column, kAboveDiagonal.column, kBelowDiagonal.column,
        kGarpViolations.column, kRho.column, kChiSquare1.column, kChiSquare5.column, kSigma1.column,
        kSigma5.column, kCompareWith.column, kIterations.column});
    return texts;
}

// R lists as the sink of the engine's layout of values: an object a named list, made
// whole before it joins its parent; an undefined number NA, a count an integer while it
// fits.
class ListSink : public engine::ValueSink {
  public:
    // The root has an empty key because it is never closed into a parent.
    ListSink() { open_.push_back({std::string(), Rcpp::List::create()}); }
    void open(const char* key) override { open_.push_back({key, Rcpp::List::create()}); }
    void close() override {
        // Moved out before pop_back() destroys it; after the pop, back() is the parent. Adding a
        // new name to an Rcpp list builds a longer R vector, so a child stored at open() would
        // miss what was added later. For example open("a"), integer("n", 3), close() leaves a list
        // "a" holding n = 3 in the root.
        Open done = std::move(open_.back());
        open_.pop_back();
        open_.back().list[done.key] = done.list;
    }
    void number(const char* key, double value) override {
        // Infinities become NA too, not just NaN.
        open_.back().list[key] = std::isfinite(value) ? value : NA_REAL;
    }
    void integer(const char* key, std::int64_t value) override {
        open_.back().list[key] = count(value);
    }
    void natural(const char* key, std::uint64_t value) override {
        // A double at every size, without count(), whose signed parameter cannot hold the upper
        // half of the unsigned range. Values above 2^53 may be rounded.
        open_.back().list[key] = static_cast<double>(value);
    }
    void boolean(const char* key, bool value) override { open_.back().list[key] = value; }
    void text(const char* key, const std::string& value) override {
        open_.back().list[key] = value;
    }
    void numbers(const char* key, const std::vector<double>& values) override {
        // The vector is wrapped whole, so its elements do not go through the NA rule of number().
        open_.back().list[key] = Rcpp::wrap(values);
    }
    // Complete only when each open() has had its close(): an object still open has not joined its
    // parent.
    Rcpp::List root() const { return open_.front().list; }

  private:
    struct Open {
        std::string key;
        Rcpp::List list;
    };
    // The front is the root and the back is the object being filled.
    std::vector<Open> open_;
};

}  // namespace

SEXP count(std::int64_t value) {
    // The lower bound is -INT_MAX because R keeps INT_MIN for NA_integer_. So 2147483647 stays an
    // integer, and 2147483648 becomes a double.
    if (value >= -INT_MAX && value <= INT_MAX)
        return Rf_ScalarInteger(static_cast<int>(value));
    return Rf_ScalarReal(static_cast<double>(value));
}

// Only an absent value becomes NA; a NaN or infinity that is held passes unchanged.
double orNA(const std::optional<double>& value) {
    return value ? *value : NA_REAL;
}

Rcpp::List measureValues(const engine::MeasureValues& m) {
    ListSink sink;
    engine::describeMeasures(m, sink);
    return sink.root();
}

Rcpp::List runValues(const engine::Analysis& a) {
    // The details are read without a check, so the analysis must hold them, as one from
    // engine::analyseFully does.
    const engine::RunDetails& d = *a.details;
    // "measures" is set in every run, with no test of whether any were asked for, so its place in
    // the list is fixed.
    Rcpp::List run = Rcpp::List::create(
        _["warp"] = warpOf(a, d), _["garp"] = garpOf(a, d), _["tsur"] = tsurOf(a),
        _["verdict"] = a.texts.verdict ? std::string(1, a.texts.verdict) : std::string(),
        _["summary"] = d.summary, _["stats"] = statsOf(d.statistics),
        _["measures"] = measureValues(a.measures));
    // As an attribute the texts stay out of the list's own elements, and names(run) shows just the
    // sections.
    run.attr("texts") = textsOf(a.texts);
    run.attr("class") = "kavrel_run";
    return run;
}

}  // namespace kavrel::r
