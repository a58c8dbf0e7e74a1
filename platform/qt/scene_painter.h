// Scenes (platform/scene.h) drawn with Qt's own painting on screen. Their files are the
// program's to write (platform::SceneWriter), as every other front end writes them.
#pragma once

#include <QPainter>
#include <string>

#include "platform/scene.h"

namespace kavrel::platform::qt {

// Paints the scene with its origin at the painter's, one scene point a painter unit.
void paintScene(QPainter& painter, const Scene& scene);

}  // namespace kavrel::platform::qt
