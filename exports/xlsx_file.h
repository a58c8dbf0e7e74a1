// Tables as one XLSX workbook (through libxlsxwriter), a worksheet a table named by its
// title, the header row in bold and frozen; numbers as numbers, an undefined one as an
// empty cell. A table longer than a worksheet's rows goes on in worksheets "Title (2)",
// "Title (3)", ..., each with the header again. The workbook is written in constant
// memory: a row at a time, whatever the size of the lists.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "core/outcome.h"
#include "exports/table.h"

namespace kavrel::exports {

// The body rows of a worksheet: its 1,048,576 rows less the header.
inline constexpr std::size_t kSheetRows = 1048575;
// Cells of a worksheet's row.
inline constexpr std::size_t kSheetColumns = 16384;

// Writes the tables to `target`, whole or not at all (a side file renamed over it).
// Refused, before anything is written, when a table has more columns than a worksheet;
// cancelled, with the target as it was, once the watch says to stop.
core::Outcome writeXlsx(const std::filesystem::path& target, const std::vector<Table>& tables,
                        std::size_t rowsPerSheet = kSheetRows, const WriteWatch& watch = {});

}  // namespace kavrel::exports
