// The subjects of a panel, however the data hold them (a panel file, a table with a column
// of subject ids): each made on demand, on any thread, so that a run over many subjects
// holds only those it measures at the moment.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavrel::data {

// One subject's observations in the Method 1 layout.
struct PanelSubject {
    std::string_view id;                     // into the panel's data
    std::vector<double> labels;              // n
    std::vector<double> prices, quantities;  // n x goods, row by row; NaN where missing
    std::vector<std::size_t> lines;          // each observation's line in the data, from 1
    std::string error;                       // why it cannot be analysed; empty if fine
    std::ptrdiff_t observations() const { return static_cast<std::ptrdiff_t>(labels.size()); }
};

class Panel {
  public:
    virtual ~Panel() = default;
    virtual std::size_t subjects() const = 0;
    // Subject k, in the data's order; const and safe to call from many threads. A subject
    // has an error, and no observations, when it cannot be analysed.
    virtual PanelSubject subject(std::size_t k) const = 0;
    // The goods of every subject's observations.
    virtual std::ptrdiff_t goods() const = 0;
    // Warnings about the whole panel, each one line without a line end.
    virtual const std::vector<std::string>& warnings() const = 0;
};

// The warnings of subjects whose observations are not consecutive: of runs of observations
// each analysed as a subject of its own, the pairs (second run, first run) of one id, as
// repeatedIds finds them (data/repeated_ids.h); run k has the id id(k) and starts on line
// firstLine(k). The first few are named, the rest counted.
std::vector<std::string> scatteredSubjectWarnings(
    const std::vector<std::pair<std::size_t, std::size_t>>& scattered,
    const std::function<std::string_view(std::size_t)>& id,
    const std::function<std::size_t(std::size_t)>& firstLine);

}  // namespace kavrel::data
