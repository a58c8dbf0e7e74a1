// Long work the program hands to the platform (services.h runWork): what the work tells of
// how far it has come, and what it hears of the user's wish to stop. The work runs on a
// thread of its own on the desktop, so both sides are safe to use from any thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

namespace kavrel::platform {

enum class WorkEnd { Done, Cancelled };

class WorkProgress {
  public:
    // How far the work has come: a text of what it does now, and `done` of `steps`.
    struct Shown {
        std::string text;
        int done = 0;
        int steps = 0;
        int reports = 0;  // how many reports were made so far
    };

    // Said by the work.
    void report(const std::string& text, int done, int steps) {
        {
            const std::lock_guard<std::mutex> held(mutex_);
            shown_ = {text, done, steps, shown_.reports + 1};
        }
        if (listener_)
            listener_(*this);
    }
    bool cancelled() const { return cancel_.load(); }
    // The flag itself, for computations that take one (it lives as long as this).
    const std::atomic<bool>& cancelFlag() const { return cancel_; }

    // Said by the platform: the user asked the work to stop.
    void cancel() { cancel_.store(true); }
    Shown shown() const {
        const std::lock_guard<std::mutex> held(mutex_);
        return shown_;
    }
    // Called on the work's thread after each report; set before the work starts.
    void onReport(std::function<void(WorkProgress&)> listener) { listener_ = std::move(listener); }

  private:
    std::atomic<bool> cancel_{false};
    mutable std::mutex mutex_;
    Shown shown_;
    std::function<void(WorkProgress&)> listener_;
};

}  // namespace kavrel::platform
