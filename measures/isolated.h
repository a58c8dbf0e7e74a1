// A computation run in a child process of its own, forked from the caller: it sees the
// caller's memory as it was at the fork (copy on write) and hands back bytes through a
// pipe. The integer programs are solved this way. The solver keeps settings and counters
// in process-wide state that is not safe to share between threads, and that a solve
// leaves changed for the next one; in a child of its own, every solve starts from the same
// untouched state and shares it with no other, so many solve at once on many threads and
// each gives what it would give alone. The child's standard output and error are the null
// device: nothing it prints reaches the caller's. A child whose parent dies (killed, say)
// is killed with it, and never outlives it solving for no one.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace kavrel::measures {

struct Isolated {
    enum class Outcome {
        Done,       // the computation returned its bytes
        TimedOut,   // the wall-clock guard passed first: the child was ended
        Cancelled,  // the caller's flag was set first: the child was ended
        Failed,     // no child, or one that died or broke off: see `error`
    };
    Outcome outcome = Outcome::Failed;
    std::vector<char> bytes;
    std::string error;
};

// Runs work() in a child process and returns what it returned, waiting at most `seconds`
// (0: no limit), and only until `cancel` (when given) is set. The child runs only work (on
// the one thread that forked it) and ends without running the caller's exit handlers;
// work must not throw.
Isolated runIsolated(const std::function<std::vector<char>()>& work, double seconds,
                     const std::atomic<bool>* cancel = nullptr);

}  // namespace kavrel::measures
