#include "measures/quasilinear.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "measures/least_cycle.h"
#include "measures/exact_compare.h"

namespace kavrel::measures {
namespace {

using cycles::Exact;
using pump::Share;

// What moving from p's bundle to q's costs at p's prices, E[p][q] - E[p][p], rounded once.
class CostDifferences final : public cycles::Weights {
  public:
    explicit CostDifferences(const Demand& d) : d_(d), m_(static_cast<int>(d.n)) {
        for (int p = 0; p < m_; ++p) {
            scale_ = std::max<Share>(scale_, std::fabs(d_.own(p)));
            for (int q = 0; q < m_; ++q)
                scale_ = std::max<Share>(scale_, std::fabs(weight(p, q)));
        }
    }

    int size() const override { return m_; }
    double weight(int p, int q) const override { return p == q ? 0.0 : d_.at(p, q) - d_.own(p); }
    // One subtraction of doubles.
    long double error(int p, int q) const override {
        return 0x1p-52L * std::fabs(static_cast<long double>(weight(p, q)));
    }
    Exact exact(int p, int q) const override { return Exact(d_.at(p, q)) - Exact(d_.own(p)); }
    Exact identity() const override { return Exact(0); }
    Exact combine(const Exact& path, const Exact& arc) const override { return path + arc; }
    bool nothing(int p, int q) const override { return d_.at(p, q) == d_.own(p); }
    // E[r][p] - E[r][r] + E[p][q] - E[p][p] >= E[r][q] - E[r][r]
    bool keepsStar(int r, int p, int q) const override {
        return cycles::sumAtLeastZero(d_.at(r, p), d_.at(p, q), d_.at(r, q), d_.own(p));
    }

    // The graph of the policy iteration: the least share as the largest share saved.
    bool arc(int p, int q) const { return p != q; }
    Share gain(int p, int q) const { return -static_cast<Share>(weight(p, q)); }
    Share cost(int p) const { return d_.own(p); }
    Share scale() const { return scale_; }

  private:
    const Demand& d_;
    int m_;
    Share scale_ = 0;
};

}  // namespace

Quasilinear quasilinear(const Demand& d, const std::atomic<bool>* cancel) {
    Quasilinear result;
    if (d.n < 2)
        return result;
    const CostDifferences g(d);
    const cycles::LeastCycle least = cycles::leastCycle(g, cancel);
    result.converged = least.converged;
    if (least.cancelled)
        return result;
    result.holds = least.holds;
    const std::vector<int>& cycle = least.cycle;
    result.cycle.assign(cycle.begin(), cycle.end());
    std::rotate(result.cycle.begin(), std::min_element(result.cycle.begin(), result.cycle.end()),
                result.cycle.end());
    if (result.holds)
        return result;  // every sum is at least 0: the gap is 0
    Share moved = 0, spent = 0;
    for (std::size_t k = 0; k < cycle.size(); ++k) {
        moved += g.weight(cycle[k], cycle[(k + 1) % cycle.size()]);
        spent += g.cost(cycle[k]);
    }
    const double share = spent > 0 ? static_cast<double>(moved / spent) : 0.0;
    // A failing cycle's share is below 0, however it rounds.
    result.gap = std::min(share, -std::numeric_limits<double>::denorm_min());
    return result;
}

}  // namespace kavrel::measures
