// Scenes (platform/scene.h) as the bytes of a picture file: SVG, PDF or PNG, handed to a
// sink as they are made. The SVG keeps every shape an element and every text a <text>
// (so its words can be found, selected and read back); the PDF and the PNG are drawn by
// Cairo, their texts laid out by Pango in Liberation Sans, as the desktop draws them.
// Nothing here opens a file: the program writes files one way (pictures/picture_file.h).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace kavrel::platform::cairo {

enum class PictureFormat { Svg, Pdf, Png };

// The format a file name's extension names (.svg, .pdf, .png, in any case).
std::optional<PictureFormat> pictureFormat(std::string_view fileName);

// Takes the next bytes of the picture; false when it cannot (the drawing then stops).
using ByteSink = std::function<bool(const char* data, std::size_t size)>;

// A PNG's longest side at most this many pixels, however large the scene.
inline constexpr double kLongestPngSide = 12000;

// Hands the scene in `format` to `sink` (the PNG at `pixelsPerPoint`, fewer where its
// longest side would pass kLongestPngSide); empty when all of it went, else why not (the
// sink's refusal: "the bytes could not be written").
std::string renderScene(const Scene& scene, PictureFormat format, double pixelsPerPoint,
                        const ByteSink& sink);

}  // namespace kavrel::platform::cairo
