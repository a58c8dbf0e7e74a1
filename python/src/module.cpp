// The extension module kavrel._kavrel: the engine over numpy arrays. It takes the inputs
// and renders the results; every analysis is the engine's.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "analyse.h"
#include "engine/measures_run.h"
#include "engine/relations.h"
#include "engine/version.h"
#include "inputs.h"
#include "panel.h"
#include "plots.h"
#include "read.h"

PYBIND11_MODULE(_kavrel, m) {
    namespace py = pybind11;
    using namespace kavrel::python;
    m.doc() = "The Kavrel engine over numpy arrays (use the kavrel package, not this module).";
    py::class_<kavrel::engine::MeasureRequest>(m, "MeasureRequest");
    m.def("request", &checkedRequest, py::arg("names"), py::arg("efficiency"), py::arg("draws"),
          py::arg("seed"), py::arg("work"), py::arg("time_limit"),
          "The request of the measures, or (setting, reason) when a setting is refused: "
          "draws and seed as digits, work as (search, steps) pairs");
    m.attr("__version__") = kavrel::engine::programVersion();
    m.def("analyse", &analyseArrays, py::arg("prices"), py::arg("quantities"), py::arg("labels"),
          py::arg("request"),
          "(values, texts, errors, garpe) of one data set: values as kavrel-batch --json's");
    m.attr("relation_kinds") = kavrel::engine::kRelationKindNames;
    py::list measureNames;
    for (const auto& [name, member] : kavrel::engine::kMeasureNames)
        measureNames.append(name);
    measureNames.append(kavrel::engine::kEveryMeasureName);
    m.attr("measure_names") = py::tuple(measureNames);
    m.def("relation", &relationArray, py::arg("prices"), py::arg("quantities"), py::arg("kind"),
          "The revealed-preference relation of a data set as an (n, n) array of bools");
    m.def("panel", &panelTable, py::arg("prices"), py::arg("quantities"), py::arg("labels"),
          py::arg("codes"), py::arg("request"), py::arg("missing"), py::arg("progress"),
          "The panel's columns, one row a subject, grouped by the rows' codes: (status, what)");
    m.def("read_text", &readText, py::arg("path"), py::arg("skip"), py::arg("method"),
          py::arg("rows"), py::arg("goods"),
          "(prices, quantities, labels, warnings) of a text file read as described");
    py::class_<kavrel::platform::Scene>(m, "Scene", "A picture as data, drawn when it is saved")
        .def_readonly("title", &kavrel::platform::Scene::title)
        .def_readonly("width", &kavrel::platform::Scene::width)
        .def_readonly("height", &kavrel::platform::Scene::height)
        .def_readonly("description", &kavrel::platform::Scene::description);
    py::class_<kavrel::pictures::PictureOptions>(m, "PictureOptions",
                                                 "A picture's size, title, range and bins, checked")
        .def_property_readonly("pixels_per_point", &kavrel::pictures::pngPixelsPerPoint);
    m.def("picture_options", &pictureOptions, py::arg("kind"), py::arg("panel"), py::arg("width"),
          py::arg("height"), py::arg("title"), py::arg("low"), py::arg("high"), py::arg("bins"),
          "The options of a picture, or (setting, reason) when a setting is refused");
    m.def("panel_scene", &panelScene, py::arg("kind"), py::arg("ccei"), py::arg("hm_share"),
          py::arg("power"), py::arg("source"), py::arg("options"),
          "The scene of a panel picture of the subjects' values (NaN where none)");
    m.def(
        "run_scene",
        [](const std::string& kind, const Values& prices, const Values& quantities,
           const py::object& labels, const Values& garpe, const std::optional<Values>& varian,
           std::optional<double> ccei, const kavrel::engine::MeasureRequest& request,
           const std::string& source, const kavrel::pictures::PictureOptions& options) {
            return runScene(kind, prices, quantities, RunOfPicture{labels, garpe, varian, ccei},
                            request, source, options);
        },
        py::arg("kind"), py::arg("prices"), py::arg("quantities"), py::arg("labels"),
        py::arg("garpe"), py::arg("varian"), py::arg("ccei"), py::arg("request"), py::arg("source"),
        py::arg("options"), "The scene of a picture of one data set's run");
    m.def("save_scene", &saveScene, py::arg("scene"), py::arg("path"), py::arg("pixels_per_point"),
          "Draws the scene into a file (.svg, .png, .pdf)");
    m.def("scene_bytes", &sceneBytes, py::arg("scene"), py::arg("format"),
          py::arg("pixels_per_point"),
          "The scene drawn in a format (svg, png, pdf), as its file's bytes");
    m.def("table_format", &tableFormatOf, py::arg("path"),
          "The table format of a file's name (csv, tsv, dta, sav), or None for a text file");
    m.def("read_table", &readTable, py::arg("path"), py::arg("format"), py::arg("label"),
          py::arg("prices"), py::arg("quantities"),
          "(prices, quantities, labels) of a table's columns");
}
