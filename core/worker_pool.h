// The threads that share out the row passes: started once, on the first pass that wants
// more than one, and kept until the program ends, so that a pass costs no thread starts.
#pragma once

#include <cstddef>
#include <functional>

namespace kavrel::core {

// Runs work(part) for every part 0..parts-1, on the pool's threads and on the calling
// thread, and returns once all are done. Any thread may call it, a part of another run
// too: a caller that finds no thread free does its parts itself. When parts throw, the
// first exception is thrown here once all parts have ended.
void runParts(std::size_t parts, const std::function<void(std::size_t part)>& work);

}  // namespace kavrel::core
