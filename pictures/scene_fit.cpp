#include "pictures/scene_fit.h"

#include <algorithm>
#include <limits>

#include "pictures/drawing.h"

namespace kavrel::pictures {

namespace {

constexpr double kTopMargin = 10;

// The top of what a shape covers, roughly as it is drawn.
double topOf(const platform::Shape& s) {
    using platform::ShapeKind;
    if (s.points.empty())
        return std::numeric_limits<double>::infinity();
    switch (s.kind) {
        case ShapeKind::Text:
            if (s.rotation == 0)
                return s.points[0].y - s.fontSize;
            return s.points[0].y -
                   textWidth(s.text, s.fontSize) * (s.align == platform::Align::Middle ? 0.5 : 1.0);
        case ShapeKind::Ellipse:
            return s.points.size() < 2 ? s.points[0].y : s.points[0].y - s.points[1].y;
        default: {
            double top = s.points[0].y;
            for (const platform::Point& p : s.points)
                top = std::min(top, p.y);
            return top;
        }
    }
}

}  // namespace

void retitleScene(platform::Scene& scene, const std::optional<std::string>& title) {
    if (!title)
        return;
    if (!title->empty()) {
        scene.title = *title;
        for (platform::Shape& s : scene.shapes)
            if (s.role == "title")
                s.text = *title;
        return;
    }
    const auto drawn = std::remove_if(scene.shapes.begin(), scene.shapes.end(),
                                      [](const platform::Shape& s) { return s.role == "title"; });
    if (drawn == scene.shapes.end())
        return;
    scene.shapes.erase(drawn, scene.shapes.end());
    double top = std::numeric_limits<double>::infinity();
    for (const platform::Shape& s : scene.shapes)
        top = std::min(top, topOf(s));
    const double lift = top - kTopMargin;
    if (!(lift > 0) || lift >= scene.height)
        return;
    for (platform::Shape& s : scene.shapes) {
        const bool radii = s.kind == platform::ShapeKind::Ellipse;
        for (std::size_t k = 0; k < s.points.size(); ++k)
            if (!(radii && k == 1))
                s.points[k].y -= lift;
    }
    scene.height -= lift;
}

void fitScene(platform::Scene& scene, double width, double height) {
    if (!(width > 0) || !(scene.width > 0) || !(scene.height > 0))
        return;
    const double scale =
        height > 0 ? std::min(width / scene.width, height / scene.height) : width / scene.width;
    const double boxHeight = height > 0 ? height : scene.height * scale;
    const double dx = (width - scene.width * scale) / 2,
                 dy = (boxHeight - scene.height * scale) / 2;
    for (platform::Shape& s : scene.shapes) {
        const bool radii = s.kind == platform::ShapeKind::Ellipse;
        for (std::size_t k = 0; k < s.points.size(); ++k) {
            platform::Point& p = s.points[k];
            p.x *= scale;
            p.y *= scale;
            if (!(radii && k == 1)) {
                p.x += dx;
                p.y += dy;
            }
        }
        s.lineWidth = std::max(s.lineWidth * scale, std::min(s.lineWidth, 0.5));
        s.fontSize = std::clamp(s.fontSize * scale, std::min(s.fontSize, kLeastPrintedText),
                                std::min(s.fontSize, kMostPrintedText));
    }
    scene.width = width;
    scene.height = boxHeight;
}

}  // namespace kavrel::pictures
