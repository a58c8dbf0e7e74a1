// A data file with a header row: CSV (comma-separated) or TSV (tab-separated), one row per
// observation, its columns chosen by their names in the header. Fields may be quoted as
// RFC 4180 quotes them ("" is a quote inside quotes, and a quoted field may hold the
// separator and line breaks); blanks around a field are passed over. Lines end in LF or
// CR LF; a UTF-8 byte order mark before the header is passed over; lines that are wholly
// empty are no rows. Numbers have a decimal point, as the program's own reader reads them
// (core::atof), and must be finite.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kavrel::data {

// Text tables, and the binary files of two statistics packages (data/stat_file.h).
enum class TableFormat { Csv, Tsv, Dta, Sav };

// The format of a file by its name's extension (".csv", ".tsv", ".dta", ".sav", in any
// case), or nothing.
std::optional<TableFormat> tableFormatOfName(const std::filesystem::path& name);
// The format named "csv", "tsv", "dta" or "sav", or nothing.
std::optional<TableFormat> tableFormatNamed(std::string_view word);
// The name of a format, as tableFormatNamed takes it.
std::string_view tableFormatName(TableFormat format);

// The columns an analysis reads, by their header names. `subject` is empty when the file
// holds one subject.
struct TableColumns {
    std::string label;
    std::vector<std::string> prices, quantities;  // one of each per good, in the same order
    std::string subject;
};

// The observations of a table, in file order.
struct Table {
    std::ptrdiff_t goods = 0;
    std::vector<double> labels;              // n
    std::vector<double> prices, quantities;  // n x goods, row by row
    std::vector<std::string> subjects;       // n with a subject column, else none
    std::vector<long> lines;                 // where each row starts in the file, from 1
    std::ptrdiff_t observations() const { return static_cast<std::ptrdiff_t>(labels.size()); }
};

// Why a table cannot be read, in a few words without a line end ("line 4, column 'p_food':
// 'abc' is not a number").
struct TableError {
    std::string text;
};

// A cell read as a finite number into `value`, or why it is not one ("'abc' is not a
// number").
std::optional<std::string> numberOfCell(const std::string& cell, double& value);

// Why the columns cannot be read from a table with this header row: a name not in it, or
// in it twice; nothing when each is there once.
std::optional<TableError> columnsRefusal(const std::vector<std::string>& header,
                                         const TableColumns& columns);

// Reads the text of a whole CSV or TSV file. The price and quantity columns must be as many, and at
// least one each; a row must hold as many fields as the header.
std::variant<Table, TableError> readTable(std::string_view text, TableFormat format,
                                          const TableColumns& columns);
// The same for a file of any of the formats; an error when it cannot be read.
std::variant<Table, TableError> readTableFile(const std::filesystem::path& path, TableFormat format,
                                              const TableColumns& columns);

// The names of a table's columns in the order of its header, as readTable reads the header
// row of a CSV or TSV text (quotes, blanks and a byte order mark alike); an error when the
// text has no header row or its quotes are not closed. The rows after it are not looked at.
std::variant<std::vector<std::string>, TableError> headerNames(std::string_view text,
                                                               TableFormat format);
// The same for a file of any of the formats (a Stata or SPSS file's variable names, see
// data/stat_file.h), reading no more of the file than its header.
std::variant<std::vector<std::string>, TableError> tableColumnNames(
    const std::filesystem::path& path, TableFormat format);

}  // namespace kavrel::data
