// Scenes (platform/scene.h) drawn with Qt's own painting on screen, and saved as the
// files every other front end writes (platform/cairo: the same SVG, PDF and PNG bytes).
#pragma once

#include <QPainter>
#include <string>

#include "platform/scene.h"

namespace kavrel::platform::qt {

// Paints the scene with its origin at the painter's, one scene point a painter unit.
void paintScene(QPainter& painter, const Scene& scene);

// Writes the scene to `path` in the format its extension names (.svg, .pdf, .png; the
// PNG at `pixelsPerPoint`, fewer where its longest side would pass 12,000 pixels), drawn
// by platform/cairo and saved through QSaveFile (a temporary file renamed over the
// target); the reason when it cannot, empty when written.
std::string writeScene(const Scene& scene, const std::string& path, double pixelsPerPoint = 2);

}  // namespace kavrel::platform::qt
