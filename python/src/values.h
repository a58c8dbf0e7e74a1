// A run's values as Python objects, keyed and laid out as the "values" objects of
// kavrel-batch --json: the same keys, the same numbers (None where the JSON writes null).
#pragma once

#include <pybind11/pybind11.h>

#include <optional>

#include "engine/subject.h"

namespace kavrel::python {

namespace py = pybind11;

// {"warp", "garp", "tsur", "verdict", "summary", "stats"} and, when any measure was asked
// for, "measures". The analysis must hold its details (engine::analyseFully). Wherever the
// values name an observation they hold the engine's label (a float), or, given `names`
// (one an observation), names[k - 1] for the engine's label k: the analysis was then
// labelled 1 to n.
py::dict valuesOf(const engine::Analysis& analysis,
                  const std::optional<py::list>& names = std::nullopt);

// The result panel's texts, keyed as the JSON's sections key them.
py::dict textsOf(const engine::RunTexts& texts);

}  // namespace kavrel::python
