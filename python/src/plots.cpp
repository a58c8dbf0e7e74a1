#include "plots.h"

#include <pybind11/stl.h>

#include <cmath>
#include <variant>
#include <vector>

#include "pictures/panel_pictures.h"
#include "pictures/picture_file.h"
#include "pictures/run_pictures.h"

namespace kavrel::python {
namespace {

std::optional<double> valueAt(const Values& values, py::ssize_t k) {
    const double v = values.at(k);
    return std::isnan(v) ? std::nullopt : std::optional<double>(v);
}

std::vector<double> valuesOf(const Values& values) {
    return {values.data(), values.data() + values.size()};
}

// The labels as the pictures show them: the texts given, or those of the numbers given.
std::vector<std::string> labelTexts(const py::object& labels) {
    if (!py::isinstance<py::array>(labels))
        return labels.cast<std::vector<std::string>>();
    return pictures::labelTexts(valuesOf(labels.cast<Values>()));
}

}  // namespace

py::object pictureOptions(const std::string& kind, bool panel, const std::string& width,
                          const std::string& height, const std::optional<std::string>& title,
                          std::optional<double> low, std::optional<double> high,
                          const std::string& bins) {
    const pictures::PictureSettings settings{width, height, title, low, high, bins};
    std::variant<pictures::PictureOptions, pictures::PictureRefusal> checked;
    if (panel) {
        const std::optional<pictures::PanelKind> picture = pictures::panelKind(kind);
        if (!picture)
            throw py::value_error("no picture " + kind + " of a panel (ccei, hm, power, scatter)");
        checked = pictures::checkPanelSettings(*picture, settings);
    } else {
        checked = pictures::checkRunSettings(settings);
    }
    if (const auto* refusal = std::get_if<pictures::PictureRefusal>(&checked))
        return py::make_tuple(pictures::pictureSettingName(refusal->setting), refusal->reason);
    return py::cast(std::get<pictures::PictureOptions>(checked));
}

platform::Scene panelScene(const std::string& kind, const Values& ccei,
                           const Values& houtmanMaksShare, const Values& power,
                           const std::string& source, const pictures::PictureOptions& options) {
    const std::optional<pictures::PanelKind> picture = pictures::panelKind(kind);
    if (!picture)
        throw py::value_error("no picture " + kind + " of a panel (ccei, hm, power, scatter)");
    if (ccei.ndim() != 1 || houtmanMaksShare.size() != ccei.size() || power.size() != ccei.size())
        throw py::value_error("the values: one of each a subject");
    std::vector<pictures::SubjectValues> subjects;
    for (py::ssize_t k = 0; k < ccei.size(); ++k)
        subjects.push_back({valueAt(ccei, k), valueAt(houtmanMaksShare, k), valueAt(power, k)});
    pictures::PanelPicture made = pictures::panelPicture(*picture, subjects, source, options);
    if (!made.error.empty())
        throw py::value_error(made.error);
    return std::move(made.scene);
}

platform::Scene runScene(const std::string& kind, const Values& prices, const Values& quantities,
                         const RunOfPicture& run, const engine::MeasureRequest& request,
                         const std::string& source, const pictures::PictureOptions& options) {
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
    pictures::Picture made;
    {
        py::gil_scoped_release release;
        made = pictures::pictureOfData(*picture, data, std::move(e), request.draws, request.seed,
                                       source, options);
    }
    if (made.error == pictures::kNoMemoryForPicture)
        throw std::bad_alloc();
    if (!made.error.empty())
        throw py::value_error(made.error);
    return std::move(made.scene);
}

void saveScene(const platform::Scene& scene, const std::string& path, double pixelsPerPoint) {
    std::string error;
    {
        py::gil_scoped_release release;
        error = pictures::writePicture(scene, path, pixelsPerPoint);
    }
    if (!error.empty()) {
        PyErr_SetString(PyExc_OSError, (path + ": " + error).c_str());
        throw py::error_already_set();
    }
}

py::bytes sceneBytes(const platform::Scene& scene, const std::string& format,
                     double pixelsPerPoint) {
    if (format != "svg" && format != "png" && format != "pdf")
        throw py::value_error("no picture format " + format + " (svg, png, pdf)");
    const pictures::PictureFormat kind = *platform::cairo::pictureFormat("picture." + format);
    std::string bytes, error;
    {
        py::gil_scoped_release release;
        bytes = pictures::pictureBytes(scene, kind, pixelsPerPoint, error);
    }
    if (!error.empty()) {
        PyErr_SetString(PyExc_OSError, error.c_str());
        throw py::error_already_set();
    }
    return py::bytes(bytes);
}

}  // namespace kavrel::python
