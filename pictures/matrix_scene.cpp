#include "pictures/matrix_scene.h"

#include <algorithm>
#include <cmath>

#include "analysis/garp.h"
#include "pictures/chart.h"

namespace kavrel::pictures {

namespace {

constexpr double kSide = 560;  // the map's side in points
constexpr double kLeft = 64, kTop = 86;
constexpr std::ptrdiff_t kLabelledCells = 40;

// The blue - white - orange ends of the scale, at ratios 0 and 2.
constexpr Colour kLow = palette::kBlue, kHigh = palette::kOrange;

std::uint8_t mix(std::uint8_t end, double share) {
    return static_cast<std::uint8_t>(std::lround(255 + (double(end) - 255) * share));
}

struct Cells {
    std::ptrdiff_t side = 0, per = 1;  // pixels across; cells a pixel covers across
    std::vector<double> sum;
    std::vector<int> count;
    std::vector<bool> violates;
};

Cells binnedCells(const measures::Demand& d) {
    Cells c;
    c.per = (d.n + kMatrixCells - 1) / kMatrixCells;
    c.side = (d.n + c.per - 1) / c.per;
    auto size = static_cast<std::size_t>(c.side * c.side);
    c.sum.assign(size, 0);
    c.count.assign(size, 0);
    c.violates.assign(size, false);
    for (std::ptrdiff_t i = 0; i < d.n; ++i)
        for (std::ptrdiff_t j = 0; j < d.n; ++j) {
            double r = d.own(i) != 0 ? d.at(i, j) / d.own(i) : std::nan("");
            auto at = static_cast<std::size_t>((i / c.per) * c.side + j / c.per);
            if (std::isfinite(r)) {
                c.sum[at] += r;
                ++c.count[at];
            }
        }
    core::BitRelation relation;
    if (!relation.obtain(static_cast<std::size_t>(d.n)))
        throw std::bad_alloc();
    for (const auto& p : analysis::garpViolations(d.cost, d.columns, d.n, d.n, relation).pairs)
        c.violates[static_cast<std::size_t>(((p.i - 1) / c.per) * c.side + (p.j - 1) / c.per)] =
            true;
    return c;
}

Shape heatMap(const Cells& c, std::size_t& violating) {
    Shape s;
    s.kind = platform::ShapeKind::Image;
    s.points = {{kLeft, kTop}, {kLeft + kSide, kTop + kSide}};
    s.imageWidth = s.imageHeight = static_cast<int>(c.side);
    s.pixels.reserve(c.sum.size() * 4);
    for (std::size_t k = 0; k < c.sum.size(); ++k) {
        Colour colour = c.violates[k] ? kViolationColour
                        : c.count[k]  ? ratioColour(c.sum[k] / c.count[k])
                                      : palette::kLightGrey;
        violating += c.violates[k] ? 1 : 0;
        s.pixels.insert(s.pixels.end(), {colour.r, colour.g, colour.b, 255});
    }
    s.role = "heat-map";
    return s;
}

void addColourBar(Scene& scene) {
    Shape bar;
    bar.kind = platform::ShapeKind::Image;
    double x = kLeft + kSide + 22;
    bar.points = {{x, kTop}, {x + 14, kTop + kSide}};
    bar.imageWidth = 1;
    bar.imageHeight = 200;
    for (int k = 0; k < bar.imageHeight; ++k) {
        Colour c = ratioColour(std::exp2(1 - 2 * (k + 0.5) / bar.imageHeight));
        bar.pixels.insert(bar.pixels.end(), {c.r, c.g, c.b, 255});
    }
    bar.role = "colour-bar";
    scene.shapes.push_back(std::move(bar));
    for (double v : {0.5, 0.7, 1.0, 1.4, 2.0}) {
        double y = kTop + kSide * (1 - std::log2(v)) / 2;
        addLine(scene, {x + 14, y}, {x + 18, y}, palette::kBlack, 0.75, "tick-mark");
        std::string text = tickText(v, 0.1);
        addText(scene, {x + 21, y + 3},
                v == 2     ? "2 or more"
                : v == 0.5 ? "0.5 or less"
                           : text,
                kTickSize, platform::Align::Start, "tick-bar");
    }
    Shape& title = addText(scene, {x + 92, kTop + kSide / 2}, "E[i][j] / E[i][i]", kAxisTitleSize,
                           platform::Align::Middle, "axis-bar");
    title.rotation = 90;
}

void addAxes(Scene& scene, std::ptrdiff_t n, const std::vector<std::string>& labels) {
    addRect(scene, {kLeft, kTop}, {kLeft + kSide, kTop + kSide}, platform::kNoColour,
            palette::kBlack, "frame");
    // Few observations by their labels, many by their numbers.
    const bool byLabel = n <= kLabelledCells && labels.size() >= static_cast<std::size_t>(n);
    std::vector<double> ticks = niceTicks(1, double(n));
    if (byLabel) {
        ticks.clear();
        for (std::ptrdiff_t k = 1; k <= n; ++k)
            ticks.push_back(double(k));
    }
    double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    for (double v : ticks) {
        if (v < 1)
            continue;
        double at = (v - 0.5) / double(n) * kSide;
        addLine(scene, {kLeft + at, kTop}, {kLeft + at, kTop - 4}, palette::kBlack, 0.75);
        std::string text = byLabel ? labels[static_cast<std::size_t>(v) - 1] : tickText(v, step);
        Shape& top = addText(scene, {kLeft + at, kTop - 7}, text, kTickSize,
                             byLabel ? platform::Align::Start : platform::Align::Middle, "tick-x");
        if (byLabel)
            top.rotation = 45;
        addLine(scene, {kLeft - 4, kTop + at}, {kLeft, kTop + at}, palette::kBlack, 0.75);
        addText(scene, {kLeft - 7, kTop + at + 3}, text, kTickSize, platform::Align::End, "tick-y");
    }
    addText(scene, {kLeft + kSide / 2, kTop + kSide + 20}, "Observation j (the bundle)",
            kAxisTitleSize, platform::Align::Middle, "axis-x");
    Shape& y = addText(scene, {18, kTop + kSide / 2}, "Observation i (the prices)", kAxisTitleSize,
                       platform::Align::Middle, "axis-y");
    y.rotation = 90;
}

}  // namespace

Colour ratioColour(double ratio) {
    // On a scale of log2: halving and doubling lie as far from 1 either way.
    double r = ratio > 0 ? std::clamp(std::log2(ratio), -1.0, 1.0) : -1.0;
    Colour end = r < 0 ? kLow : kHigh;
    double share = std::abs(r);
    return {mix(end.r, share), mix(end.g, share), mix(end.b, share), 255};
}

platform::Scene matrixScene(const measures::Demand& d, const std::vector<std::string>& labels,
                            const std::string& title) {
    Scene scene;
    scene.title = title;
    scene.width = kLeft + kSide + 140;
    scene.height = kTop + kSide + 34;
    addText(scene, {kLeft, 20}, title, kTitleSize, platform::Align::Start, "title").bold = true;
    Cells cells = binnedCells(d);
    std::size_t violating = 0;
    scene.shapes.push_back(heatMap(cells, violating));
    std::string counts = std::to_string(d.n) + " observations; black: GARP-violating pairs (i, j)";
    if (cells.per > 1)
        counts += " (a pixel covers " + std::to_string(cells.per) + " x " +
                  std::to_string(cells.per) + " pairs)";
    addText(scene, {kLeft, 38}, counts, kTickSize, platform::Align::Start, "counts");
    addAxes(scene, d.n, labels);
    addColourBar(scene);
    return scene;
}

}  // namespace kavrel::pictures
