// kavrel-batch --panel: many subjects in one file, one CSV row each, on all cores.
//
// The file holds, after `--skip` header lines, one observation a line: a subject id, then
// the observation in the Method 1 layout (a label, `--goods` prices, as many quantities),
// the fields separated as in a data file. A subject's lines follow one another; a subject
// whose lines do not all hold their fields gets a row with the error, and the run goes on.
// `--shard I/N` takes the subjects I, I + N, I + 2N, ... (counted from 0 in file order),
// so that N machines can share a panel.
#pragma once

#include <iostream>

#include "apps/batch/batch_options.h"

namespace kavrel::batch {

// Writes the CSV to `out`; a progress line now and then on `err` for a long run. Returns
// the exit status: 1 when the file cannot be read.
int runPanel(const BatchOptions& options, std::ostream& out = std::cout,
             std::ostream& err = std::cerr);

}  // namespace kavrel::batch
