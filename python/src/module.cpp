// The extension module kavrel._kavrel: the engine over numpy arrays. It takes the inputs
// and renders the results; every analysis is the engine's.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/subject.h"
#include "inputs.h"
#include "panel.h"
#include "plots.h"
#include "read.h"
#include "values.h"

namespace kavrel::python {
namespace {

// Labels 1 to n when none are given.
std::vector<double> labelsOf(const py::handle& labels, py::ssize_t n, Doubles& given) {
    if (labels.is_none()) {
        std::vector<double> counted(static_cast<std::size_t>(n));
        for (py::ssize_t i = 0; i < n; ++i)
            counted[static_cast<std::size_t>(i)] = static_cast<double>(i + 1);
        return counted;
    }
    given = finiteArray(labels, "labels", 1);
    if (given.shape(0) != n)
        throw py::value_error("labels: " + std::to_string(given.shape(0)) + " for " +
                              std::to_string(n) + " observations");
    return {};
}

// The engine's refusal as the exception Python expects of it.
[[noreturn]] void raise(const std::string& error) {
    if (error == engine::kNotEnoughMemory) {
        PyErr_SetString(PyExc_MemoryError, error.c_str());
        throw py::error_already_set();
    }
    throw py::value_error(error);
}

py::tuple analyseArrays(const py::handle& prices, const py::handle& quantities,
                        const py::handle& labels, const engine::MeasureRequest& request) {
    const Doubles p = finiteArray(prices, "prices", 2),
                  q = finiteArray(quantities, "quantities", 2);
    if (p.shape(0) != q.shape(0) || p.shape(1) != q.shape(1))
        throw py::value_error("prices and quantities: shapes (" + std::to_string(p.shape(0)) +
                              ", " + std::to_string(p.shape(1)) + ") and (" +
                              std::to_string(q.shape(0)) + ", " + std::to_string(q.shape(1)) +
                              ") differ");
    if (p.shape(1) < 1)
        throw py::value_error("prices and quantities: no goods");
    Doubles given;
    const std::vector<double> counted = labelsOf(labels, p.shape(0), given);
    const engine::DataSet data{p.shape(0), p.shape(1), p.data(), q.data(),
                               counted.empty() ? given.data() : counted.data()};
    engine::AnalysisResult result;
    {
        py::gil_scoped_release release;
        result = engine::analyseFully(data, request);
    }
    if (!result.analysis)
        raise(result.error);
    return py::make_tuple(valuesOf(*result.analysis), textsOf(result.analysis->texts),
                          result.analysis->measures.errors());
}

}  // namespace
}  // namespace kavrel::python

PYBIND11_MODULE(_kavrel, m) {
    namespace py = pybind11;
    using namespace kavrel::python;
    m.doc() = "The Kavrel engine over numpy arrays (use the kavrel package, not this module).";
    py::class_<kavrel::engine::MeasureRequest>(m, "MeasureRequest");
    m.def("request", &checkedRequest, py::arg("names"), py::arg("efficiency"), py::arg("draws"),
          py::arg("seed"), py::arg("work"), py::arg("time_limit"),
          "The request of the measures, or (setting, reason) when a setting is refused: "
          "draws and seed as digits, work as (search, steps) pairs");
    m.def("analyse", &analyseArrays, py::arg("prices"), py::arg("quantities"), py::arg("labels"),
          py::arg("request"),
          "(values, texts, errors) of one data set: values as kavrel-batch --json's");
    m.def("panel", &panelTable, py::arg("prices"), py::arg("quantities"), py::arg("labels"),
          py::arg("codes"), py::arg("request"), py::arg("missing"), py::arg("progress"),
          "The panel's columns, one row a subject, grouped by the rows' codes: (status, what)");
    m.def("read_text", &readText, py::arg("path"), py::arg("skip"), py::arg("method"),
          py::arg("rows"), py::arg("goods"),
          "(prices, quantities, labels, warnings) of a text file read as described");
    m.def("plot_panel", &plotPanel, py::arg("kind"), py::arg("ccei"), py::arg("hm_share"),
          py::arg("power"), py::arg("path"), py::arg("source"),
          "Writes a panel picture of the subjects' values (NaN where none)");
    m.def("table_format", &tableFormatOf, py::arg("path"),
          "The table format of a file's name (csv, tsv, dta, sav), or None for a text file");
    m.def("read_table", &readTable, py::arg("path"), py::arg("format"), py::arg("label"),
          py::arg("prices"), py::arg("quantities"),
          "(prices, quantities, labels) of a table's columns");
}
