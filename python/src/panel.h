// A panel of subjects over the engine: each subject's row of engine::panelCells, computed
// on all cores, laid out as columns for a data frame.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "engine/measures_run.h"

namespace kavrel::python {

namespace py = pybind11;

// The subjects' observations in rows: prices and quantities (a column of `rows` values
// for each good), labels (rows) and `starts`, where each subject's rows start, then the
// number of rows. Returns a list
// of (name, kind, values, mask) a column, kind one of "text", "integer", "real",
// "boolean": values a numpy array (a list of str or None for text), mask true where a
// cell is empty (None for real and text columns, whose empty cells are NaN and None).
py::list panelTable(const py::sequence& prices, const py::sequence& quantities,
                    const py::handle& labels, const py::handle& starts,
                    const engine::MeasureRequest& request);

}  // namespace kavrel::python
