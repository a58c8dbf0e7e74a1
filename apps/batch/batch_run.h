// One run of kavrel-batch: the program's own commands, driven on the headless platform
// as a careful user would drive them.
#pragma once

#include <iostream>

#include "apps/batch/batch_options.h"

namespace kavrel::batch {

// Open (the picker returns the data file), the description, each Convert, Begin, Save,
// Summary, Stats, Matrix (with --matrices), then Close.
// Prints the panel to `out` once the tests have run; every message box goes to `err` as
// "Caption: text". Returns the exit status.
int runBatch(const BatchOptions& options, std::ostream& out = std::cout,
             std::ostream& err = std::cerr);

}  // namespace kavrel::batch
