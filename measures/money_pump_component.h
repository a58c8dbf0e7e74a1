// What the parts of the money pump index share: one strongly connected component of the
// direct relation, the shares of its cycles, and the work its searches spend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "measures/budget.h"
#include "measures/deadline.h"
#include "measures/demand.h"
#include "measures/relation.h"

namespace kavrel::measures::pump {

// Shares are summed in long double, along each cycle from its first observation.
using Share = long double;

// i is directly revealed preferred to j (relation.h, at e = 1), i != j. The one place the
// money pump reads the relation.
inline bool revealedPreferred(const Demand& d, std::ptrdiff_t i, std::ptrdiff_t j) {
    return i != j && directlyPreferred(d, 1.0, i, j);
}

// One strongly connected component of the relation, its members numbered from 0 in the
// order of the observations. A view: the data and the members stay with the caller.
struct Component {
    const Demand& d;
    const std::vector<std::ptrdiff_t>& members;

    int size() const { return static_cast<int>(members.size()); }
    std::ptrdiff_t of(int a) const { return members[static_cast<std::size_t>(a)]; }
    bool related(int a, int b) const { return revealedPreferred(d, of(a), of(b)); }
    // What moving from a's bundle to b's leaves over at a's prices (0 on a weak relation).
    Share pumped(int a, int b) const {
        return static_cast<Share>(d.own(of(a))) - static_cast<Share>(d.at(of(a), of(b)));
    }
    bool strict(int a, int b) const { return related(a, b) && pumped(a, b) > 0; }
    bool weak(int a, int b) const { return related(a, b) && pumped(a, b) == 0; }
    Share spent(int a) const { return d.own(of(a)); }
};

// A cycle of members of one component, each related to the next and the last to the first.
using Cycle = std::vector<int>;

// The share pumped along a cycle of observations, summed from the first listed.
Share shareOf(const Demand& d, const std::vector<std::ptrdiff_t>& cycle);
// The cycle as observations, turned to start at its first observation.
std::vector<std::ptrdiff_t> observationsOf(const Component& c, const Cycle& cycle);
// The one value of a cycle however it was found: summed from its first observation.
inline Share shareOf(const Component& c, const Cycle& cycle) {
    return shareOf(c.d, observationsOf(c, cycle));
}
// Whether the cycle pumps anything: at least one of its relations is strict.
bool violates(const Component& c, const Cycle& cycle);

// The work of the searches of one index: units counted against the budget's work limit
// (one unit is one relation looked at by the search for the least share), the budget's
// seconds read from the clock every few thousand units and between the passes of the
// policy iteration. Once either is spent, every later spend() fails, and once the time is,
// every later inTime().
class Work {
  public:
    explicit Work(const Budget& budget)
        : limit_(budget.work), deadline_(budget.seconds), cancel_(budget.cancel) {}
    // Counts `units` of work; false (from then on) once the limit or the time is reached,
    // or the caller cancelled.
    bool spend(std::int64_t units = 1);
    // False (from then on) once the time is reached or the caller cancelled; counts nothing.
    bool inTime();
    bool stopped() const { return stopped_ != Stopped::No; }
    Stopped why() const { return stopped_; }

  private:
    std::int64_t limit_, done_ = 0, nextClock_ = kClockEvery;
    Deadline deadline_;
    const std::atomic<bool>* cancel_;
    Stopped stopped_ = Stopped::No;
    static constexpr std::int64_t kClockEvery = 4096;
};

}  // namespace kavrel::measures::pump
