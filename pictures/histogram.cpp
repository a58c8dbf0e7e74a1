#include <algorithm>
#include <cmath>

#include "pictures/histogram.h"

namespace kavrel::pictures {

namespace {

// The quantile q of sorted values, linear between the nearest two.
double quantile(const std::vector<double>& sorted, double q) {
    const double at = q * double(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - double(below)) * (sorted[above] - sorted[below]);
}

// The least of 1, 2, 2.5, 5 times a power of ten not below `width`.
double roundWidth(double width) {
    const double power = std::pow(10.0, std::floor(std::log10(width)));
    for (double factor : {1.0, 2.0, 2.5, 5.0})
        if (factor * power >= width * (1 - 1e-12))
            return factor * power;
    return 10 * power;
}

// The data's own bin width: Freedman and Diaconis', else Sturges', else none (0).
double widthOfData(const std::vector<double>& sorted) {
    const double n = double(sorted.size());
    const double iqr = quantile(sorted, 0.75) - quantile(sorted, 0.25);
    if (iqr > 0)
        return 2 * iqr / std::cbrt(n);
    return (sorted.back() - sorted.front()) / (std::ceil(std::log2(n)) + 1);
}

void count(const std::vector<double>& values, Histogram& h) {
    const std::size_t bins = h.counts.size();
    for (double v : values) {
        // A value on a bin's edge is that bin's, though the division land a hair below;
        // the greatest value is the last bin's, its right edge closed.
        const double at = std::floor((v - h.low) / h.width + 1e-9);
        ++h.counts[static_cast<std::size_t>(std::clamp(at, 0.0, double(bins - 1)))];
    }
}

// Bins that tile the range asked: the count asked, or about the data's width.
Histogram tiledRange(const std::vector<double>& sorted, double low, double high, int asked) {
    const double span = high - low;
    std::size_t bins = asked > 0 ? std::size_t(asked) : 0;
    if (bins == 0) {
        const double width = sorted.empty() ? 0 : widthOfData(sorted);
        bins = width > 0
                   ? std::size_t(std::clamp(std::ceil(span / width), 1.0, double(kMostDataBins)))
                   : 10;
    }
    Histogram h{low, span / double(bins), std::vector<std::int64_t>(bins, 0)};
    count(sorted, h);
    return h;
}

// Bins over the data's own range (at least two distinct values): the count asked, or the
// data's width rounded, the first bin on a multiple of it.
Histogram ownRange(const std::vector<double>& sorted, int asked) {
    const double least = sorted.front(), most = sorted.back();
    Histogram h;
    if (asked > 0) {
        h = {least, (most - least) / asked, std::vector<std::int64_t>(std::size_t(asked), 0)};
        count(sorted, h);
        return h;
    }
    auto binsAt = [&](double w) {
        const double low = std::floor(least / w + 1e-9) * w;
        return std::max(1.0, std::ceil((most - low) / w - 1e-9));
    };
    double width =
        roundWidth(std::max(widthOfData(sorted), (most - least) / double(kMostDataBins)));
    while (binsAt(width) > double(kMostDataBins))  // the first bin's start can add one
        width = roundWidth(width * (1 + 1e-9));
    h = {std::floor(least / width + 1e-9) * width, width,
         std::vector<std::int64_t>(std::size_t(binsAt(width)), 0)};
    count(sorted, h);
    return h;
}

}  // namespace

DataHistogram dataHistogram(const std::vector<double>& values, const BinRule& rule) {
    DataHistogram made;
    const bool ranged = rule.low && rule.high;
    std::vector<double> kept;
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        if (ranged && (v < *rule.low || v > *rule.high))
            ++made.outside;
        else
            kept.push_back(v);
    }
    made.counted = kept.size();
    std::sort(kept.begin(), kept.end());
    if (ranged) {
        made.histogram = tiledRange(kept, *rule.low, *rule.high, rule.bins);
    } else if (!kept.empty() && !(kept.back() > kept.front())) {  // one value: a bin around it
        const double half = 0.05 * std::max(1.0, std::abs(kept.front()));
        made.histogram = {kept.front() - half, 2 * half, {std::int64_t(kept.size())}};
    } else if (!kept.empty()) {
        made.histogram = ownRange(kept, rule.bins);
    }
    return made;
}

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
    return histogramScene(title, h, xTitle, colour, mark, markWords, 640, 420);
}

Scene histogramScene(const std::string& title, const Histogram& h, const std::string& xTitle,
                     Colour colour, std::optional<double> mark, const std::string& markWords,
                     double width, double height) {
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
    Plot plot = startChart(scene, title, width, height, {low, high, xTitle},
                           {0, double(most) * 1.1, "Count"});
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
