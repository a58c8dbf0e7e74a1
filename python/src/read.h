// Data files read through the program's own readers: a text file as the data description
// dialog describes it, and a table (CSV, TSV, Stata, SPSS) by its columns' names.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

namespace kavrel::python {

namespace py = pybind11;

// (prices, quantities, labels, warnings) of a text file: arrays of shape (rows, goods),
// (rows, goods) and (rows,), and the reader's findings of a file that does not bear its
// description out (the program reads as described all the same). Raises OSError for a
// file that cannot be read, ValueError for a description the dialog refuses or numbers
// beyond a double's range, MemoryError when the data do not fit in memory.
py::tuple readText(const std::string& path, long skip, int method, long rows, long goods);

// The table format a file's name gives ("csv", "tsv", "dta", "sav"), or nothing: the
// other files are text files.
std::optional<std::string> tableFormatOf(const std::string& path);

// (prices, quantities, labels) of a table's chosen columns. Raises ValueError with the
// table reader's reason (the line and the column of a cell that is not a number).
py::tuple readTable(const std::string& path, const std::string& format, const std::string& label,
                    const std::vector<std::string>& prices,
                    const std::vector<std::string>& quantities);

}  // namespace kavrel::python
