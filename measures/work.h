// The account of one measure's budget (budget.h): the work spent so far against its limit,
// and the wall-clock guard, whose clock starts with the measure's own work. Whichever
// limit is met first is why the measure stopped. The work of an integer program is its
// branch-and-bound nodes, each weighed by the program's size (Mip::nodeWork).
#pragma once

#include <cstdint>
#include <limits>

#include "measures/budget.h"
#include "measures/deadline.h"
#include "measures/mip.h"

namespace kavrel::measures {

class WorkMeter {
  public:
    explicit WorkMeter(const Budget& budget)
        : work_(budget.work), deadline_(budget.seconds), cancel_(budget.cancel) {}

    // The work that may still be spent (the largest count without a limit; 0 once spent).
    std::int64_t left() const {
        if (work_ <= 0)
            return std::numeric_limits<std::int64_t>::max();
        return work_ > spent_ ? work_ - spent_ : 0;
    }
    std::int64_t spent() const { return spent_; }
    // The integer programs handed to the solver.
    std::int64_t programs() const { return programs_; }
    void countProgram() { ++programs_; }
    // Counts `work` more; once the limit is reached, the measure has stopped on work.
    void spend(std::int64_t work) {
        spent_ += work;
        if (work_ > 0 && spent_ >= work_)
            stop(Stopped::Work);
    }
    // The seconds the guard leaves the next step (0: no guard).
    double secondsLeft() const { return deadline_.left(); }
    // Whether the measure must stop: a limit was met or the caller cancelled (both are
    // looked at now).
    bool stopped() {
        if (stopped_ == Stopped::No && cancel_ && cancel_->load(std::memory_order_relaxed))
            stop(Stopped::Cancelled);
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
    const std::atomic<bool>* cancel() const { return cancel_; }

  private:
    std::int64_t work_;
    std::int64_t spent_ = 0;
    std::int64_t programs_ = 0;
    Deadline deadline_;
    const std::atomic<bool>* cancel_;
    Stopped stopped_ = Stopped::No;
};

// Solves `mip` within what the meter leaves (as many nodes as its work affords, and the
// seconds of the guard) and counts the nodes it took. A limit that the solve reaches
// stops the meter, and so does a failure (the result's `error` says how). When not one
// node is left to afford, the program is not solved.
inline Mip::Result solveWithin(const Mip& mip, WorkMeter& meter) {
    const std::int64_t perNode = mip.nodeWork();
    const std::int64_t left = meter.left();
    if (meter.stopped())
        return mip.unsolved(meter.why());
    if (left < perNode) {
        meter.stop(Stopped::Work);
        return mip.unsolved(Stopped::Work);
    }
    const bool limited = left < std::numeric_limits<std::int64_t>::max();
    meter.countProgram();
    const Mip::Result result =
        mip.maximise({limited ? left / perNode : 0, meter.secondsLeft(), meter.cancel()});
    meter.spend(result.nodes * perNode);
    if (result.status == Mip::Status::Stopped)
        meter.stop(result.stopped);
    if (result.status == Mip::Status::Error)
        meter.stop(Stopped::Failed);
    return result;
}

}  // namespace kavrel::measures
