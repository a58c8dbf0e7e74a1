// The options of kavrel-batch.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "apps/batch/plots.h"
#include "data/table_file.h"
#include "engine/measures_run.h"
#include "engine/request_check.h"

namespace kavrel::batch {

struct BatchOptions {
    int skip = 0;                       // header lines, 0 to 7
    int method = 1;                     // placement method, 1 or 2
    std::string rows;                   // observations, an integer as typed (not with --panel)
    std::string goods;                  // goods (price and quantity columns), likewise
    std::optional<std::string> out;     // program directory of this run
    std::vector<std::string> converts;  // "log10", "ln" or "exp", applied in order
    bool matrices = false;              // write the four matrix files after Begin
    bool json = false;
    // Files to export the run to, each of the kind its extension names (exports/export_run.h).
    std::vector<std::string> exports;
    engine::MeasureRequest measures;  // --measures, --efficiency, --draws, --seed, the limits
    engine::MissingRule missing = engine::MissingRule::Error;  // --missing, with --panel
    std::size_t threads = 0;          // worker threads; 0: every core the process may use
    bool panel = false;               // many subjects, one CSV row each
    struct Shard {
        std::size_t index = 0;  // from 0
        std::size_t count = 1;
    } shard;
    std::string dataFile;
    // A data file with a header row (by --format, else by DATAFILE's extension) and the
    // columns chosen from it (--label, --prices, --quantities, --subject with --panel); then
    // skip, method, rows and goods are not given, and follow from the file.
    std::optional<data::TableFormat> format;
    data::TableColumns columns;
    std::vector<PlotRequest> plots;  // --plot KIND=FILE, in order
};

// Exit status of a finished run.
inline constexpr int kExitWritten = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The options, or the exit status when the command line asked for help (0) or was
// refused (kExitUsage); what to print was printed.
std::variant<BatchOptions, int> parseOptions(int argc, char** argv);

}  // namespace kavrel::batch
