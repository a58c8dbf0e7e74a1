// A panel's pictures from Python: the program's charts of the measures across subjects,
// drawn by its own painting.
#pragma once

#include <pybind11/numpy.h>

#include <string>

namespace kavrel::python {

namespace py = pybind11;

// Writes the panel picture `kind` ("ccei", "hm", "power", "scatter") of the subjects'
// values (NaN where a subject has none) to `path` (.svg, .png or .pdf), titled after
// `source`. Raises ValueError when the picture cannot be made (no subject has its values)
// and OSError when it cannot be written.
void plotPanel(const std::string& kind, const py::array_t<double>& ccei,
               const py::array_t<double>& houtmanMaksShare, const py::array_t<double>& power,
               const std::string& path, const std::string& source);

}  // namespace kavrel::python
