// The command Export: the last run's lists written where the user chooses, as CSV files,
// a LaTeX table or an XLSX workbook (exports/export_run.h).
#pragma once

#include "core/outcome.h"
#include "platform/window.h"

namespace kavrel::shell {

// Asks where to, in a Save As dialog of the three kinds, then writes the run there with
// the measures the Measures dialog showed for the data loaded; when it has shown none,
// with the measures that need no search (the critical cost efficiency indices and the
// SARP count). Both are long work (platform::runWork) that the person may cancel: the
// file being written is then not made. Tells the user the files written, or why none
// could be; a cancel is told only when it leaves files written before it.
core::Outcome ExportResults(platform::Window& window);

inline constexpr const char* kExportCaption = "Export Results";
inline constexpr const char* kLoadBeforeExport =
    "Please load a data file first, and generate some results, then press the Export button.";
inline constexpr const char* kBeginBeforeExport =
    "The data have no results yet, or have changed since them: press Begin, then Export.";
// The title of the progress window while the measures are made and the files written.
inline constexpr const char* kExportWorkTitle = "Exporting the results";
inline constexpr const char* kExportCancelled = "The export was cancelled.";
// What the progress window says once a workbook's rows are in: it is compressed, which
// takes a while for large runs and cannot stop half way.
inline constexpr const char* kCompressingWorkbook = "Compressing the workbook";
// The name the dialog suggests, in the program directory.
inline constexpr const char* kExportSuggestedName = "results.xlsx";

}  // namespace kavrel::shell
