#include "measures/money_pump_component.h"

#include <algorithm>

namespace kavrel::measures::pump {

Share shareOf(const Demand& d, const std::vector<std::ptrdiff_t>& cycle) {
    Share pumped = 0, spent = 0;
    for (std::size_t m = 0; m < cycle.size(); ++m) {
        const std::ptrdiff_t i = cycle[m], next = cycle[(m + 1) % cycle.size()];
        pumped += static_cast<Share>(d.own(i)) - static_cast<Share>(d.at(i, next));
        spent += d.own(i);
    }
    return pumped / spent;
}

std::vector<std::ptrdiff_t> observationsOf(const Component& c, const Cycle& cycle) {
    std::vector<std::ptrdiff_t> observations;
    observations.reserve(cycle.size());
    for (int a : cycle)
        observations.push_back(c.of(a));
    std::rotate(observations.begin(), std::min_element(observations.begin(), observations.end()),
                observations.end());
    return observations;
}

bool violates(const Component& c, const Cycle& cycle) {
    for (std::size_t m = 0; m < cycle.size(); ++m)
        if (c.strict(cycle[m], cycle[(m + 1) % cycle.size()]))
            return true;
    return false;
}

bool Work::spend(std::int64_t units) {
    if (stopped_ != Stopped::No)
        return false;
    done_ += units;
    if (limit_ > 0 && done_ > limit_) {
        stopped_ = Stopped::Work;
        return false;
    }
    if (done_ >= nextClock_) {
        nextClock_ = done_ + kClockEvery;
        return inTime();
    }
    return true;
}

bool Work::inTime() {
    if (stopped_ == Stopped::Time || stopped_ == Stopped::Cancelled)
        return false;
    if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
        stopped_ = Stopped::Cancelled;
        return false;
    }
    if (deadline_.passed()) {
        stopped_ = Stopped::Time;
        return false;
    }
    return true;
}

}  // namespace kavrel::measures::pump
