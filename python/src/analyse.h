// One data set analysed from Python: the run over numpy arrays, stopped by Ctrl-C, and its
// revealed-preference relations as matrices.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "engine/measures_run.h"

namespace kavrel::python {

namespace py = pybind11;

// Arrays the package has checked: C-ordered doubles, every value finite.
using Checked = py::array_t<double, py::array::c_style | py::array::forcecast>;

// (values, texts, errors, garpe) of the data set whose observation i buys quantities[i]
// at prices[i] (arrays of shape (n, k)), labelled labels[i]: the values as kavrel-batch
// --json's, the result panel's texts, how the searches that failed failed, and the GARPe
// iteration's efficiencies as an array of n. `labels` is an array of the engine's labels
// (numbers), None for 1 to n, or a list of the caller's own labels (objects of any kind):
// the engine labels the observations 1 to n then, and the values name each by the
// caller's. The run goes on without the GIL; Ctrl-C stops it (KeyboardInterrupt). Raises
// ValueError for data the engine refuses, MemoryError when they do not fit.
py::tuple analyseArrays(const Checked& prices, const Checked& quantities, const py::object& labels,
                        const engine::MeasureRequest& request);

// The relation `kind` ("direct", "strict", "closure": engine/relations.h) of the data set
// as an (n, n) array of bools: [i, j] relates observation i to j, both from 0.
py::array_t<bool> relationArray(const Checked& prices, const Checked& quantities,
                                const std::string& kind);

}  // namespace kavrel::python
