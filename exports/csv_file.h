// Tables as CSV (RFC 4180): a header line, then a line a row, fields separated by commas
// and quoted when they hold a comma, a quote or a line break; lines end with CR LF.
// Numbers in their shortest exact form, an undefined one as an empty field, booleans as
// true and false.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "exports/table.h"

namespace kavrel::exports {

// The file of each table beside `file`: "<stem>-<table name>.csv" in file's directory
// (results.csv: results-results.csv, results-warp_pairs.csv, ...).
std::filesystem::path csvFileOf(const std::filesystem::path& file, const Table& table);

// Writes one table to `target`, whole or not at all (a side file renamed over it);
// cancelled, with the target as it was, once the watch says to stop.
core::Outcome writeCsv(const std::filesystem::path& target, const Table& table,
                       const WriteWatch& watch = {});

// The text of a table, as writeCsv writes it but with LF line ends.
std::string csvText(const Table& table);

}  // namespace kavrel::exports
