#include "pictures/drawing.h"

#include <utility>

namespace kavrel::pictures {

Shape& addLine(Scene& scene, Point a, Point b, Colour colour, double width, std::string role,
               std::string key) {
    Shape s;
    s.kind = platform::ShapeKind::Path;
    s.points = {a, b};
    s.stroke = colour;
    s.lineWidth = width;
    s.role = std::move(role);
    s.key = std::move(key);
    scene.shapes.push_back(std::move(s));
    return scene.shapes.back();
}

Shape& addRect(Scene& scene, Point topLeft, Point bottomRight, Colour fill, Colour stroke,
               std::string role, std::string key) {
    Shape s;
    s.kind = platform::ShapeKind::Rect;
    s.points = {topLeft, bottomRight};
    s.fill = fill;
    s.stroke = stroke;
    s.lineWidth = 0.75;
    s.role = std::move(role);
    s.key = std::move(key);
    scene.shapes.push_back(std::move(s));
    return scene.shapes.back();
}

Shape& addText(Scene& scene, Point anchor, std::string text, double size, platform::Align align,
               std::string role) {
    Shape s;
    s.kind = platform::ShapeKind::Text;
    s.points = {anchor};
    s.text = std::move(text);
    s.fontSize = size;
    s.fill = palette::kBlack;
    s.align = align;
    s.role = std::move(role);
    scene.shapes.push_back(std::move(s));
    return scene.shapes.back();
}

double textWidth(const std::string& text, double size) {
    // About half an em a character in the sans-serif faces the platforms draw with.
    return 0.55 * size * static_cast<double>(text.size());
}

double fittedSize(const std::string& text, double size, double room) {
    constexpr double kBold = 1.1;  // bold letters are about a tenth wider
    const double width = kBold * textWidth(text, size);
    return width > room && width > 0 ? size * room / width : size;
}

void addLegend(Scene& scene, Point at, const std::vector<LegendEntry>& entries) {
    double x = at.x;
    for (const LegendEntry& entry : entries) {
        if (entry.dot) {
            Shape swatch;
            swatch.kind = platform::ShapeKind::Ellipse;
            swatch.points = {{x + 11, at.y - 3.5}, {3.5, 3.5}};
            swatch.stroke = entry.colour;
            swatch.fill = entry.hollow ? platform::kNoColour : entry.colour;
            swatch.lineWidth = entry.hollow ? 1.2 : 0.5;
            swatch.role = "legend";
            scene.shapes.push_back(std::move(swatch));
        } else if (entry.line) {
            Shape& swatch =
                addLine(scene, {x, at.y - 3.5}, {x + 22, at.y - 3.5}, entry.colour, 2, "legend");
            swatch.dashed = entry.dashed;
        } else {
            addRect(scene, {x + 4, at.y - 9}, {x + 16, at.y + 1}, entry.colour, palette::kBlack,
                    "legend");
        }
        addText(scene, {x + 27, at.y}, entry.text, kTickSize, platform::Align::Start, "legend");
        x += 27 + textWidth(entry.text, kTickSize) + 16;
    }
}

}  // namespace kavrel::pictures
