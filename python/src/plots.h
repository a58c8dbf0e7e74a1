// The pictures Python asks for, as scenes the program's picture writer draws
// (pictures/picture_file.h): a panel's charts of the measures across subjects, and the
// pictures of one data set's run.
#pragma once

#include <pybind11/numpy.h>

#include <optional>
#include <string>

#include "engine/measures_run.h"
#include "pictures/picture_options.h"
#include "platform/scene.h"

namespace kavrel::python {

namespace py = pybind11;

using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The options of a picture (the panel's `kind` when `panel`, else a run's), checked by
// the program's one check; or (setting, reason) when a setting is refused. The lengths
// are texts with their unit, the bins digits or "auto" ("" for the data's).
py::object pictureOptions(const std::string& kind, bool panel, const std::string& width,
                          const std::string& height, const std::optional<std::string>& title,
                          std::optional<double> low, std::optional<double> high,
                          const std::string& bins);

// The panel picture `kind` ("ccei", "hm", "power", "scatter") of the subjects' values (NaN
// where a subject has none), titled after `source`. Raises ValueError when the picture
// cannot be made (no subject has its values).
platform::Scene panelScene(const std::string& kind, const Values& ccei,
                           const Values& houtmanMaksShare, const Values& power,
                           const std::string& source, const pictures::PictureOptions& options);

// What a run's pictures read beside its data: the labels' texts (or, as an array of
// numbers, the labels they are the texts of), the GARPe efficiencies, Varian's when they
// were measured, the CCEI when it was, and the request (the power's draws and seed).
struct RunOfPicture {
    py::object labels;
    Values garpe;
    std::optional<Values> varian;
    std::optional<double> ccei;
};

// The picture `kind` of one data set ("graph": the revealed-preference graph, or its
// matrix beyond pictures::kGraphObservations observations; "matrix"; "efficiencies";
// "power": Bronars' random data against the observed), titled after `source`. Raises
// ValueError for no such kind or a picture that cannot be made.
platform::Scene runScene(const std::string& kind, const Values& prices, const Values& quantities,
                         const RunOfPicture& run, const engine::MeasureRequest& request,
                         const std::string& source, const pictures::PictureOptions& options);

// Writes the scene to `path` (.svg, .png or .pdf; the PNG at `pixelsPerPoint`). Raises
// OSError when it cannot be written.
void saveScene(const platform::Scene& scene, const std::string& path, double pixelsPerPoint);
// The scene drawn in `format` ("svg", "png", "pdf"): the bytes of its file.
py::bytes sceneBytes(const platform::Scene& scene, const std::string& format,
                     double pixelsPerPoint);

}  // namespace kavrel::python
