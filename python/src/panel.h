// A panel of subjects over the engine's panel runner: the rows of a data frame's columns,
// grouped by their subjects' codes, to columns for a data frame, one row a subject.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>

#include "engine/measures_run.h"

namespace kavrel::python {

namespace py = pybind11;

// The subjects' observations in rows: prices and quantities (a column of float64 for each
// good, NaN where a value is missing), labels (float64, or None for each subject's rows 1
// to n), `codes` (int64, each row's subject from 0, negative where its id is missing),
// the rule `missing` ("error", "drop" or "subject") and `progress`, None or a callable
// taking (done, subjects) now and then. Returns (status, what):
//   ("refused", (setting, reason))         the rule for missing values is not one
//   ("missing_id", row)                     the first row whose id is missing
//   ("missing_value", (column, subject, row))  the first missing value, rule "error"
//   ("done", (columns, faults))
// with rows counted from 0 and value columns from 0 (the label, the prices, the
// quantities). columns: (name, kind, values, mask) a column, kind one of "text",
// "integer", "real", "boolean", "labels": values a numpy array (a list of str or None for
// text; (flat, counts), the labels of every subject after one another and how many each
// has, for labels), mask true where a cell is empty (None for real and text columns, whose
// empty cells are NaN and None). faults: (subject, kind, column, row, other_row) for each
// subject whose error cell is the package's to word, kind "missing", "not_finite" or
// "cost". Ctrl-C ends the call with KeyboardInterrupt within a moment.
py::tuple panelTable(const py::sequence& prices, const py::sequence& quantities,
                     const py::object& labels, const py::handle& codes,
                     const engine::MeasureRequest& request, const std::string& missing,
                     const py::object& progress);

}  // namespace kavrel::python
