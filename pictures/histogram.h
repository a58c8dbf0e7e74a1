// Histograms whose bins follow the data: Freedman and Diaconis' bin width,
// 2 IQR / n^(1/3) (D. Freedman and P. Diaconis, "On the histogram as a density estimator",
// Z. Wahrscheinlichkeitstheorie verw. Gebiete 57, 1981), rounded up to 1, 2, 2.5 or 5
// times a power of ten, the first bin on a multiple of it; or a range and a count asked.
// (histogramOf and histogramScene, the fixed forms, are in chart.h.)
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "pictures/chart.h"

namespace kavrel::pictures {

// The most bins the data's own width gives (values far apart widen the bins).
inline constexpr std::size_t kMostDataBins = 200;

struct BinRule {
    std::optional<double> low, high;  // both or neither: the range asked
    int bins = 0;                     // 0: from the data
};

struct DataHistogram {
    Histogram histogram;
    std::size_t counted = 0;  // the finite values in the range
    std::size_t outside = 0;  // the finite values outside the range asked
};

// The histogram of the finite values. Without a range, the bins cover every value; with
// one, they tile it exactly and values outside it are left out (and counted). Where the
// quartiles are equal the bins are Sturges' ((max - min) / (log2 n + 1)); a single value
// (or all equal) is one bin around it.
DataHistogram dataHistogram(const std::vector<double>& values, const BinRule& rule);

// histogramScene at a size in points.
Scene histogramScene(const std::string& title, const Histogram& h, const std::string& xTitle,
                     Colour colour, std::optional<double> mark, const std::string& markWords,
                     double width, double height);

}  // namespace kavrel::pictures
