// Scenes (platform/scene.h) drawn with Qt's own painting: on screen, and written as SVG
// (QSvgGenerator), PDF (QPdfWriter) or PNG (QImage). Needs a QGuiApplication.
#pragma once

#include <QGuiApplication>
#include <QPainter>
#include <memory>
#include <string>

#include "platform/scene.h"

namespace kavrel::platform::qt {

// Paints the scene with its origin at the painter's, one scene point a painter unit.
void paintScene(QPainter& painter, const Scene& scene);

// Writes the scene to `path` in the format its extension names (.svg, .pdf, .png; the
// PNG at `pixelsPerPoint`, fewer where its longest side would pass 12,000 pixels); the
// reason when it cannot, empty when written.
std::string writeScene(const Scene& scene, const std::string& path, double pixelsPerPoint = 2);

// The application Qt's painting needs, for a program without windows: on the off-screen
// platform whatever the display, for as long as it lives, its messages that tell nothing
// about the pictures kept quiet and the others told on standard error after
// "`program`: Qt: "; none when an application exists already.
std::unique_ptr<QGuiApplication> offscreenPainting(const char* program);

}  // namespace kavrel::platform::qt
