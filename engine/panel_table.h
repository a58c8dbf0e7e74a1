// A panel's table: one row a subject, its columns the run's values that a subject's row
// holds and the measures asked for. Each cell carries its value and the text the CSV
// writes, so that a front end that keeps values (a data frame) and one that writes text
// hold the same row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/measures_run.h"
#include "engine/subject.h"

namespace kavrel::engine {

struct Cell {
    enum class Kind { Empty, Text, Integer, Real, Boolean, Labels };
    Kind kind = Kind::Empty;
    std::string text;  // as the CSV writes it (unquoted)
    std::int64_t integer = 0;
    double real = 0;
    bool boolean = false;
    std::vector<double> labels;  // a Labels column's observations (its text joins them)
};

// A Labels column holds a list of observations' labels in each cell (Cell::labels), its
// text the labels joined by semicolons.
enum class ColumnKind { Text, Integer, Real, Boolean, Labels };
struct Column {
    std::string name;
    ColumnKind kind;
};

// The columns for these measures: subject, the run's values, the measures, error.
std::vector<Column> panelColumns(const MeasureRequest& request);
// The cells of a subject's row, one a column; an error row has the subject, the error and
// empty cells between.
std::vector<Cell> panelCells(std::string_view subject, const AnalysisResult& result,
                             const MeasureRequest& request);

// The CSV: its header line and a row's line, each ending with a line feed.
std::string csvHeader(const MeasureRequest& request);
std::string csvRow(const std::vector<Cell>& cells);

}  // namespace kavrel::engine
