// Where the package's pictures are drawn: the one place that knows which painter draws a
// scene, so that a build draws with whatever painter it has.
#pragma once

#include <string>

#include "platform/scene.h"

namespace kavrel::python {

// Whether this build draws pictures at all.
bool canPaint();
// Why a build that draws no pictures refuses to.
inline constexpr const char* kNoPainting =
    "this kavrel was built without the desktop's drawing: it draws no pictures";

// Writes the scene to `path` in the format its extension names (.svg, .png, .pdf); the
// reason when it cannot, empty when written.
std::string paintToFile(const platform::Scene& scene, const std::string& path);

// The file the scene drawn in `format` ("svg", "png", "pdf") makes, as bytes into `bytes`;
// the reason when it cannot be drawn, empty when drawn.
std::string paintToBytes(const platform::Scene& scene, const std::string& format,
                         std::string& bytes);

}  // namespace kavrel::python
