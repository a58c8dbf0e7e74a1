// The painter's own pieces, shared by its files (not for the program).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cairo/picture_format.h"

namespace kavrel::platform::cairo {

std::string writeSvg(const Scene& scene, const ByteSink& sink);
std::string drawPdf(const Scene& scene, const ByteSink& sink);
std::string drawPng(const Scene& scene, double pixelsPerPoint, const ByteSink& sink);

// An image shape's pixels as the bytes of a PNG file; empty when they cannot be encoded
// (no pixels, or not enough memory).
std::string imagePng(const Shape& image);
// True when the shape holds the pixels its size says.
bool hasPixels(const Shape& image);

// The text as valid UTF-8 (a byte that is no character's becomes U+FFFD) without the
// control characters XML cannot hold (every one below a space but tab, line feed and
// carriage return).
std::string validText(std::string_view text);

// The whole pixels a text of `size` points is drawn in, as the desktop's painter takes it.
inline int fontPixels(double size) {
    return std::max(1, static_cast<int>(size + 0.5));
}

// The stroke's dashes, in units of its width (as the desktop's pen counts them).
inline constexpr double kDash = 4, kGap = 3;

}  // namespace kavrel::platform::cairo
