// A list of a run as a table: a header row and body rows of cells, each row written on
// demand into a sink, so that lists of millions of rows (a run's GARP violations, the
// matrices of thousands of observations) never stand in memory as cells. The writers of
// every kind of file (CSV, LaTeX, XLSX) read the same tables.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::exports {

// Where a row's cells go, one call a cell, left to right.
class CellSink {
  public:
    virtual ~CellSink() = default;
    // A real number; a NaN or an infinity is an empty cell (a value that is undefined).
    virtual void number(double value) = 0;
    virtual void integer(std::int64_t value) = 0;
    virtual void text(std::string_view value) = 0;
    virtual void boolean(bool value) = 0;
    virtual void empty() = 0;
};

struct Table {
    std::string name;   // "garp_violations": a CSV file's suffix, a key for a program
    std::string title;  // "GARP violations": a worksheet's name, for a person
    std::size_t columns = 0;
    std::size_t rows = 0;       // of the body, the header not counted
    bool labelledRows = false;  // its first column heads the rows (a matrix's labels)
    // Writes the header's `columns` cells, then those of body row k (from 0).
    std::function<void(CellSink& cells)> header;
    std::function<void(std::size_t k, CellSink& cells)> row;
};

// What a writer tells of the rows it has written, and hears of a wish to stop (from any
// thread); either may be left out. A writer looks before every kRowsALook-th body row of
// a table, the first included; once it is to stop, its file is not made.
inline constexpr std::size_t kRowsALook = 4096;
struct WriteWatch {
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(const Table& table, std::size_t row)> step;  // before body row `row`
    // Before a file that takes long to complete once its rows are in (a workbook's
    // compression) is completed; a stop asked meanwhile still leaves no file.
    std::function<void()> completing;

    // Whether the writer is to stop before body row k of the table.
    bool stops(const Table& table, std::size_t k) const {
        if (k % kRowsALook != 0)
            return false;
        if (step)
            step(table, k);
        return cancel && cancel->load();
    }
};

// The header of named columns.
std::function<void(CellSink&)> namedColumns(std::vector<std::string> names);

}  // namespace kavrel::exports
