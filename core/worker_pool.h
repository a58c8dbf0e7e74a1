// The threads that share out the row passes: started on the first passes that want them,
// never more than threadCount() - 1 (core/thread_count.h), and kept until the program
// ends, so that a pass costs no thread starts. A thread the system refuses to start is no
// failure: the parts are then shared among fewer threads, or done by the caller alone.
#pragma once

#include <cstddef>
#include <functional>

namespace kavrel::core {

// Runs work(part) for every part 0..parts-1, on the pool's threads and on the calling
// thread, and returns once all are done: at most threadCount() threads work on them, the
// caller included, however many parts there are. Any thread may call it, a part of
// another run too: a caller that finds no thread free does its parts itself. When parts
// throw, the first exception is thrown here once all parts have ended.
void runParts(std::size_t parts, const std::function<void(std::size_t part)>& work);

}  // namespace kavrel::core
