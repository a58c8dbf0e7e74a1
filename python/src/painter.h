// Where the package's pictures are drawn: the program's one picture writer, which needs no
// display and no desktop.
#pragma once

#include <string>

#include "platform/scene.h"

namespace kavrel::python {

// Writes the scene to `path` in the format its extension names (.svg, .png, .pdf), the
// one way the program writes files; the reason when it cannot, empty when written.
std::string paintToFile(const platform::Scene& scene, const std::string& path);

// The scene drawn in `format` ("svg", "png", "pdf") as bytes into `bytes`; the reason when
// it cannot be drawn, empty when drawn.
std::string paintToBytes(const platform::Scene& scene, const std::string& format,
                         std::string& bytes);

}  // namespace kavrel::python
