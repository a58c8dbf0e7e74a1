/*
 * Changes a finished scene in place: its title, then its size in points. A scene with a plot frame
 * is stretched axis by axis through Band, so that its margins keep their size; one without a
 * frame, or with too little room for the plot, is scaled as a whole. Throughout, an ellipse's
 * second point holds its radii, so it may be scaled but never shifted. Retitling comes before
 * fitting, since dropping a title lowers the scene's height.
 */
#include "pictures/scene_fit.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "pictures/drawing.h"

namespace kavrel::pictures {

namespace {

// The space left above the highest remaining shape once a title is dropped.
constexpr double kTopMargin = 10;

// The top of what a shape covers, roughly as it is drawn.
double topOf(const platform::Shape& s) {
    using platform::ShapeKind;
    // Infinity loses every std::min, so a shape without points has no say in the top.
    if (s.points.empty())
        return std::numeric_limits<double>::infinity();
    switch (s.kind) {
        case ShapeKind::Text:
            if (s.rotation == 0)
                return s.points[0].y - s.fontSize;
            // Turned text runs along y: 40 long at y = 100, it tops at 80 when centred. Other
            // alignments count the whole length, giving 60, the highest it could reach.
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
    // An empty title goes past this branch: the drawn shape is removed below, while scene.title
    // keeps its text.
    if (!title->empty()) {
        scene.title = *title;
        for (platform::Shape& s : scene.shapes)
            if (s.role == "title")
                s.text = *title;
        return;
    }
    const auto drawn = std::remove_if(scene.shapes.begin(), scene.shapes.end(),
                                      [](const platform::Shape& s) { return s.role == "title"; });
    // No title was drawn, so there is no gap to close; a second call with an empty title thus
    // changes nothing.
    if (drawn == scene.shapes.end())
        return;
    scene.shapes.erase(drawn, scene.shapes.end());
    double top = std::numeric_limits<double>::infinity();
    for (const platform::Shape& s : scene.shapes)
        top = std::min(top, topOf(s));
    // With the highest shape at 34 the lift is 24: everything rises by 24 and a height of 300
    // becomes 276.
    const double lift = top - kTopMargin;
    // Also stops when no shape is left: the top is then infinite, and so is the lift.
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

namespace {

// Never enlarges: a size up to kMostPrintedText comes back unchanged and a larger one comes down
// to it. std::clamp needs kLeastPrintedText to be no greater than kMostPrintedText.
double printedSize(double size) {
    return std::clamp(size, std::min(size, kLeastPrintedText), std::min(size, kMostPrintedText));
}

// The plot's frame of a chart (role "frame"), if it has one.
const platform::Shape* frameOf(const platform::Scene& scene) {
    // The pointer is into scene.shapes and lasts only while that vector is left in place.
    for (const platform::Shape& s : scene.shapes)
        if (s.role == "frame" && s.kind == platform::ShapeKind::Rect && s.points.size() == 2)
            return &s;
    return nullptr;
}

// One axis of a chart's page: the margins before and after the plot keep their size,
// the plot between them takes the rest of the new length.
struct Band {
    double before, plot, after, scale;
    // With before 40, plot 200 and scale 1.5: 40 stays, 140 goes to 190, 240 to 340 and 250 to
    // 350. The pieces meet at both edges of the plot, so nothing tears there.
    double at(double v) const {
        if (v <= before)
            return v;
        if (v >= before + plot)
            return v - (before + plot) + before + plot * scale;
        return before + (v - before) * scale;
    }
};

void scaleUniformly(platform::Scene& scene, double width, double height) {
    // The smaller ratio lets the whole scene fit, and the spare length is split evenly on both
    // sides. A 400 x 300 scene on 800 x 450 takes scale 1.5, fills 600 x 450 and moves right by
    // 100.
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
        // Shrinking stops at 0.5, or at the line's own width if thinner: 1 at scale 0.3 becomes
        // 0.5, while 0.4 stays 0.4.
        s.lineWidth = std::max(s.lineWidth * scale, std::min(s.lineWidth, 0.5));
        // The upper bound is at most the present size, so text does not grow with an enlarged
        // picture; shrinking stops at kLeastPrintedText, or at its own size if already smaller.
        s.fontSize = std::clamp(s.fontSize * scale, std::min(s.fontSize, kLeastPrintedText),
                                std::min(s.fontSize, kMostPrintedText));
    }
    scene.width = width;
    scene.height = boxHeight;
}

// Leaves out the x axis's names that would overlap the one before (after the plot
// narrowed), so that those shown can be read.
void thinTicks(platform::Scene& scene) {
    // Works in the order of the shapes, so the names must be listed from left to right. Starting
    // at minus infinity keeps the first one.
    double shownUpTo = -std::numeric_limits<double>::infinity();
    std::vector<platform::Shape> kept;
    kept.reserve(scene.shapes.size());
    for (platform::Shape& s : scene.shapes) {
        if (s.role == "tick-x" && s.kind == platform::ShapeKind::Text && !s.points.empty()) {
            const double half =
                s.rotation != 0 ? 0.7 * s.fontSize : textWidth(s.text, s.fontSize) / 2;
            const double centre = s.align == platform::Align::Middle ? s.points[0].x
                                  : s.align == platform::Align::End  ? s.points[0].x - half
                                                                     : s.points[0].x + half;
            // Names 20 wide centred at 20, 40 and 60: the first ends at 30, the second starts at
            // 30, short of 33, and is left out, the third starts at 50 and stays. A name left out
            // does not move shownUpTo.
            if (centre - half < shownUpTo + 3)
                continue;
            shownUpTo = centre + half;
        }
        kept.push_back(std::move(s));
    }
    scene.shapes = std::move(kept);
}

}  // namespace

void fitScene(platform::Scene& scene, double width, double height) {
    // A width of 0 keeps the scene as drawn, even if a height is given. The negated tests turn
    // away NaN too.
    if (!(width > 0) || !(scene.width > 0) || !(scene.height > 0))
        return;
    const platform::Shape* frame = frameOf(scene);
    if (!frame) {
        scaleUniformly(scene, width, height);
        return;
    }
    // A chart: its margins (ticks, axis titles, legend) keep their size; the plot takes
    // the rest, no flatter than twice as wide as high unless a height is asked.
    const double boxHeight =
        height > 0 ? height : std::max(scene.height * width / scene.width, width / 2);
    // Copies, because the loop below moves the frame's own points.
    const platform::Point a = frame->points[0], b = frame->points[1];
    Band x{a.x, b.x - a.x, scene.width - b.x, 0}, y{a.y, b.y - a.y, scene.height - b.y, 0};
    x.scale = (width - x.before - x.after) / x.plot;
    y.scale = (boxHeight - y.before - y.after) / y.plot;
    // Margins wider than the page give a negative scale and end here too. Nothing has been changed
    // yet, and the height passed on is the one asked, so 0 still keeps the scene's proportions.
    if (!(x.scale > 0.1) || !(y.scale > 0.1)) {  // no room for the plot: the whole scaled
        scaleUniformly(scene, width, height);
        return;
    }
    // One factor for both radii keeps circles round, and the cap of 1 keeps marks from growing:
    // scales of 1.5 and 0.8 give 0.8.
    const double radii = std::min({x.scale, y.scale, 1.0});
    for (platform::Shape& s : scene.shapes) {
        const bool ellipse = s.kind == platform::ShapeKind::Ellipse;
        const bool legend = s.role == "legend";  // in the margin, at its own size
        for (std::size_t k = 0; k < s.points.size(); ++k) {
            platform::Point& p = s.points[k];
            if (ellipse && k == 1) {
                p.x *= radii;
                p.y *= radii;
                continue;
            }
            if (!legend)
                p.x = x.at(p.x);
            p.y = y.at(p.y);
        }
        s.fontSize = printedSize(s.fontSize);
    }
    scene.width = width;
    scene.height = boxHeight;
    // Last, since the overlaps depend on the final positions and text sizes.
    thinTicks(scene);
}

}  // namespace kavrel::pictures
