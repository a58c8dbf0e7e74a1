// How many threads the program's parallel passes use: by default one for each CPU the
// process may run on (its affinity mask, as taskset or a cluster's CPU binding sets it),
// or the number the program sets. Results never depend on it: it only shares work out.
#pragma once

#include <cstddef>

namespace kavrel::core {

// Threads the passes use from now on, the calling thread included; 0 returns to the
// default. Safe to call from any thread; passes already running keep their threads.
void setThreadCount(std::size_t n);
// The threads a pass may use, the calling thread included: at least 1.
std::size_t threadCount();
// The CPUs in the process's affinity mask as the system reports it now (the hardware's
// count when the mask cannot be read), at least 1. The default thread count is this
// number as it was at the first call of threadCount().
std::size_t affinityCpuCount();

}  // namespace kavrel::core
