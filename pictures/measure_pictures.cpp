#include "pictures/measure_pictures.h"

#include <algorithm>
#include <cmath>

#include "core/expenditure.h"
#include "measures/axioms.h"
#include "measures/power.h"
#include "pictures/chart.h"

namespace kavrel::pictures {

namespace {

// Up to this many observations each has room for its series' dots side by side.
constexpr std::size_t kApartObservations = 120;

double chartWidth(std::size_t categories) {
    return std::clamp(140.0 + 10.0 * double(categories), 640.0, 1600.0);
}

// Dots that stay apart as the observations grow many.
double dotRadius(std::size_t categories) {
    return categories <= 60 ? 3.5 : categories <= 400 ? 2.5 : 1.6;
}

}  // namespace

platform::Scene efficiencyScene(const Efficiencies& e, const std::string& title) {
    Scene scene;
    double least = 1;
    for (const auto* series : {&e.garpe, &e.varian})
        for (double v : *series)
            if (std::isfinite(v))
                least = std::min(least, v);
    if (e.ccei)
        least = std::min(least, *e.ccei);
    // The data's range up to 1, no efficiency being above it; a little room below the least.
    double low = least < 1 ? std::max(0.0, least - 0.05 * (1 - least)) : 0.9;
    auto n = static_cast<double>(e.labels.size());
    Plot plot =
        startChart(scene, title, chartWidth(e.labels.size()), 440, {-0.5, n - 0.5, "Observation"},
                   {low, 1, "Efficiency e\u1d62"}, &e.labels);
    std::vector<Series> series{{"GARPe", palette::kBlue, e.garpe}};
    std::vector<LegendEntry> legend{{"GARPe iteration", palette::kBlue, false, false, true}};
    if (!e.varian.empty()) {
        series.push_back({"Varian", palette::kOrange, e.varian, true});
        legend.push_back({"Varian's efficiencies", palette::kOrange, false, false, true, true});
    }
    if (e.ccei) {
        // Its words in the legend, clear of the dots.
        addLevel(scene, plot, *e.ccei, true, palette::kVermillion, "", "ccei");
        legend.push_back({"CCEI = " + tickText(*e.ccei, 0.0001), palette::kVermillion, true});
    }
    addDots(scene, plot, series, dotRadius(e.labels.size()), e.labels.size() <= kApartObservations);
    addLegend(scene, {plot.left, 44}, legend);
    return scene;
}

std::vector<std::int64_t> drawnViolations(const measures::Demand& d, std::int64_t draws,
                                          std::uint64_t seed) {
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(d.n, 0));
    std::vector<std::int64_t> counts;
    core::Matrix cost;
    if (!cost.obtain(n * n))
        throw std::bad_alloc();
    for (std::int64_t k = 0; k < draws; ++k) {
        std::vector<double> x = measures::drawnQuantities(d, seed, k);
        core::fillExpenditures(d.prices, d.goods, x.data(), d.goods, d.n, d.goods, cost, d.n);
        measures::Demand drawn{cost, d.n, d.n, d.prices, x.data(), d.goods};
        counts.push_back(measures::violationsAt(drawn, 1).garp);
    }
    return counts;
}

std::int64_t drawsForPicture(std::ptrdiff_t n, std::ptrdiff_t goods, std::int64_t wanted) {
    // A draw costs about n^2 goods products and the count's n^2 steps over its relation's
    // components.
    double perDraw =
        double(n) * double(n) * double(std::max<std::ptrdiff_t>(goods, 1)) + double(n) * double(n);
    double affordable = 2e9 / std::max(perDraw, 1.0);
    return std::max<std::int64_t>(std::min<double>(double(wanted), std::floor(affordable)),
                                  std::min<std::int64_t>(wanted, 10));
}

platform::Scene powerScene(const std::vector<std::int64_t>& drawn, std::int64_t observed,
                           const std::string& title) {
    std::vector<double> values(drawn.begin(), drawn.end());
    std::int64_t failing = std::count_if(drawn.begin(), drawn.end(), [](auto v) { return v > 0; });
    // Over the draws' range and the observed count (from 0 when they reach it).
    double least = double(observed);
    for (double v : values)
        least = std::min(least, v);
    Histogram h = histogramOf(values, 30, true, least);
    std::string words = "observed data: " + std::to_string(observed);
    Scene scene = histogramScene(title, h, "GARP violations of a random data set (ordered pairs)",
                                 palette::kSkyBlue, double(observed) + 0.5, words);
    double share = drawn.empty() ? 0 : double(failing) / double(drawn.size());
    addText(scene, {64, 44},
            std::to_string(drawn.size()) + " draws on the budget lines; " +
                std::to_string(failing) + " fail GARP (power " + tickText(share, 0.001) + ")",
            kTickSize, platform::Align::Start, "counts");
    return scene;
}

}  // namespace kavrel::pictures
