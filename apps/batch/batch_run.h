// One run of kavrel-batch: the program's own commands, driven on the headless platform
// as a careful user would drive them.
#pragma once

#include <iostream>

#include "apps/batch/batch_options.h"

namespace kavrel::batch {

// Open (the picker returns the data file), the description, each Convert, Begin, Save,
// Summary, Stats, Matrix (with --matrices), then Close.
// Prints the panel to `out` once the tests have run; every message box goes to `err` as
// "Caption: text". Returns the exit status. `apart`: no one sees in which order `out` and
// `err` take what they are given (they go to different places); JSON's lists then go to
// `out` on a thread of their own while Save writes the results file and tells `err`.
int runBatch(const BatchOptions& options, std::ostream& out = std::cout,
             std::ostream& err = std::cerr, bool apart = false);

}  // namespace kavrel::batch
