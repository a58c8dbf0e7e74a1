// A picture as data: shapes in a plane measured in points (1/72 inch), y growing
// downwards, drawn in order. The program builds scenes (pictures/); the platform draws
// them on screen and writes them as SVG, PNG or PDF. Every shape carries a role and a key
// so that what a picture shows can be read back without drawing it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kavrel::platform {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Colour&) const = default;
};
inline constexpr Colour kNoColour{0, 0, 0, 0};

struct Point {
    double x = 0, y = 0;
};

enum class ShapeKind {
    Path,     // points: a polyline; with `curved`, a start then cubic Bezier triples
    Polygon,  // points, closed and filled
    Rect,     // points[0] the top-left corner, points[1] the bottom-right
    Ellipse,  // points[0] the centre, points[1] the radii
    Text,     // points[0] the anchor on the baseline
    Image,    // points[0], points[1] as a Rect; pixels: width x height RGBA, row by row
};

enum class Align { Start, Middle, End };

struct Shape {
    ShapeKind kind = ShapeKind::Path;
    std::vector<Point> points;
    bool curved = false;
    Colour stroke = kNoColour;  // kNoColour: no outline
    Colour fill = kNoColour;    // kNoColour: no filling
    double lineWidth = 1;
    bool dashed = false;
    // Text: its words, size in points, placement and turn (degrees, counter-clockwise).
    std::string text;
    double fontSize = 10;
    bool bold = false;
    Align align = Align::Start;
    double rotation = 0;
    // Image: its pixels, kept sharp when enlarged.
    int imageWidth = 0, imageHeight = 0;
    std::vector<std::uint8_t> pixels;
    // What the shape stands for ("node", "edge", "bar", "tick" ...) and which one
    // ("3", "3>5" ...): for reading a picture back, never drawn.
    std::string role;
    std::string key;
};

struct Scene {
    std::string title;  // the window's caption and the document's title
    // What the picture shows, in words, for those who cannot see it (the SVG's <desc>);
    // empty for none.
    std::string description;
    double width = 0, height = 0;
    Colour background{255, 255, 255, 255};
    std::vector<Shape> shapes;
};

// A picture made when it is first looked at: its name (a page's) and its maker, which
// gives the scene or, in `error`, why there is none.
struct PicturePage {
    std::string name;
    std::function<Scene(std::string& error)> make;
};

// Writes a scene to the file `path` in the format its extension names, the way the
// program writes every file; the reason when it cannot, empty when written. The program
// hands it over with its pictures: the platform draws on screen, the program writes files.
using SceneWriter = std::function<std::string(const Scene& scene, const std::string& path)>;

}  // namespace kavrel::platform
