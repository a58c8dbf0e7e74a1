#include "measures/homothetic.h"

#include <algorithm>
#include <cmath>

#include "core/block.h"
#include "core/parallel.h"
#include "measures/least_cycle.h"
#include "measures/exact_compare.h"

namespace kavrel::measures {
namespace {

using cycles::Exact;
using pump::Share;

// The observations that spend something, and the logarithms of their ratios
// E[p][q] / E[p][p], each rounded once to a double from long double logarithms.
class LogRatios final : public cycles::Weights {
  public:
    LogRatios(const Demand& d, std::vector<std::ptrdiff_t> nodes)
        : d_(d),
          nodes_(std::move(nodes)),
          m_(static_cast<int>(nodes_.size())),
          ready_(w_.obtain(static_cast<std::size_t>(m_) * static_cast<std::size_t>(m_))) {
        if (!ready_)
            return;
        // The rows are independent: shared out among the cores, each with its largest.
        std::vector<double> largest(static_cast<std::size_t>(m_));
        std::vector<long double> largestLog(static_cast<std::size_t>(m_));
        core::forRowRanges(static_cast<std::size_t>(m_), core::kRowsPerThread,
                           [&](std::size_t first, std::size_t last) {
                               for (auto p = static_cast<int>(first); p < static_cast<int>(last);
                                    ++p)
                                   fillRow(p, largest[static_cast<std::size_t>(p)],
                                           largestLog[static_cast<std::size_t>(p)]);
                           });
        largest_ = *std::max_element(largest.begin(), largest.end());
        largestLog_ = *std::max_element(largestLog.begin(), largestLog.end());
    }

    // Whether the logarithms could be held.
    bool ready() const { return ready_; }
    std::ptrdiff_t of(int p) const { return nodes_[static_cast<std::size_t>(p)]; }
    int size() const override { return m_; }
    double weight(int p, int q) const override { return w_[index(p, q)]; }
    // The two logarithms (within 2 units of their last place) and their difference, and
    // its rounding to a double.
    long double error(int p, int q) const override {
        return 0x1p-52L * std::fabs(static_cast<long double>(weight(p, q))) +
               0x1p-60L * largestLog_;
    }
    Exact exact(int p, int q) const override {
        return Exact(d_.at(of(p), of(q))) / Exact(d_.own(of(p)));
    }
    Exact identity() const override { return Exact(1); }
    Exact combine(const Exact& path, const Exact& arc) const override { return path * arc; }
    bool nothing(int p, int q) const override { return d_.at(of(p), of(q)) == d_.own(of(p)); }
    // E[r][p] / E[r][r] * E[p][q] / E[p][p] >= E[r][q] / E[r][r]
    bool keepsStar(int r, int p, int q) const override {
        return cycles::productAtLeast(d_.at(of(r), of(p)), d_.at(of(p), of(q)), d_.at(of(r), of(q)),
                                      d_.own(of(p)));
    }

    // The graph of the policy iteration: the least mean logarithm as the largest mean gain.
    bool arc(int p, int q) const { return p != q; }
    Share gain(int p, int q) const { return -static_cast<Share>(weight(p, q)); }
    Share cost(int) const { return 1; }
    Share scale() const { return std::max<Share>(largest_, 1); }

  private:
    void fillRow(int p, double& largest, long double& largestLog) {
        const long double own = std::log(static_cast<long double>(d_.own(of(p))));
        largestLog = std::fabs(own);
        largest = 0;
        for (int q = 0; q < m_; ++q) {
            const long double cross = std::log(static_cast<long double>(d_.at(of(p), of(q))));
            largestLog = std::max(largestLog, std::fabs(cross));
            const double w = p == q ? 0.0 : static_cast<double>(cross - own);
            at(p, q) = w;
            largest = std::max(largest, std::fabs(w));
        }
    }
    std::size_t index(int p, int q) const {
        return static_cast<std::size_t>(p) * static_cast<std::size_t>(m_) +
               static_cast<std::size_t>(q);
    }
    double& at(int p, int q) { return w_[index(p, q)]; }

    const Demand& d_;
    std::vector<std::ptrdiff_t> nodes_;
    int m_;
    core::Matrix w_;
    bool ready_;
    double largest_ = 0;
    long double largestLog_ = 0;
};

// The cycle as observations, from its least.
std::vector<std::ptrdiff_t> observationsOf(const LogRatios& g, const std::vector<int>& cycle) {
    std::vector<std::ptrdiff_t> observations;
    for (int p : cycle)
        observations.push_back(g.of(p));
    std::rotate(observations.begin(), std::min_element(observations.begin(), observations.end()),
                observations.end());
    return observations;
}

}  // namespace

Homothetic homothetic(const Demand& d, const std::atomic<bool>* cancel) {
    Homothetic result;
    std::vector<std::ptrdiff_t> spending;
    for (std::ptrdiff_t i = 0; i < d.n; ++i)
        if (d.own(i) > 0)
            spending.push_back(i);
    // A bundle that costs nothing at the prices of one that spends: its pair fails.
    for (std::ptrdiff_t i : spending)
        for (std::ptrdiff_t j : spending)
            if (i != j && !(d.at(i, j) > 0)) {
                result.holds = false;
                result.efficiency = 0;
                result.cycle = {std::min(i, j), std::max(i, j)};
                return result;
            }
    if (spending.size() < 2)
        return result;
    const LogRatios g(d, std::move(spending));
    if (!g.ready()) {
        result.error = "out of memory";
        return result;
    }
    const cycles::LeastCycle least = cycles::leastCycle(g, cancel);
    result.converged = least.converged;
    if (least.cancelled)
        return result;
    result.holds = least.holds;
    const std::vector<int>& cycle = least.cycle;
    result.cycle = observationsOf(g, cycle);
    if (result.holds)
        return result;  // every product is at least 1: the efficiency is 1
    Share sum = 0;
    for (std::size_t k = 0; k < cycle.size(); ++k)
        sum += g.weight(cycle[k], cycle[(k + 1) % cycle.size()]);
    const double mean = static_cast<double>(std::exp(sum / static_cast<Share>(cycle.size())));
    // A failing cycle's mean is below 1, however it rounds.
    result.efficiency = std::min(mean, std::nextafter(1.0, 0.0));
    return result;
}

}  // namespace kavrel::measures
