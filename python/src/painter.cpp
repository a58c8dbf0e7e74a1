/*
 * Draws a scene to a file or to bytes through one picture writer, and reports failure as returned
 * text.
 */
#include "painter.h"

#include "pictures/picture_file.h"

namespace kavrel::python {

std::string paintToFile(const platform::Scene& scene, const std::string& path) {
    return pictures::writePicture(scene, path);
}

std::string paintToBytes(const platform::Scene& scene, const std::string& format,
                         std::string& bytes) {
    const std::optional<pictures::PictureFormat> kind =
        platform::cairo::pictureFormat("picture." + format);
    if (!kind)
        return "no picture format " + format + " (svg, png, pdf)";
    std::string error;
    // This is assigned even when drawing fails, so test the returned text first.
    bytes = pictures::pictureBytes(scene, *kind, 2, error);
    return error;
}

}  // namespace kavrel::python
