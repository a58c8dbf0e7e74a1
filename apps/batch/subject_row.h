// One subject of a panel analysed straight over the engine's values, with the texts a
// one-subject run shows: its row of the panel's CSV.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "apps/batch/batch_measures.h"

namespace kavrel::batch {

// A subject's observations in the Method 1 layout: a label, then its prices, then its
// quantities.
struct Subject {
    std::string_view id;
    std::ptrdiff_t goods = 0;
    std::vector<double> labels;
    std::vector<double> prices;      // observations x goods
    std::vector<double> quantities;  // observations x goods
    std::string error;               // why the subject's data cannot be analysed

    std::ptrdiff_t observations() const { return static_cast<std::ptrdiff_t>(labels.size()); }
};

// The header of the CSV for these measures.
std::string panelHeader(const MeasureRequest& request);
// The subject's row, ending with a line feed: the observations, the WARP and GARP counts,
// rho, the variance of the log of expenditures, sigma 1% and 5% as the result panel shows
// them, the GARPe iterations, the summary's verdict letter, the measures asked for, and
// the error (empty when there is none).
std::string subjectRow(const Subject& subject, const MeasureRequest& request);

}  // namespace kavrel::batch
