// kavrel-batch over a table (a CSV or TSV file with a header row, a Stata or SPSS file):
// it is read once, its observations written in the program's own text layout (Method 1:
// a label, the prices, the quantities on each line; for a panel, the subject id before
// them) in a temporary file, with the shortest text of each number that reads back as the
// same double, and the usual run reads that text. So the results are those of the same
// data given as a text file, to the byte.
#pragma once

#include <functional>
#include <iostream>

#include "apps/batch/batch_options.h"

namespace kavrel::batch {

// Reads the table `options` name (options.format is set) and calls `run` with the options
// of its text: the temporary file as the data file, skip 0, Method 1, the table's
// observations and goods, no format. The file is removed when `run` returns, and when a
// signal ends the program. A table that cannot be read, or cannot be written as such a
// text, is told on `err` as "kavrel-batch: FILE: why" and gives kExitFailure.
int runOverTable(const BatchOptions& options, std::ostream& err,
                 const std::function<int(const BatchOptions&)>& run);

}  // namespace kavrel::batch
