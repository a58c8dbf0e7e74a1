#include "pictures/panel_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/show.h"
#include "pictures/chart.h"
#include "pictures/histogram.h"
#include "pictures/scene_fit.h"

namespace kavrel::pictures {

namespace {

using Member = std::optional<double> SubjectValues::*;

std::vector<double> valuesOf(const std::vector<SubjectValues>& subjects, Member member) {
    std::vector<double> values;
    for (const SubjectValues& s : subjects)
        if (s.*member)
            values.push_back(*(s.*member));
    return values;
}

struct Measure {
    Member member;
    const char* name;   // as --measures names it
    const char* label;  // as a person reads it
    const char* note;   // on the axis, in brackets after the label

    std::string title() const { return std::string(label) + " (" + note + ")"; }
};
constexpr Measure kCcei{&SubjectValues::ccei, "ccei", engine::shown::kCceiIndices.label, "CCEI"};
constexpr Measure kShare{&SubjectValues::houtmanMaksShare, "hm", "Houtman-Maks share",
                         "observations kept, of all"};
constexpr Measure kPower{&SubjectValues::power, "power", engine::shown::kBronars.label,
                         "share of random data failing GARP"};

// The size a chart is laid out at: the size asked (its height in the chart's own
// proportions when none is asked), else the chart's own.
std::pair<double, double> layoutSize(const PictureOptions& options, double width, double height) {
    if (!(options.width > 0))
        return {width, height};
    return {options.width, options.height > 0 ? options.height : options.width * height / width};
}

std::string shortNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

std::string countOf(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The histogram in words, for those who cannot see it.
std::string histogramWords(const Measure& m, const DataHistogram& made) {
    const Histogram& h = made.histogram;
    std::size_t tallest = 0;
    for (std::size_t k = 1; k < h.counts.size(); ++k)
        if (h.counts[k] > h.counts[tallest])
            tallest = k;
    const double from = h.low + h.width * double(tallest);
    std::string words = "Histogram of " + std::string(m.label) + " across " +
                        countOf(made.counted, "subject", "subjects") + ": " +
                        countOf(h.counts.size(), "bin", "bins") + " of width " +
                        shortNumber(h.width) + " from " + shortNumber(h.low) + " to " +
                        shortNumber(h.low + h.width * double(h.counts.size())) +
                        "; the most subjects in one bin, " + std::to_string(h.counts[tallest]) +
                        ", from " + shortNumber(from) + " to " + shortNumber(from + h.width) + ".";
    if (made.outside > 0)
        words += " " + countOf(made.outside, "subject lies", "subjects lie") +
                 " outside the range drawn.";
    return words;
}

// Where the frame's top-left corner is: the plot's place on the page.
platform::Point plotCorner(const Scene& scene) {
    for (const Shape& s : scene.shapes)
        if (s.role == "frame" && !s.points.empty())
            return s.points[0];
    return {0, 0};
}

PanelPicture histogram(const std::vector<SubjectValues>& subjects, const Measure& m,
                       const std::string& source, const PictureOptions& options) {
    std::vector<double> values = valuesOf(subjects, m.member);
    if (values.empty())
        return {{},
                std::string("no subject has the measure: ask for it with --measures ") + m.name};
    const DataHistogram made = dataHistogram(values, {options.low, options.high, options.bins});
    const auto [width, height] = layoutSize(options, 640, 420);
    Scene scene = histogramScene(
        std::string(m.label) + " across " + std::to_string(made.counted) + " subjects: " + source,
        made.histogram, m.title(), palette::kSkyBlue, std::nullopt, "", width, height);
    if (made.outside > 0)
        addText(scene, {plotCorner(scene).x, 44},
                countOf(made.outside, "subject", "subjects") + " outside the range", kTickSize,
                platform::Align::Start, "counts");
    scene.description = histogramWords(m, made);
    return {std::move(scene), ""};
}

// An axis over the values, wide enough that a point of `room` points at either end is
// drawn whole inside a plot `length` points long.
Axis axisOver(double least, double most, double room, double length, std::string title) {
    if (!(most > least)) {
        const double half = 0.05 * std::max(1.0, std::abs(least));
        least -= half;
        most += half;
    }
    const double span = most - least, pad = room * span / std::max(1.0, length - 2 * room);
    return {least - pad, most + pad, std::move(title)};
}

void addDot(Scene& scene, platform::Point centre, double radius, std::string key) {
    Shape dot;
    dot.kind = platform::ShapeKind::Ellipse;
    dot.points = {centre, {radius, radius}};
    dot.fill = {0, 114, 178, 160};
    dot.stroke = palette::kBlue;
    dot.lineWidth = 0.5;
    dot.role = "point";
    dot.key = std::move(key);
    scene.shapes.push_back(std::move(dot));
}

PanelPicture scatter(const std::vector<SubjectValues>& subjects, const std::string& source,
                     const PictureOptions& options) {
    constexpr double kRadius = 3, kRoom = kRadius + 3;
    std::vector<std::pair<double, double>> points;  // power, CCEI
    for (const SubjectValues& s : subjects)
        if (s.ccei && s.power && std::isfinite(*s.ccei) && std::isfinite(*s.power))
            points.emplace_back(*s.power, *s.ccei);
    if (points.empty())
        return {
            {},
            "no subject has both the CCEI and the power: ask for them with --measures ccei,power"};
    auto [px, cx] = std::minmax_element(points.begin(), points.end());
    auto [py, cy] = std::minmax_element(points.begin(), points.end(),
                                        [](auto& a, auto& b) { return a.second < b.second; });
    const double leastPower = px->first, mostPower = cx->first;
    const double leastCcei = py->second, mostCcei = cy->second;
    const auto [width, height] = layoutSize(options, 640, 480);
    const std::string title = "CCEI against power: " + source;
    Scene trial;
    const Plot room = startChart(trial, title, width, height, {0, 1, ""}, {0, 1, ""});
    Scene scene;
    Plot plot = startChart(scene, title, width, height,
                           axisOver(leastPower, mostPower, kRoom, room.width, kPower.title()),
                           axisOver(leastCcei, mostCcei, kRoom, room.height, kCcei.title()));
    std::size_t count = 0;
    for (const auto& [power, ccei] : points)
        addDot(scene, {plot.atX(power), plot.atY(ccei)}, kRadius, std::to_string(++count));
    addText(scene, {plot.left, 44}, std::to_string(count) + " subjects", kTickSize,
            platform::Align::Start, "counts");
    scene.description =
        "Scatter plot of the CCEI (vertical) against Bronars' power "
        "(horizontal), one point for each of " +
        countOf(count, "subject", "subjects") + ": power from " + shortNumber(leastPower) + " to " +
        shortNumber(mostPower) + ", CCEI from " + shortNumber(leastCcei) + " to " +
        shortNumber(mostCcei) + ".";
    return {std::move(scene), ""};
}

}  // namespace

SubjectValues subjectValues(const engine::AnalysisResult& result) {
    SubjectValues v;
    if (!result.error.empty() || !result.analysis)
        return v;
    const engine::MeasureValues& m = result.analysis->measures;
    v.ccei = m.ccei;
    if (m.houtmanMaks && m.houtmanMaks->error.empty() && result.analysis->observations > 0)
        v.houtmanMaksShare = double(m.houtmanMaks->kept) / double(result.analysis->observations);
    if (m.power)
        v.power = m.power->bronars;
    return v;
}

std::optional<PanelKind> panelKind(const std::string& name) {
    if (name == "ccei")
        return PanelKind::Ccei;
    if (name == "hm")
        return PanelKind::HoutmanMaks;
    if (name == "power")
        return PanelKind::Power;
    if (name == "scatter")
        return PanelKind::Scatter;
    return std::nullopt;
}

std::variant<PictureOptions, PictureRefusal> checkPanelSettings(PanelKind kind,
                                                                const PictureSettings& settings) {
    return checkPictureSettings(settings, kind == PanelKind::Scatter ? PictureTakes::SizeAndTitle
                                                                     : PictureTakes::HistogramToo);
}

namespace {

PanelPicture drawn(PanelKind kind, const std::vector<SubjectValues>& subjects,
                   const std::string& source, const PictureOptions& options) {
    switch (kind) {
        case PanelKind::Ccei:
            return histogram(subjects, kCcei, source, options);
        case PanelKind::HoutmanMaks:
            return histogram(subjects, kShare, source, options);
        case PanelKind::Power:
            return histogram(subjects, kPower, source, options);
        case PanelKind::Scatter:
            return scatter(subjects, source, options);
    }
    return {{}, "no such picture"};
}

}  // namespace

PanelPicture panelPicture(PanelKind kind, const std::vector<SubjectValues>& subjects,
                          const std::string& source, const PictureOptions& options) {
    PanelPicture picture = drawn(kind, subjects, source, options);
    if (!picture.error.empty())
        return picture;
    const double drawnHeight = picture.scene.height;
    retitleScene(picture.scene, options.title);
    if (const double lift = drawnHeight - picture.scene.height; lift > 0 && options.height > 0) {
        // The room of the title dropped goes to the chart, at the height asked.
        PictureOptions taller = options;
        taller.height += lift;
        picture = drawn(kind, subjects, source, taller);
        retitleScene(picture.scene, options.title);
    }
    fitScene(picture.scene, options.width, options.height);
    return picture;
}

}  // namespace kavrel::pictures
