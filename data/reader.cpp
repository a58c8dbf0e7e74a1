#include "data/reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis_state.h"
#include "core/block.h"
#include "core/expenditure.h"
#include "core/number_text.h"
#include "core/parallel.h"
#include "core/shell_values.h"
#include "core/text_file.h"
#include "platform/services.h"

namespace kavrel::data {
namespace {

// One read takes at most this many characters, up to and including the line feed; a
// longer line is consumed by several reads, and each read counts as a line.
constexpr std::size_t kLineLimit = 2047;

// The data file while ReadData runs; empty otherwise.
std::optional<core::LineReader> fp;
ReadSummary summary;

// The next line of fp; empty at the end of the file (or with no file open).
std::string readLine() {
    if (!fp)
        return {};
    std::optional<std::string> piece = fp->next(kLineLimit);
    return piece ? std::move(*piece) : std::string();
}

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}
bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether atof finds a number at the start of the field: a digit, after an optional sign
// and an optional decimal point.
bool beginsWithNumber(std::string_view field) {
    std::size_t at = !field.empty() && (field[0] == '+' || field[0] == '-') ? 1 : 0;
    if (at < field.size() && field[at] == '.')
        ++at;
    return at < field.size() && isDigit(field[at]);
}

// The fields of a data line, noting whether any holds a number.
void noteNumbers(const std::vector<std::string_view>& fields) {
    if (!summary.anyNumber)
        summary.anyNumber = std::any_of(fields.begin(), fields.end(), beginsWithNumber);
}

// The fields of a line: the text between runs of spaces, tabs and commas. The line break
// stays attached to the last field; when a separator stands before it, what is left holds
// no number and is not a field, so a line of only a line break has no field.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isSeparator(line[at]))
            ++at;
        std::size_t start = at;
        while (at < line.size() && !isSeparator(line[at]))
            ++at;
        std::string_view field = line.substr(start, at - start);
        if (!std::all_of(field.begin(), field.end(), isLineBreak))
            fields.push_back(field);
    }
    return fields;
}

// A line of the first block (a Method 1 line or a price line) into `row` of the total
// data: of its fields taken in groups of `group`, the last complete group stands, and an
// incomplete group after it is ignored. A line with fewer fields than a group fills the
// first columns; the cells it does not reach keep their 0.
void storeGroupLine(long row, long group, const std::vector<std::string_view>& fields) {
    if (group < 1)
        return;
    core::AnalysisState& s = core::state();
    std::size_t size = static_cast<std::size_t>(group);
    std::size_t first = fields.size() >= size ? (fields.size() / size - 1) * size : 0;
    std::size_t count = std::min(fields.size(), size);
    double* cells = core::rowStart(s.ptr_TotalData, s.columnsT, row);
    for (std::size_t c = 0; c < count; ++c)
        cells[c] = core::atof(fields[first + c]);
}

// A quantity line of Method 2 into `row`: its first field is passed over, the next ones go
// to the quantity columns; fields beyond the last quantity column are ignored.
void storeQuantityLine(long row, const std::vector<std::string_view>& fields) {
    core::AnalysisState& s = core::state();
    if (fields.empty() || s.columnsP < 0 || s.columnsQ < 0)
        return;
    std::size_t count = std::min(fields.size() - 1, static_cast<std::size_t>(s.columnsQ));
    double* quantities = core::rowStart(s.ptr_TotalData, s.columnsT, row) + s.columnsP + 1;
    for (std::size_t q = 0; q < count; ++q)
        quantities[q] = core::atof(fields[1 + q]);
}

// Reads `rows` lines, handing each line's fields to store(row, fields); returns the
// number of lines the file held for them.
template <typename Store>
long readBlock(Store&& store) {
    const long rows = core::state().rows;
    long held = 0;
    for (long row = 1; row <= rows; ++row) {
        std::string line = readLine();
        held += line.empty() ? 0 : 1;
        std::vector<std::string_view> fields = fieldsOf(line);
        noteNumbers(fields);
        store(row, fields);
    }
    return held;
}

// Reads `rows` lines of the first block in groups of `group` fields, one row and one
// observation counted per line whatever it holds.
long readFirstBlock(long group) {
    return readBlock([group](long row, const std::vector<std::string_view>& fields) {
        storeGroupLine(row, group, fields);
        core::state().NumObs += 1;
    });
}

// False for a file that cannot be read as data (it does not open, or is no regular file).
bool openData(const std::string& path) {
    fp.emplace(path);
    if (fp->isOpen())
        return true;
    fp.reset();
    return false;
}

// The file cannot be read: the program cannot go on without its data, and the main
// window's destruction runs the shutdown.
void cannotRead(platform::Window& window) {
    platform::beep();
    platform::messageBox(&window, kReadErrorText, kReadErrorCaption, platform::Icon::Stop);
    if (core::hwnd)
        core::hwnd->send(platform::msg::kDestroy);
}

}  // namespace

const ReadSummary& lastReadSummary() {
    return summary;
}

void forgetLastRead() {
    summary = ReadSummary{};
}

int ReadData(platform::Window& window) {
    core::AnalysisState& s = core::state();
    summary = ReadSummary{};
    if (!openData(s.szFile)) {
        summary.result = ReadSummary::Result::Unreadable;
        cannotRead(window);
        return 1;
    }
    // A refusal has already been reported to the main window (UM_NOMEMORY).
    if (!core::allocateMatrices()) {
        summary.result = ReadSummary::Result::NoMemory;
        fp.reset();
        return 1;
    }
    FillTotalData();
    s.NumObsBuff = core::countText(s.NumObs, 2);
    // A read that failed half way is no data either: never analyse what a disk error cut.
    const bool failed = fp->failed();
    fp.reset();
    if (failed) {
        summary.result = ReadSummary::Result::Unreadable;
        cannotRead(window);
        return 1;
    }
    FillExpenditure();
    summary.result = ReadSummary::Result::Read;
    return 1;
}

void FillTotalData() {
    core::AnalysisState& s = core::state();
    for (long line = 0; line < s.LinesSkip; ++line)
        readLine();
    // Columns that cannot be negative keep every store inside the total-data block.
    bool shaped = s.columnsP >= 0 && s.columnsQ >= 0;
    if (s.Method == 1) {
        summary.observationLines = readFirstBlock(shaped ? s.columnsT : 0);
    } else if (s.Method == 2) {
        long prices = readFirstBlock(shaped ? s.columnsP + 1 : 0);
        readLine();  // the one line between the blocks
        long quantities = readBlock(storeQuantityLine);
        summary.observationLines = std::min(prices, quantities);
    }
}

void FillExpenditure() {
    core::AnalysisState& s = core::state();
    s.expenditureVersion += 1;
    const long rows = s.rows;
    const long prices = std::max<long>(s.columnsP, 0);
    const long quantities = std::max<long>(s.columnsQ, 0);
    for (long i = 1; i <= rows; ++i) {
        const double* data = core::rowStart(s.ptr_TotalData, s.columnsT, i);
        std::copy_n(data + 1, prices, core::rowStart(s.ptr_Price, prices, i));
        std::copy_n(data + 1 + prices, quantities, core::rowStart(s.ptr_Quantity, quantities, i));
    }

    // The dialog lets only equal column counts through; the lesser keeps the reads inside
    // the quantity block whatever the description.
    core::fillExpenditures(s.ptr_Price.data(), prices, s.ptr_Quantity.data(), quantities, rows,
                     std::min(prices, quantities), s.ptr_Expenditure, s.columnsE);
}

}  // namespace kavrel::data
