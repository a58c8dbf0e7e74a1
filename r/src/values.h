// A run's values as R holds them: the lists and objects of kavrel-batch --json's "values"
// and "measures", under the same names.
#pragma once

#include <Rcpp.h>

#include <cstdint>

#include "engine/subject.h"

namespace kavrel::r {

// A count: an integer while R's integers hold it, else a double (exact up to 2^53).
SEXP count(std::int64_t value);
// A value that may be undefined: NA then.
double orNA(const std::optional<double>& value);

// The whole run: warp, garp, tsur, verdict, summary, stats, measures; the texts of the
// values as the result panel shows them in the attribute "texts".
Rcpp::List runValues(const engine::Analysis& analysis);
// The measures asked for, as the JSON's "measures" object (an empty list for none).
Rcpp::List measureValues(const engine::MeasureValues& m);

}  // namespace kavrel::r
