#include "pictures/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kavrel::pictures {

namespace {

constexpr double kLeftRoom = 64, kRightRoom = 24, kTopRoom = 58, kBottomRoom = 62;

// A tick below the plot; its text only where the page has room for it.
void addTickX(Scene& scene, const Plot& plot, double at, const std::string& text) {
    double x = plot.left + at, bottom = plot.top + plot.height;
    addLine(scene, {x, bottom}, {x, bottom + 4}, palette::kBlack, 0.75, "tick-mark");
    const double half = textWidth(text, kTickSize) / 2;
    if (x - half >= 2 && x + half <= scene.width - 2)
        addText(scene, {x, bottom + 15}, text, kTickSize, platform::Align::Middle, "tick-x");
}

void addTicksY(Scene& scene, const Plot& plot) {
    auto ticks = niceTicks(plot.y.low, plot.y.high);
    auto texts = tickTexts(ticks);
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        double y = plot.atY(ticks[k]);
        addLine(scene, {plot.left, y}, {plot.left + plot.width, y}, palette::kLightGrey, 0.5,
                "grid");
        addLine(scene, {plot.left - 4, y}, {plot.left, y}, palette::kBlack, 0.75, "tick-mark");
        addText(scene, {plot.left - 7, y + 3}, texts[k], kTickSize, platform::Align::End, "tick-y");
    }
}

// The least of 1, 2, 5, 10, 20, 50 ... that is at least `least`.
std::size_t roundStep(double least) {
    for (double power = 1;; power *= 10)
        for (double factor : {1.0, 2.0, 5.0})
            if (factor * power >= least)
                return static_cast<std::size_t>(factor * power);
}

void addTicksX(Scene& scene, const Plot& plot, const std::vector<std::string>* categories) {
    if (!categories) {
        auto ticks = niceTicks(plot.x.low, plot.x.high);
        auto texts = tickTexts(ticks);
        for (std::size_t k = 0; k < ticks.size(); ++k)
            addTickX(scene, plot, plot.atX(ticks[k]) - plot.left, texts[k]);
        return;
    }
    // Every k-th name (k a round step), as far apart as the widest needs: none overlaps.
    double widest = 0;
    for (const std::string& c : *categories)
        widest = std::max(widest, textWidth(c, kTickSize));
    const double slot = plot.width / std::max<double>(1, double(categories->size()));
    const std::size_t every = roundStep(std::ceil((widest + 6) / slot - 1e-9));
    for (std::size_t k = every - 1; k < categories->size(); k += every)
        addTickX(scene, plot, plot.atX(double(k)) - plot.left, (*categories)[k]);
}

}  // namespace

std::vector<double> niceTicks(double low, double high, int count) {
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high))
        return {low};
    double raw = (high - low) / std::max(1, count);
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= raw) {
            step = factor * power;
            break;
        }
    std::vector<double> ticks;
    for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; k += 1)
        ticks.push_back(std::abs(k * step) < step * 1e-9 ? 0.0 : k * step);
    return ticks;
}

namespace {

// The unit of an axis's numbers, from its largest: thousands (k) and millions (M) written
// as such, so that the ticks of one axis read alike.
struct TickUnit {
    double size = 1;
    const char* suffix = "";
};

TickUnit unitOf(double largest) {
    if (largest >= 1e9)
        return {1e9, "G"};
    if (largest >= 1e6)
        return {1e6, "M"};
    if (largest >= 1e4)
        return {1e3, "k"};
    return {};
}

std::string inUnit(double value, double step, TickUnit unit) {
    char text[40];
    const double scaled = value / unit.size, scaledStep = step / unit.size;
    if (unit.size != 1 && value == 0)
        return "0";
    if (unit.size == 1 && value != 0 && std::abs(value) < 1e-4) {
        std::snprintf(text, sizeof text, "%.3g", value);
        return text;
    }
    int decimals =
        scaledStep >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(scaledStep) - 1e-9));
    std::snprintf(text, sizeof text, "%.*f%s", std::min(decimals, 12), scaled, unit.suffix);
    return text;
}

}  // namespace

std::string tickText(double value, double step) {
    return inUnit(value, step, unitOf(std::abs(value)));
}

std::vector<std::string> tickTexts(const std::vector<double>& ticks) {
    double largest = 0;
    for (double v : ticks)
        largest = std::max(largest, std::abs(v));
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    std::vector<std::string> texts;
    for (double v : ticks)
        texts.push_back(inUnit(v, step, unitOf(largest)));
    return texts;
}

double Plot::atX(double value) const {
    return left + (value - x.low) / (x.high - x.low) * width;
}
double Plot::atY(double value) const {
    return top + height - (value - y.low) / (y.high - y.low) * height;
}

Plot startChart(Scene& scene, const std::string& title, double width, double height, Axis x, Axis y,
                const std::vector<std::string>* categories) {
    scene.title = title;
    scene.width = width;
    scene.height = height;
    if (!(x.high > x.low))
        x.high = x.low + 1;
    if (!(y.high > y.low))
        y.high = y.low + 1;
    Plot plot{kLeftRoom, kTopRoom, width - kLeftRoom - kRightRoom, height - kTopRoom - kBottomRoom,
              x,         y};
    addText(scene, {kLeftRoom, 22}, title,
            fittedSize(title, kTitleSize, width - kLeftRoom - kRightRoom), platform::Align::Start,
            "title")
        .bold = true;
    addTicksY(scene, plot);
    addTicksX(scene, plot, categories);
    addRect(scene, {plot.left, plot.top}, {plot.left + plot.width, plot.top + plot.height},
            platform::kNoColour, palette::kBlack, "frame");
    addText(scene, {plot.left + plot.width / 2, height - 10}, x.title, kAxisTitleSize,
            platform::Align::Middle, "axis-x");
    Shape& yTitle = addText(scene, {16, plot.top + plot.height / 2}, y.title, kAxisTitleSize,
                            platform::Align::Middle, "axis-y");
    yTitle.rotation = 90;
    return plot;
}

void addBars(Scene& scene, const Plot& plot, const std::vector<Series>& series) {
    double slot = 0.8 / double(std::max<std::size_t>(1, series.size()));
    for (std::size_t s = 0; s < series.size(); ++s)
        for (std::size_t k = 0; k < series[s].values.size(); ++k) {
            double v = series[s].values[k];
            if (!std::isfinite(v))
                continue;
            double x0 = double(k) - 0.4 + slot * double(s);
            double base = std::clamp(0.0, plot.y.low, plot.y.high);
            addRect(scene, {plot.atX(x0), plot.atY(std::max(v, base))},
                    {plot.atX(x0 + slot), plot.atY(std::min(v, base))}, series[s].colour,
                    series.size() * series[s].values.size() > 200 ? platform::kNoColour
                                                                  : palette::kBlack,
                    "bar", series[s].name + ":" + std::to_string(k + 1));
        }
}

void addSeriesLines(Scene& scene, const Plot& plot, const std::vector<Series>& series) {
    for (const Series& s : series) {
        Shape line;
        line.kind = platform::ShapeKind::Path;
        for (std::size_t k = 0; k < s.values.size(); ++k)
            if (std::isfinite(s.values[k]))
                line.points.push_back({plot.atX(double(k)), plot.atY(s.values[k])});
        line.stroke = s.colour;
        line.lineWidth = 1.2;
        line.role = "series";
        line.key = s.name;
        scene.shapes.push_back(std::move(line));
    }
}

void addDots(Scene& scene, const Plot& plot, const std::vector<Series>& series, double radius,
             bool apart) {
    const double slot = apart ? 0.6 / double(std::max<std::size_t>(1, series.size())) : 0;
    for (std::size_t s = 0; s < series.size(); ++s)
        for (std::size_t k = 0; k < series[s].values.size(); ++k) {
            const double v = series[s].values[k];
            if (!std::isfinite(v))
                continue;
            const double x = double(k) + (apart ? -0.3 + slot * (double(s) + 0.5) : 0);
            Shape dot;
            dot.kind = platform::ShapeKind::Ellipse;
            dot.points = {{plot.atX(x), plot.atY(v)}, {radius, radius}};
            dot.stroke = series[s].colour;
            dot.fill = series[s].hollow ? platform::kNoColour : series[s].colour;
            dot.lineWidth = series[s].hollow ? 1.2 : 0.5;
            dot.role = "dot";
            dot.key = series[s].name + ":" + std::to_string(k + 1);
            scene.shapes.push_back(std::move(dot));
        }
}

void addLevel(Scene& scene, const Plot& plot, double value, bool horizontal, Colour colour,
              const std::string& words, const std::string& key) {
    Point a{plot.left, plot.atY(value)}, b{plot.left + plot.width, plot.atY(value)};
    if (!horizontal)
        a = {plot.atX(value), plot.top}, b = {plot.atX(value), plot.top + plot.height};
    Shape& line = addLine(scene, a, b, colour, 2, "line", key);
    line.dashed = true;
    if (words.empty())
        return;
    Point at = horizontal ? Point{b.x - 4, a.y - 5} : Point{a.x + 5, plot.top + 14};
    platform::Align align = horizontal ? platform::Align::End : platform::Align::Start;
    // Words that would run past the plot's right edge go on the line's left.
    if (!horizontal && at.x + textWidth(words, kTickSize) > plot.left + plot.width - 2) {
        at.x = a.x - 5;
        align = platform::Align::End;
    }
    addText(scene, at, words, kTickSize, align, "line-label").fill = colour;
}

}  // namespace kavrel::pictures
