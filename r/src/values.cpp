#include "values.h"

#include <climits>

#include "engine/show.h"

namespace kavrel::r {
namespace {

using Rcpp::_;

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

Rcpp::List tsurOf(const engine::Analysis& a) {
    const analysis::TsurValues& t = a.tsur;
    return Rcpp::List::create(
        _["observations"] = static_cast<double>(a.observations), _["rho"] = t.rho,
        _["chi_square_1"] = t.chiSquare1, _["chi_square_5"] = t.chiSquare5,
        _["sigma_1"] = t.sigma1, _["sigma_5"] = t.sigma5, _["compare_with"] = orNA(a.variance),
        _["iterations"] = count(t.iterations));
}

Rcpp::List statsOf(const engine::Statistics& s) {
    return Rcpp::List::create(_["mean"] = orNA(s.mean),
                              _["standard_deviation"] = orNA(s.standardDeviation),
                              _["skewness"] = orNA(s.skewness), _["kurtosis"] = orNA(s.kurtosis));
}

Rcpp::CharacterVector textsOf(const engine::RunTexts& t) {
    using namespace engine::shown;
    Rcpp::CharacterVector texts = Rcpp::wrap(std::vector<std::string>{t.observations, t.warpViolations, t.aboveDiagonal,
                                   t.belowDiagonal, t.garpViolations, t.rho,
                                   t.chiSquare1,    t.chiSquare5,     t.sigma1,
                                   t.sigma5,        t.compareWith,    t.iterations});
    texts.names() = Rcpp::wrap(std::vector<std::string>{
        kObservations.column, kWarpViolations.column, kAboveDiagonal.column,
        kBelowDiagonal.column, kGarpViolations.column, kRho.column,
        kChiSquare1.column, kChiSquare5.column, kSigma1.column,
        kSigma5.column, kCompareWith.column, kIterations.column});
    return texts;
}

// A search's outcome beside its value: exact, what stopped it, how the solver failed.
void addOutcome(Rcpp::List& list, bool exact, measures::Stopped stopped,
                const std::string& error) {
    list["exact"] = exact;
    list["stopped"] = measures::stoppedName(stopped);
    if (!error.empty())
        list["error"] = error;
}

}  // namespace

SEXP count(std::int64_t value) {
    if (value >= -INT_MAX && value <= INT_MAX)
        return Rf_ScalarInteger(static_cast<int>(value));
    return Rf_ScalarReal(static_cast<double>(value));
}

double orNA(const std::optional<double>& value) {
    return value ? *value : NA_REAL;
}

Rcpp::List measureValues(const engine::MeasureValues& m) {
    Rcpp::List out = Rcpp::List::create();
    if (m.ccei) {
        out["ccei"] = *m.ccei;
        out["ccei_warp"] = *m.cceiWarp;
        out["ccei_sarp"] = *m.cceiSarp;
    }
    if (m.sarpViolations)
        out["sarp"] = Rcpp::List::create(_["violations"] = count(*m.sarpViolations));
    if (m.houtmanMaks) {
        const auto& h = *m.houtmanMaks;
        Rcpp::List hm = Rcpp::List::create(_["kept"] = count(h.kept),
                                           _["dropped"] = Rcpp::wrap(h.dropped));
        addOutcome(hm, h.exact, h.stopped, h.error);
        out["houtman_maks"] = hm;
    }
    if (m.varian) {
        const auto& v = *m.varian;
        Rcpp::List varian = Rcpp::List::create(_["index"] = v.index,
                                               _["efficiencies"] = Rcpp::wrap(v.efficiencies));
        addOutcome(varian, v.exact, v.stopped, v.error);
        out["varian"] = varian;
    }
    if (m.moneyPump) {  // NA where a share of the spending means nothing
        const auto& p = *m.moneyPump;
        Rcpp::List mpi = Rcpp::List::create(_["min"] = p.defined ? p.min : NA_REAL,
                                            _["max"] = p.defined ? p.max : NA_REAL);
        addOutcome(mpi, p.exact, p.stopped, {});
        out["mpi"] = mpi;
    }
    if (m.power) {
        out["power"] = Rcpp::List::create(
            _["bronars"] = m.power->bronars, _["draws"] = count(m.power->draws),
            _["seed"] = static_cast<double>(m.power->seed),
            _["standard_error"] = m.power->standardError);
        out["predictive_success"] = m.power->predictiveSuccess;
    }
    if (m.atEfficiency) {
        const auto& v = m.atEfficiency->violations;
        out["at_efficiency"] =
            Rcpp::List::create(_["e"] = m.atEfficiency->e, _["garp"] = count(v.garp),
                               _["sarp"] = count(v.sarp), _["warp"] = count(v.warp));
    }
    return out;
}

Rcpp::List runValues(const engine::Analysis& a) {
    const engine::RunDetails& d = *a.details;
    Rcpp::List run = Rcpp::List::create(
        _["warp"] = warpOf(a, d), _["garp"] = garpOf(a, d), _["tsur"] = tsurOf(a),
        _["verdict"] = a.texts.verdict ? std::string(1, a.texts.verdict) : std::string(),
        _["summary"] = d.summary, _["stats"] = statsOf(d.statistics),
        _["measures"] = measureValues(a.measures));
    run.attr("texts") = textsOf(a.texts);
    run.attr("class") = "kavrel_run";
    return run;
}

}  // namespace kavrel::r
