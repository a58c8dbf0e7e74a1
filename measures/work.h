// The account of one measure's budget (budget.h): the work spent so far against its limit,
// and the wall-clock guard, whose clock starts with the measure's own work. Whichever
// limit is met first is why the measure stopped.
#pragma once

#include <cstdint>
#include <limits>

#include "measures/budget.h"
#include "measures/deadline.h"

namespace kavrel::measures {

class WorkMeter {
  public:
    explicit WorkMeter(const Budget& budget) : work_(budget.work), deadline_(budget.seconds) {}

    // The work that may still be spent (the largest count without a limit; 0 once spent).
    std::int64_t left() const {
        if (work_ <= 0)
            return std::numeric_limits<std::int64_t>::max();
        return work_ > spent_ ? work_ - spent_ : 0;
    }
    std::int64_t spent() const { return spent_; }
    // Counts `work` more; once the limit is reached, the measure has stopped on work.
    void spend(std::int64_t work) {
        spent_ += work;
        if (work_ > 0 && spent_ >= work_)
            stop(Stopped::Work);
    }
    // The seconds the guard leaves the next step (0: no guard).
    double secondsLeft() const { return deadline_.left(); }
    // Whether the measure must stop: a limit was met (the guard is looked at now).
    bool stopped() {
        if (stopped_ == Stopped::No && deadline_.passed())
            stop(Stopped::Time);
        return stopped_ != Stopped::No;
    }
    // Records why the measure stopped, unless it already had.
    void stop(Stopped why) {
        if (stopped_ == Stopped::No)
            stopped_ = why;
    }
    Stopped why() const { return stopped_; }

  private:
    std::int64_t work_;
    std::int64_t spent_ = 0;
    Deadline deadline_;
    Stopped stopped_ = Stopped::No;
};

}  // namespace kavrel::measures
