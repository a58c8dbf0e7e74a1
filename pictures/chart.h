// Charts on axes: the plot area, its ticks (at 1, 2 or 5 times a power of ten), the
// axis titles with their units, and the bars, histograms and points drawn in it.
//
// Roles for reading a chart back: "bar" and "dot" (key: the series and the category,
// "GARPe:3"),
// "point" (key: the point's number from 1), "line" (key: what it marks), "tick-x" and
// "tick-y" (their texts).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pictures/drawing.h"

namespace kavrel::pictures {

// Tick values covering [low, high], about `count` of them.
std::vector<double> niceTicks(double low, double high, int count = 6);
// A tick's text: as short as its step allows, from 10,000 in thousands or millions
// ("0.25", "1000", "20k", "1.5M").
std::string tickText(double value, double step);
// The texts of an axis's ticks (evenly spaced), all in the one unit of the largest
// ("0", "0.5M", "1M", "1.5M").
std::vector<std::string> tickTexts(const std::vector<double>& ticks);

struct Axis {
    double low = 0, high = 1;
    std::string title;  // with its unit in brackets when it has one
};

// The plot area of a chart and the map from values to the page.
struct Plot {
    double left = 0, top = 0, width = 0, height = 0;
    Axis x, y;
    double atX(double value) const;
    double atY(double value) const;
};

// Starts a chart of the given size: its title, the frame and the y axis's ticks; the x
// axis's ticks too unless `categories` names the x axis's places (0, 1, ... shown by
// every k-th of those names, k = 1, 2, 5, 10 ... as their room allows: none overlaps).
Plot startChart(Scene& scene, const std::string& title, double width, double height, Axis x, Axis y,
                const std::vector<std::string>* categories = nullptr);

struct Series {
    std::string name;
    Colour colour;
    std::vector<double> values;  // one a category
    bool hollow = false;         // dots as rings
};
// Bars side by side within each category place (x from -0.5 to count - 0.5).
void addBars(Scene& scene, const Plot& plot, const std::vector<Series>& series);
// Each series as a line through its values at the category places (role "series", key
// its name), for more categories than bars have room for.
void addSeriesLines(Scene& scene, const Plot& plot, const std::vector<Series>& series);
// Each value a dot at its category's place, the series side by side within a place when
// `apart` (else on one another); filled, or rings when the series' `hollow` is set.
void addDots(Scene& scene, const Plot& plot, const std::vector<Series>& series, double radius,
             bool apart);
// A horizontal or vertical line across the plot at a value, with its words (none when
// empty) inside the plot.
void addLevel(Scene& scene, const Plot& plot, double value, bool horizontal, Colour colour,
              const std::string& words, const std::string& key);

struct Histogram {
    double low = 0, width = 1;  // the first bin starts at low; bins of equal width
    std::vector<std::int64_t> counts;
};
// The histogram of values in about `bins` bins over [low, high] (the range of the values
// when low == high); integers in bins of whole numbers when `whole`.
Histogram histogramOf(const std::vector<double>& values, int bins, bool whole,
                      std::optional<double> low = {}, std::optional<double> high = {});
// A chart of a histogram: the x axis's title, the bar colour and an optional mark.
Scene histogramScene(const std::string& title, const Histogram& h, const std::string& xTitle,
                     Colour colour, std::optional<double> mark, const std::string& markWords);

}  // namespace kavrel::pictures
