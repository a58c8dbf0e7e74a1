// A time limit shared by the searches and programs of one measure, run one after the
// other.
#pragma once

#include <algorithm>
#include <chrono>

namespace kavrel::measures {

class Deadline {
  public:
    // `seconds` from now; 0: none.
    explicit Deadline(double seconds) : seconds_(seconds), start_(std::chrono::steady_clock::now()) {}
    // The seconds the next one may take (0: no limit; a little at least).
    double left() const { return seconds_ <= 0 ? 0 : std::max(seconds_ - spent(), 0.01); }
    // Whether the time is up (never without a limit).
    bool passed() const { return seconds_ > 0 && spent() >= seconds_; }

  private:
    double spent() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    double seconds_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace kavrel::measures
