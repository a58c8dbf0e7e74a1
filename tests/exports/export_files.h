// Reading exports back as their readers would: CSV by RFC 4180, an XLSX workbook through
// the standard library's zipfile and xml (read_xlsx.py under /usr/bin/python3), LaTeX by
// its grouping, and compiled when a TeX is installed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kavrel::testing::exports {

using Rows = std::vector<std::vector<std::string>>;

// The records of a CSV text: quoted fields with "" inside them, CR LF or LF line ends.
// Throws std::runtime_error on a quote left open or a stray quote.
Rows parseCsv(const std::string& text);
Rows readCsv(const std::filesystem::path& file);

// The workbook as read_xlsx.py prints it: {"sheets": [{"name", "rows"}]}. Throws
// std::runtime_error when the reader fails.
nlohmann::json readXlsx(const std::filesystem::path& file);

// What is wrong with the grouping of a LaTeX text: braces that do not pair, \begin and
// \end that do not nest, a tabular row without exactly one & between its two columns;
// empty when nothing is.
std::string latexProblems(const std::string& text);

// Compiles the text \input into a document that loads booktabs: the compiler's log
// when it failed, empty when it succeeded, nothing when no pdflatex is installed.
std::optional<std::string> latexCompileErrors(const std::filesystem::path& tex);

// A CSV field as a number (the CSV's shortest exact form reads back as the same double).
double number(const std::string& field);

}  // namespace kavrel::testing::exports
