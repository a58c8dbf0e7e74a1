// Exports of a run: every list of the last run (the result panel, the WARP pairs, the
// GARP violations, the measures, the four matrices) as CSV files or as one XLSX
// workbook, or the panel and the measures as LaTeX tables. One entry for every front end:
// kavrel-batch --export and the desktop's Export command write the same files.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "engine/measures_run.h"

namespace kavrel::exports {

enum class Kind { Csv, Latex, Xlsx };

// The kind a file's extension names (.csv, .tex, .xlsx, in any case); none for another.
std::optional<Kind> kindOf(const std::filesystem::path& file);

// The extensions known, for messages: ".csv, .tex or .xlsx".
inline constexpr const char* kKnownExtensions = ".csv, .tex or .xlsx";

// Why nothing can be exported when the state holds no run of the loaded data.
inline constexpr const char* kNothingToExport =
    "there are no results of the data loaded to export: run the tests (Begin) first";

struct Exported {
    core::Outcome outcome;
    std::vector<std::filesystem::path> files;  // every file written, in order
};

// What an export tells of how far it has come (rows written of all its lists' rows, and
// the title of the list it writes), and hears of a wish to stop, from any thread; and the
// name it gives the data. Each may be left out.
struct ExportWatch {
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(const std::string& list, std::size_t written, std::size_t rows)> step;
    std::function<void()> completing;  // once a workbook's rows are in, before its compression
    // What the data are called in the LaTeX tables' header; empty: the data file's path.
    std::string source;
};

// Exports the last run of the analysis state, with these measures (none: the tables
// leave them out), to `file`: for .csv one file a list beside it, "<stem>-<list>.csv"
// (results, warp_pairs, garp_violations, measures, expenditure, garp, garpe, warp); for
// .tex and .xlsx the file itself. Each file is written whole or not at all; on a failure
// or a cancel the files written before it stay and are listed. Refused when the state
// holds no run of the data loaded now (exports::runExportable) or the kind is not known.
Exported exportRun(const std::filesystem::path& file,
                   const std::optional<engine::MeasureValues>& measures,
                   const ExportWatch& watch = {});

}  // namespace kavrel::exports
