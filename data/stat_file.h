// Stata (.dta) and SPSS (.sav) data files, read through ReadStat: one observation a row,
// the columns (variables) chosen by name as in a file with a header row. Numeric values
// are taken as they are stored; a string value must be a number as a table's cell is one;
// a missing value (system, tagged or user-defined) is no number, unless the rule keeps it
// (MissingCellRule::Kept, for a panel: then it is a NaN, as a string value that is a
// table's missing cell is). Errors name the row (from 1) in place of a line.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "data/table_file.h"

namespace kavrel::data {

// `format` is TableFormat::Dta or TableFormat::Sav.
std::variant<Table, TableError> readStatFile(const std::filesystem::path& path, TableFormat format,
                                             const TableColumns& columns,
                                             MissingCellRule missing = MissingCellRule::Refused);
// The names of the file's variables in the file's order; the rows are not read.
std::variant<std::vector<std::string>, TableError> statColumnNames(
    const std::filesystem::path& path, TableFormat format);

}  // namespace kavrel::data
