#include <algorithm>
#include <cmath>

#include "pictures/chart.h"

namespace kavrel::pictures {

Histogram histogramOf(const std::vector<double>& values, int bins, bool whole,
                      std::optional<double> low, std::optional<double> high) {
    std::vector<double> finite;
    for (double v : values)
        if (std::isfinite(v))
            finite.push_back(v);
    Histogram h;
    if (finite.empty())
        return h;
    auto [least, most] = std::minmax_element(finite.begin(), finite.end());
    double lo = low.value_or(*least), hi = high.value_or(*most);
    if (whole) {
        lo = std::floor(lo);
        hi = std::floor(hi) + 1;
        h.width = std::max(1.0, std::ceil((hi - lo) / std::max(1, bins)));
    } else {
        if (!(hi > lo))
            hi = lo + 1;
        h.width = (hi - lo) / std::max(1, bins);
    }
    h.low = lo;
    auto count = static_cast<std::size_t>(std::max(1.0, std::ceil((hi - lo) / h.width - 1e-9)));
    h.counts.assign(count, 0);
    for (double v : finite) {
        double at = std::floor((v - lo) / h.width);
        auto bin = static_cast<std::size_t>(std::clamp(at, 0.0, double(count - 1)));
        ++h.counts[bin];
    }
    return h;
}

Scene histogramScene(const std::string& title, const Histogram& h, const std::string& xTitle,
                     Colour colour, std::optional<double> mark, const std::string& markWords) {
    Scene scene;
    double high = h.low + h.width * double(std::max<std::size_t>(1, h.counts.size()));
    double low = h.low;
    if (mark) {
        low = std::min(low, *mark - h.width / 2);
        high = std::max(high, *mark + h.width / 2);
    }
    std::int64_t most = 1;
    for (std::int64_t c : h.counts)
        most = std::max(most, c);
    Plot plot =
        startChart(scene, title, 640, 420, {low, high, xTitle}, {0, double(most) * 1.1, "Count"});
    for (std::size_t k = 0; k < h.counts.size(); ++k) {
        double x0 = h.low + h.width * double(k);
        if (h.counts[k] > 0)
            addRect(scene, {plot.atX(x0), plot.atY(double(h.counts[k]))},
                    {plot.atX(x0 + h.width), plot.atY(0)}, colour, palette::kBlack, "bar",
                    std::to_string(k + 1) + ":" + std::to_string(h.counts[k]));
    }
    if (mark)
        addLevel(scene, plot, *mark, false, palette::kVermillion, markWords, "mark");
    return scene;
}

}  // namespace kavrel::pictures
