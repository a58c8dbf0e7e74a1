// A data file with a header row: CSV (comma-separated) or TSV (tab-separated), one row per
// observation, its columns chosen by their names in the header. Fields may be quoted as
// RFC 4180 quotes them ("" is a quote inside quotes, and a quoted field may hold the
// separator and line breaks); blanks around a field are passed over. Lines end in LF or
// CR LF; a UTF-8 byte order mark before the header is passed over; lines that are wholly
// empty are no rows. Numbers have a decimal point, as the program's own reader reads them
// (core::atof), and must be finite. A panel's reader may keep missing cells (MissingCellRule).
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

// The names of the label, price and quantity columns, in that order: a value's column as
// a panel's subjects count it (engine::ValueColumn).
std::vector<std::string> valueColumnNames(const TableColumns& columns);

// What the reader does with a missing cell among the label, price and quantity columns:
// an empty cell, NA or nan in any case (as R, numpy and pandas write a missing value), or a
// Stata or SPSS file's missing value (system, tagged or user-defined). A panel keeps them,
// for its rule of missing values; one data set refuses them, as any cell that is no number.
enum class MissingCellRule { Refused, Kept };

// A table's missing cells, read with MissingCellRule::Kept: how many, and the first (in the
// order of the rows, and of the value columns within a row).
struct MissingCells {
    std::size_t count = 0;
    std::size_t row = 0;     // the first's row, from 0
    long line = 0;           // and its line, as Table::lines counts it
    std::size_t column = 0;  // its value column, as valueColumnNames orders them
    std::string text;        // the cell as written: "NA", "nan", "" (empty); ".", ".a", "-99"
    std::string subject;     // its row's subject id, with a subject column
    // Counts one more; it becomes the first when it comes before the first so far.
    void note(std::size_t atRow, long atLine, std::size_t atColumn, std::string_view written);
};

// The observations of a table, in file order.
struct Table {
    std::ptrdiff_t goods = 0;
    std::vector<double> labels;              // n
    std::vector<double> prices, quantities;  // n x goods, row by row; NaN where missing
    std::vector<std::string> subjects;       // n with a subject column, else none
    std::vector<long> lines;                 // where each row starts in the file, from 1
    // What its messages call the place of a row: a text's line, a Stata or SPSS file's row
    // (then `lines` holds the rows' numbers).
    std::string_view lineWord = "line";
    MissingCells missing;  // none unless read with MissingCellRule::Kept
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
// Whether a cell is a missing value: empty, NA, or nan in any case.
bool isMissingCell(std::string_view cell);

// Why the columns cannot be read from a table with this header row: a name not in it, or
// in it twice; nothing when each is there once.
std::optional<TableError> columnsRefusal(const std::vector<std::string>& header,
                                         const TableColumns& columns);

// Reads the text of a whole CSV or TSV file. The price and quantity columns must be as many, and at
// least one each; a row must hold as many fields as the header.
std::variant<Table, TableError> readTable(std::string_view text, TableFormat format,
                                          const TableColumns& columns,
                                          MissingCellRule missing = MissingCellRule::Refused);
// The same for a file of any of the formats; an error when it cannot be read.
std::variant<Table, TableError> readTableFile(const std::filesystem::path& path, TableFormat format,
                                              const TableColumns& columns,
                                              MissingCellRule missing = MissingCellRule::Refused);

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
