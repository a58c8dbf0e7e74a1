// The column choice of a file with a header row ("Columns"): opened by Open in place of the
// data description for a CSV, TSV, Stata or SPSS file (data/table_file.h). It lists the
// header's columns; its OK reads the chosen label, price and quantity columns of the file
// named by szFile and loads them as the data (LoadTable); the dialog ends with what the
// load came to (data::dialogResultOf). The file's format is the one the front end names
// (AnalysisState::tableFormat), else its name's.
#pragma once

#include <cstdint>

#include "core/common_texts.h"
#include "platform/window.h"

namespace kavrel::data {

bool COLUMNSPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
                 std::intptr_t lParam);

// The line that names the file: its name, its kind and its number of columns.
inline constexpr const char* kColumnsFileFormat = "%s: %s, %zu columns";
// The file's name is none of a table's (the dialog was opened for another file).
inline constexpr const char* kNotATableText = "the file is not a table with a header row";
inline constexpr const char* kIncompleteColumnsText =
    "Mark the label column, and as many price columns as quantity columns (at least one of "
    "each), before continuing.";
inline constexpr const char* kIncompleteColumnsCaption = core::kSelectionErrorCaption;
// Context number of the dialog's help topic.
inline constexpr unsigned long kColumnsHelpContext = 275;

}  // namespace kavrel::data
