// The pieces pictures are made of: the palette (Okabe and Ito's colours, told apart by
// readers of every common kind of colour blindness) and shapes added to a scene.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"

namespace kavrel::pictures {

using platform::Colour;
using platform::Point;
using platform::Scene;
using platform::Shape;

namespace palette {
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kGrey{110, 110, 110};
inline constexpr Colour kLightGrey{225, 225, 225};
inline constexpr Colour kOrange{230, 159, 0};
inline constexpr Colour kSkyBlue{86, 180, 233};
inline constexpr Colour kGreen{0, 158, 115};
inline constexpr Colour kBlue{0, 114, 178};
inline constexpr Colour kVermillion{213, 94, 0};
inline constexpr Colour kPurple{204, 121, 167};
inline constexpr Colour kPaleBlue{214, 234, 248};
}  // namespace palette

// Text sizes in points: a picture's title, an axis title, ticks and labels.
inline constexpr double kTitleSize = 14;
inline constexpr double kAxisTitleSize = 11;
inline constexpr double kTickSize = 9;

Shape& addLine(Scene& scene, Point a, Point b, Colour colour, double width, std::string role = "",
               std::string key = "");
Shape& addRect(Scene& scene, Point topLeft, Point bottomRight, Colour fill, Colour stroke,
               std::string role = "", std::string key = "");
Shape& addText(Scene& scene, Point anchor, std::string text, double size,
               platform::Align align = platform::Align::Start, std::string role = "text");
// A small legend from (x, y) to the right: a swatch and its words per entry.
struct LegendEntry {
    std::string text;
    Colour colour;
    bool dashed = false;
    bool line = true;  // a line swatch, else a filled box
    bool dot = false;  // a dot swatch (over line), a ring when hollow
    bool hollow = false;
};
void addLegend(Scene& scene, Point at, const std::vector<LegendEntry>& entries);
// The rough width of a text at a size, for placing it before it is drawn.
double textWidth(const std::string& text, double size);
// The size, at most `size`, at which a bold text (a title) takes at most `room` points.
double fittedSize(const std::string& text, double size, double room);

}  // namespace kavrel::pictures
