#include "plots.h"

#include <cmath>
#include <optional>
#include <vector>

#include "pictures/panel_pictures.h"
#include "pictures/picture_file.h"

namespace kavrel::python {
namespace {

std::optional<double> valueAt(const py::array_t<double>& values, py::ssize_t k) {
    const double v = values.at(k);
    return std::isnan(v) ? std::nullopt : std::optional<double>(v);
}

}  // namespace

void plotPanel(const std::string& kind, const py::array_t<double>& ccei,
               const py::array_t<double>& houtmanMaksShare, const py::array_t<double>& power,
               const std::string& path, const std::string& source) {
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
    std::string error;
    {
        py::gil_scoped_release released;
        error = pictures::writePicture(made.scene, path);
    }
    if (!error.empty()) {
        PyErr_SetString(PyExc_OSError, (path + ": " + error).c_str());
        throw py::error_already_set();
    }
}

}  // namespace kavrel::python
