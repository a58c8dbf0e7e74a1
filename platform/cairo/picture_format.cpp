#include "platform/cairo/picture_format.h"

#include <cctype>

#include "platform/cairo/painting.h"

namespace kavrel::platform::cairo {

std::optional<PictureFormat> pictureFormat(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.find_last_of('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension;
    for (char c : fileName.substr(dot + 1))
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "svg")
        return PictureFormat::Svg;
    if (extension == "pdf")
        return PictureFormat::Pdf;
    if (extension == "png")
        return PictureFormat::Png;
    return std::nullopt;
}

std::string renderScene(const Scene& scene, PictureFormat format, double pixelsPerPoint,
                        const ByteSink& sink) {
    switch (format) {
        case PictureFormat::Svg:
            return writeSvg(scene, sink);
        case PictureFormat::Pdf:
            return drawPdf(scene, sink);
        case PictureFormat::Png:
            return drawPng(scene, pixelsPerPoint, sink);
    }
    return "no such picture format";
}

}  // namespace kavrel::platform::cairo
