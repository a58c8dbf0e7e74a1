// A picture written to its file the one way the program writes files, and the bytes of a
// picture held for showing it without a file (a notebook's inline picture).
#pragma once

#include <filesystem>
#include <string>

#include "platform/cairo/picture_format.h"
#include "platform/scene.h"

namespace kavrel::pictures {

using platform::cairo::PictureFormat;

// Writes the scene to `path` in the format its extension names (.svg, .pdf, .png, in any
// case; the PNG at `pixelsPerPoint`, fewer where its longest side would pass 12,000
// pixels). The picture goes to a temporary file beside the target (core/side_file.h),
// which is checked, closed and only then renamed over the target: a symbolic link is
// replaced, never written through; an existing file's permissions are kept. Empty when
// written, else why not; the target is then as it was.
std::string writePicture(const platform::Scene& scene, const std::filesystem::path& path,
                         double pixelsPerPoint = 2);

// writePicture at its usual resolution, as the platform takes a writer
// (platform::SceneWriter) for the pictures it shows.
std::string savePicture(const platform::Scene& scene, const std::string& path);

// The picture's bytes in `format`; empty, with the reason in `error`, when it cannot be made.
std::string pictureBytes(const platform::Scene& scene, PictureFormat format, double pixelsPerPoint,
                         std::string& error);

}  // namespace kavrel::pictures
