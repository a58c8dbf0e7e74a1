#include "plots.h"

#include <pybind11/stl.h>

#include <cmath>
#include <vector>

#include "core/number_text.h"
#include "engine/subject.h"
#include "measures/axioms.h"
#include "painter.h"
#include "pictures/graph_scene.h"
#include "pictures/matrix_scene.h"
#include "pictures/measure_pictures.h"
#include "pictures/panel_pictures.h"
#include "pictures/state_pictures.h"

namespace kavrel::python {
namespace {

std::optional<double> valueAt(const Values& values, py::ssize_t k) {
    const double v = values.at(k);
    return std::isnan(v) ? std::nullopt : std::optional<double>(v);
}

std::vector<double> valuesOf(const Values& values) {
    return {values.data(), values.data() + values.size()};
}

// The labels as the pictures show them: the texts given, or the shortest form of each
// number, as the desktop's pictures write a label (its number from 1 when it has none).
std::vector<std::string> labelTexts(const py::object& labels) {
    if (!py::isinstance<py::array>(labels))
        return labels.cast<std::vector<std::string>>();
    const Values numbers = labels.cast<Values>();
    std::vector<std::string> texts;
    for (py::ssize_t i = 0; i < numbers.size(); ++i) {
        std::string text = core::shortestForm(numbers.at(i));
        texts.push_back(text.empty() ? std::to_string(i + 1) : text);
    }
    return texts;
}

// The scene of a picture of the data `d`, with the GIL let go while it is made.
platform::Scene sceneOf(pictures::PictureKind kind, const measures::Demand& d,
                        const std::vector<std::string>& labels, pictures::Efficiencies e,
                        const engine::MeasureRequest& request, const std::string& source) {
    using pictures::PictureKind;
    py::gil_scoped_release release;
    if (kind == PictureKind::Graph && d.n <= pictures::kGraphObservations) {
        std::string error;
        platform::Scene scene = pictures::graphScene(pictures::preferenceGraph(d, labels),
                                                     "Revealed preferences: " + source, error);
        if (!error.empty())
            throw py::value_error("the graph could not be laid out: " + error);
        return scene;
    }
    if (kind == PictureKind::Graph || kind == PictureKind::Matrix)
        return pictures::matrixScene(d, labels, "Revealed preferences as a matrix: " + source);
    if (kind == PictureKind::Efficiencies)
        return pictures::efficiencyScene(e, "Efficiencies by observation: " + source);
    const std::int64_t draws = pictures::drawsForPicture(d.n, d.goods, request.draws);
    return pictures::powerScene(pictures::drawnViolations(d, draws, request.seed),
                                measures::violationsAt(d, 1).garp,
                                "Bronars' random data against the observed: " + source);
}

}  // namespace

platform::Scene panelScene(const std::string& kind, const Values& ccei,
                           const Values& houtmanMaksShare, const Values& power,
                           const std::string& source) {
    const std::optional<pictures::PanelKind> picture = pictures::panelKind(kind);
    if (!picture)
        throw py::value_error("no picture " + kind + " of a panel (ccei, hm, power, scatter)");
    if (ccei.ndim() != 1 || houtmanMaksShare.size() != ccei.size() || power.size() != ccei.size())
        throw py::value_error("the values: one of each a subject");
    std::vector<pictures::SubjectValues> subjects;
    for (py::ssize_t k = 0; k < ccei.size(); ++k)
        subjects.push_back({valueAt(ccei, k), valueAt(houtmanMaksShare, k), valueAt(power, k)});
    pictures::PanelPicture made = pictures::panelPicture(*picture, subjects, source);
    if (!made.error.empty())
        throw py::value_error(made.error);
    return std::move(made.scene);
}

platform::Scene runScene(const std::string& kind, const Values& prices, const Values& quantities,
                         const RunOfPicture& run, const engine::MeasureRequest& request,
                         const std::string& source) {
    const std::optional<pictures::PictureKind> picture = pictures::pictureKind(kind);
    if (!picture)
        throw py::value_error("no picture " + kind +
                              " of a run (graph, matrix, efficiencies, "
                              "power)");
    const py::ssize_t n = prices.ndim() == 2 ? prices.shape(0) : 0;
    if (prices.ndim() != 2 || quantities.ndim() != 2 || quantities.shape(0) != n ||
        quantities.shape(1) != prices.shape(1) || run.garpe.size() != n ||
        (run.varian && run.varian->size() != n))
        throw py::value_error("the run's data: one row and one efficiency an observation");
    pictures::Efficiencies e{labelTexts(run.labels), valuesOf(run.garpe),
                             run.varian ? valuesOf(*run.varian) : std::vector<double>(), run.ccei};
    if (static_cast<py::ssize_t>(e.labels.size()) != n)
        throw py::value_error("the labels: one an observation");
    const engine::DataSet data{n, prices.shape(1), prices.data(), quantities.data(), nullptr};
    core::Matrix cost;
    if (const std::optional<engine::AnalysisResult> refusal =
            engine::fillExpenditureMatrix(data, cost)) {
        if (refusal->error == engine::kNotEnoughMemory)
            throw std::bad_alloc();
        throw py::value_error(refusal->error);
    }
    const measures::Demand d{cost, n, n, data.prices, data.quantities, data.goods};
    const std::vector<std::string> labels = e.labels;
    return sceneOf(*picture, d, labels, std::move(e), request, source);
}

void saveScene(const platform::Scene& scene, const std::string& path) {
    std::string error;
    {
        py::gil_scoped_release release;
        error = paintToFile(scene, path);
    }
    if (!error.empty()) {
        PyErr_SetString(PyExc_OSError, (path + ": " + error).c_str());
        throw py::error_already_set();
    }
}

py::bytes sceneBytes(const platform::Scene& scene, const std::string& format) {
    if (format != "svg" && format != "png" && format != "pdf")
        throw py::value_error("no picture format " + format + " (svg, png, pdf)");
    std::string bytes, error;
    {
        py::gil_scoped_release release;
        error = paintToBytes(scene, format, bytes);
    }
    if (!error.empty()) {
        PyErr_SetString(PyExc_OSError, error.c_str());
        throw py::error_already_set();
    }
    return py::bytes(bytes);
}

}  // namespace kavrel::python
