// What the module takes from Python: arrays of doubles, checked, and the request of the
// measures. An array's refusal is a ValueError with what was wrong.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/request_check.h"

namespace kavrel::python {

namespace py = pybind11;

// A C-ordered array of doubles: the object's own data when it is one, else one copy.
using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The array `name` of `dimensions` dimensions, every value finite.
Doubles finiteArray(const py::handle& object, const char* name, int dimensions);

// The engine's check of a request, over the settings as the package took them (whole
// numbers as their digits, work limits as (search, steps) pairs, "" naming every search,
// `timeLimit` 0 for no wall-clock guard): the request, or (setting, reason) for the
// package to word.
py::object checkedRequest(const std::vector<std::string>& names, std::optional<double> efficiency,
                          const std::string& draws, const std::string& seed,
                          const std::vector<std::pair<std::string, std::string>>& work,
                          double timeLimit);

// A refusal as the package words it: (setting, reason).
py::tuple refusalOf(const engine::Refusal& refusal);

}  // namespace kavrel::python
