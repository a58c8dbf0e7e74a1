#include "pictures/matrix_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
    std::ptrdiff_t side = 0, per = 1;  // cells across; pairs a cell covers across
    std::vector<double> r, g, b;       // the sums of the pairs' colours
    std::vector<int> count;            // the pairs of each cell
    std::size_t violating = 0;         // GARP-violating pairs
    bool unpriced = false;             // some pair has no ratio (E[i][i] = 0)
};

Colour pairColour(const measures::Demand& d, std::ptrdiff_t i, std::ptrdiff_t j, bool violates,
                  bool& unpriced) {
    if (violates)
        return kViolationColour;
    if (d.own(i) == 0 || !std::isfinite(d.at(i, j) / d.own(i))) {
        unpriced = true;
        return kNoRatioColour;
    }
    return ratioColour(d.at(i, j) / d.own(i));
}

// Each cell the mean colour of its pairs: a cell of many pairs shows what share of them
// violate GARP, where black for any one of them would blacken nearly every cell.
Cells binnedCells(const measures::Demand& d) {
    Cells c;
    c.per = (d.n + kMatrixCells - 1) / kMatrixCells;
    c.side = (d.n + c.per - 1) / c.per;
    auto size = static_cast<std::size_t>(c.side * c.side);
    c.r.assign(size, 0);
    c.g.assign(size, 0);
    c.b.assign(size, 0);
    c.count.assign(size, 0);
    core::BitRelation relation;
    if (!relation.obtain(static_cast<std::size_t>(d.n)))
        throw std::bad_alloc();
    std::vector<bool> violates(static_cast<std::size_t>(d.n * d.n), false);
    for (const auto& p : analysis::garpViolations(d.cost, d.columns, d.n, d.n, relation).pairs)
        violates[static_cast<std::size_t>((p.i - 1) * d.n + p.j - 1)] = true;
    for (std::ptrdiff_t i = 0; i < d.n; ++i)
        for (std::ptrdiff_t j = 0; j < d.n; ++j) {
            const bool bad = violates[static_cast<std::size_t>(i * d.n + j)];
            c.violating += bad ? 1 : 0;
            const Colour colour = pairColour(d, i, j, bad, c.unpriced);
            auto at = static_cast<std::size_t>((i / c.per) * c.side + j / c.per);
            c.r[at] += colour.r;
            c.g[at] += colour.g;
            c.b[at] += colour.b;
            ++c.count[at];
        }
    return c;
}

Colour cellColour(const Cells& c, std::size_t k) {
    auto mean = [&](double sum) {
        return static_cast<std::uint8_t>(std::lround(sum / std::max(1, c.count[k])));
    };
    return {mean(c.r[k]), mean(c.g[k]), mean(c.b[k]), 255};
}

// Few cells as rectangles (sharp in every viewer, each one keyed by its pair); many as an
// image whose cells are blocks of equal pixels, so that a viewer that smooths an enlarged
// image still shows each cell's edge.
void addCells(Scene& scene, const Cells& c) {
    const double cell = kSide / double(c.side);
    if (c.side <= kVectorCells) {
        for (std::ptrdiff_t i = 0; i < c.side; ++i)
            for (std::ptrdiff_t j = 0; j < c.side; ++j) {
                // Each reaches a little under the next, so no seam of the background
                // shows between neighbours drawn with smoothed edges.
                Point a{kLeft + double(j) * cell, kTop + double(i) * cell};
                double right = j + 1 < c.side ? 0.3 : 0, below = i + 1 < c.side ? 0.3 : 0;
                addRect(scene, a, {a.x + cell + right, a.y + cell + below},
                        cellColour(c, static_cast<std::size_t>(i * c.side + j)),
                        platform::kNoColour, "cell",
                        std::to_string(i + 1) + "," + std::to_string(j + 1));
            }
        return;
    }
    const auto block =
        static_cast<std::ptrdiff_t>(std::max(1.0, std::ceil(kImagePixels / double(c.side))));
    const std::ptrdiff_t pixels = c.side * block;
    Shape s;
    s.kind = platform::ShapeKind::Image;
    s.points = {{kLeft, kTop}, {kLeft + kSide, kTop + kSide}};
    s.imageWidth = s.imageHeight = static_cast<int>(pixels);
    s.pixels.reserve(static_cast<std::size_t>(pixels * pixels * 4));
    for (std::ptrdiff_t y = 0; y < pixels; ++y)
        for (std::ptrdiff_t x = 0; x < pixels; ++x) {
            Colour colour =
                cellColour(c, static_cast<std::size_t>((y / block) * c.side + x / block));
            s.pixels.insert(s.pixels.end(), {colour.r, colour.g, colour.b, 255});
        }
    s.role = "heat-map";
    scene.shapes.push_back(std::move(s));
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
    Shape& title = addText(scene, {x + 92, kTop + kSide / 2},
                           "E[i][j] / E[i][i] (below 1: i revealed preferred to j)", kAxisTitleSize,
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

std::string countsText(std::ptrdiff_t n, const Cells& c) {
    const double pairs = double(n) * double(n - 1);
    char share[32];
    std::snprintf(share, sizeof share, "%.1f%%",
                  pairs > 0 ? 100 * double(c.violating) / pairs : 0.0);
    std::string text = std::to_string(n) + " observations; " + std::to_string(c.violating) +
                       " of the " + std::to_string(static_cast<std::int64_t>(pairs)) +
                       " pairs (i, j) violate GARP (" + share + ")";
    if (c.per > 1)
        text += "; a cell covers " + std::to_string(c.per) + " x " + std::to_string(c.per) +
                " pairs, in the mean of their colours";
    return text;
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
    addText(scene, {kLeft, 20}, title, fittedSize(title, kTitleSize, scene.width - kLeft - 12),
            platform::Align::Start, "title")
        .bold = true;
    Cells cells = binnedCells(d);
    addCells(scene, cells);
    addText(scene, {kLeft, 38}, countsText(d.n, cells), kTickSize, platform::Align::Start,
            "counts");
    std::vector<LegendEntry> legend{
        {"GARP-violating pair: i revealed preferred to j, j strictly directly to i",
         kViolationColour, false, false}};
    if (cells.unpriced)
        legend.push_back({"no ratio: E[i][i] = 0", kNoRatioColour, false, false});
    addLegend(scene, {kLeft, 56}, legend);
    addAxes(scene, d.n, labels);
    addColourBar(scene);
    return scene;
}

}  // namespace kavrel::pictures
