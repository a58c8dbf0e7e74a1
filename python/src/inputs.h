// What the module takes from Python: arrays of doubles, checked, and the request of the
// measures. Every refusal is a ValueError with what was wrong.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "engine/measures_run.h"

namespace kavrel::python {

namespace py = pybind11;

// A C-ordered array of doubles: the object's own data when it is one, else one copy.
using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The array `name` of `dimensions` dimensions, every value finite.
Doubles finiteArray(const py::handle& object, const char* name, int dimensions);

// The request of the named measures with their settings, as kavrel-batch takes them:
// `names` comma-separated, `work` N or NAME=N,... (empty: the defaults), `timeLimit` 0
// for no wall-clock guard.
engine::MeasureRequest requestOf(const std::string& names, std::optional<double> efficiency,
                                 std::int64_t draws, std::uint64_t seed, const std::string& work,
                                 double timeLimit);

}  // namespace kavrel::python
