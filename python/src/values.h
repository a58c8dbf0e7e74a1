// A run's values as Python objects, keyed and laid out as the "values" objects of
// kavrel-batch --json: the same keys, the same numbers (None where the JSON writes null).
#pragma once

#include <pybind11/pybind11.h>

#include "engine/subject.h"

namespace kavrel::python {

namespace py = pybind11;

// {"warp", "garp", "tsur", "verdict", "summary", "stats"} and, when any measure was asked
// for, "measures". The analysis must hold its details (engine::analyseFully).
py::dict valuesOf(const engine::Analysis& analysis);

// The result panel's texts, keyed as the JSON's sections key them.
py::dict textsOf(const engine::RunTexts& texts);

}  // namespace kavrel::python
