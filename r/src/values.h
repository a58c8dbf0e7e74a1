// A run's values as R holds them: the engine's layout of a run (engine/run_layout.h) as
// lists and data frames, the keys of kavrel-batch --json's "values" and "measures".
#pragma once

#include <Rcpp.h>

#include <cstdint>

#include "engine/subject.h"

namespace kavrel::r {

// A count: an integer while R's integers hold it, else a double (exact up to 2^53).
SEXP count(std::int64_t value);
// The whole run: warp, garp, tsur, verdict, summary, stats, measures; the texts of the
// values as the result panel shows them in the attribute "texts".
Rcpp::List runValues(const engine::Analysis& analysis);

}  // namespace kavrel::r
